// SPDX-License-Identifier: GPL-3.0-or-later
#include "checker/drafthistory.h"

#include <utility>

namespace checker {

namespace {

// Keeps a draft between two stacks of changes: undo and redo run the last change of one stack on
// the draft and move it to the other. The size of done_ identifies the saved state, and this
// constant gives the text getters something lasting to refer to.
const std::string Nothing;

void moveLast(std::vector<DraftChange> &from, std::vector<DraftChange> &to)
{
    to.push_back(std::move(from.back()));
    from.pop_back();
}

} // namespace

DraftHistory::DraftHistory(Draft draft) : draft_(std::move(draft)) {}

// Saved after three changes and undone to one, savedAt_ is 3 against a size of 1; a new change
// drops that state for good.
void DraftHistory::apply(DraftChange change)
{
    if (change.empty())
        return;
    change.redo(draft_);
    // The saved state must stay reachable: typing never merges into the change that made it.
    if (savedAt_ && *savedAt_ > done_.size())
        savedAt_.reset();
    undone_.clear();
    if (!done_.empty() && savedAt_ != done_.size() && done_.back().mergeWith(change))
        return;
    done_.push_back(std::move(change));
}

const std::string &DraftHistory::undoText() const
{
    return done_.empty() ? Nothing : done_.back().description();
}

const std::string &DraftHistory::redoText() const
{
    return undone_.empty() ? Nothing : undone_.back().description();
}

void DraftHistory::undo()
{
    if (done_.empty())
        return;
    done_.back().undo(draft_);
    moveLast(done_, undone_);
}

void DraftHistory::redo()
{
    if (undone_.empty())
        return;
    undone_.back().redo(draft_);
    moveLast(undone_, done_);
}

} // namespace checker
