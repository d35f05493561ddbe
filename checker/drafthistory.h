// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "checker/draftchange.h"

#include <cstddef>
#include <optional>
#include <string>
#include <vector>

namespace checker {

// A draft with the undo and redo of every change made to it, and whether it differs from
// what was last saved (or opened).
class DraftHistory {
public:
    explicit DraftHistory(Draft draft = {});

    const Draft &draft() const { return draft_; }

    // Does the change and puts it on the undo list; a change with no steps is left out. A new
    // change drops what could be redone.
    void apply(DraftChange change);

    bool canUndo() const { return !done_.empty(); }
    bool canRedo() const { return !undone_.empty(); }
    const std::string &undoText() const; // "" when there is nothing to undo
    const std::string &redoText() const;
    void undo();
    void redo();

    bool modified() const { return savedAt_ != done_.size(); }
    void markSaved() { savedAt_ = done_.size(); }

private:
    Draft draft_;
    std::vector<DraftChange> done_;
    std::vector<DraftChange> undone_;
    std::optional<std::size_t> savedAt_ = 0; // none once the saved state was undone and left
};

} // namespace checker
