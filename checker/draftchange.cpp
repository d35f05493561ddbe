// SPDX-License-Identifier: GPL-3.0-or-later
#include "checker/draftchange.h"

#include <stdexcept>
#include <utility>

namespace checker {

namespace {

using std::to_string;

// Builds the changes a draft can undergo and carries them out in both directions. Functions such
// as addQuestion and editText check their arguments against the draft and record steps without
// touching it; redo then applies the steps and undo takes them back. Steps hold positions and old
// values from the draft they were made for, so redo needs the draft in that state, and undo needs
// it as redo left it.
std::int32_t countOf(const Draft &draft)
{
    return static_cast<std::int32_t>(draft.questions.size());
}

std::size_t indexOf(std::int32_t question)
{
    return static_cast<std::size_t>(question - 1);
}

// last is the highest number allowed, which for an insertion is one more than the count.
void needQuestion(std::int32_t question, std::int32_t last)
{
    if (question < 1 || question > last)
        throw std::out_of_range("no question " + to_string(question) + " in the draft");
}

void needQuestion(const Draft &draft, std::int32_t question)
{
    needQuestion(question, countOf(draft));
}

// A question one past the last lands at end() and is appended.
void insert(Draft &draft, std::int32_t question, const DraftQuestion &value)
{
    draft.questions.insert(draft.questions.begin() + question - 1, value);
}

void remove(Draft &draft, std::int32_t question)
{
    draft.questions.erase(draft.questions.begin() + question - 1);
}

// to is the place the question has afterwards, counted once it is taken out: in A B C D, moving 1
// to 3 leaves B C D, then gives B C A D. Moving 3 to 1 restores the order, so Backward only swaps
// the two.
void move(Draft &draft, std::int32_t from, std::int32_t to)
{
    auto value = std::move(draft.questions[indexOf(from)]);
    remove(draft, from);
    draft.questions.insert(draft.questions.begin() + to - 1, std::move(value));
}

struct Forward {
    Draft &draft;
    void operator()(const DraftChange::Insert &s) const { insert(draft, s.question, s.value); }
    void operator()(const DraftChange::Remove &s) const { remove(draft, s.question); }
    void operator()(const DraftChange::Move &s) const { move(draft, s.from, s.to); }
    void operator()(const DraftChange::SetText &s) const { textAt(draft, s.place) = s.after; }
    void operator()(const DraftChange::SetKey &s) const { draft.questions[indexOf(s.question)].key = s.after; }
};

// Mirrors Forward step by step. A removal can be taken back because its step carries the whole
// question, and a text or key because its step keeps the value before.
struct Backward {
    Draft &draft;
    void operator()(const DraftChange::Insert &s) const { remove(draft, s.question); }
    void operator()(const DraftChange::Remove &s) const { insert(draft, s.question, s.value); }
    void operator()(const DraftChange::Move &s) const { move(draft, s.to, s.from); }
    void operator()(const DraftChange::SetText &s) const { textAt(draft, s.place) = s.before; }
    void operator()(const DraftChange::SetKey &s) const { draft.questions[indexOf(s.question)].key = s.before; }
};

std::string placeName(const Place &place)
{
    switch (place.field) {
    case Field::Title:
        return "назву тесту";
    case Field::SecondLine:
        return "другий рядок";
    case Field::Choice:
        return "варіант " + to_string(place.choice) + " питання " + to_string(place.question);
    // Only Text gets here: editText calls textAt first, which throws for Key and Test.
    default:
        return "текст питання " + to_string(place.question);
    }
}

} // namespace

DraftChange::DraftChange(std::string description, std::vector<Step> steps)
    : description_(std::move(description)), steps_(std::move(steps))
{}

void DraftChange::redo(Draft &draft) const
{
    for (const auto &step : steps_)
        std::visit(Forward{draft}, step);
}

// Goes from the last step to the first, since each step's positions fit the draft as the steps
// before it left it.
void DraftChange::undo(Draft &draft) const
{
    for (auto step = steps_.rbegin(); step != steps_.rend(); ++step)
        std::visit(Backward{draft}, *step);
}

// Joins two edits of one text so that a single undo covers both: "a" to "ab", then "ab" to "abc",
// become "a" to "abc". The description stays this change's own, and a refusal changes nothing.
bool DraftChange::mergeWith(const DraftChange &later)
{
    if (steps_.size() != 1 || later.steps_.size() != 1)
        return false;
    auto *mine = std::get_if<SetText>(&steps_.front());
    const auto *theirs = std::get_if<SetText>(&later.steps_.front());
    // The later edit must begin with the very text this one ended with, or undo and redo would
    // skip what came between.
    if (mine == nullptr || theirs == nullptr || mine->place != theirs->place || mine->after != theirs->before)
        return false;
    mine->after = theirs->after;
    return true;
}

DraftChange addQuestion(const Draft &draft, std::int32_t question)
{
    // One past the last is allowed and appends; an empty draft takes only 1. The new question has
    // empty texts and key 1.
    needQuestion(question, countOf(draft) + 1);
    return {"Додати питання " + to_string(question), {DraftChange::Insert{question, {}}}};
}

DraftChange duplicateQuestion(const Draft &draft, std::int32_t question)
{
    // The copy goes right after its original, at question + 1.
    needQuestion(draft, question);
    return {"Дублювати питання " + to_string(question),
            {DraftChange::Insert{question + 1, draft.questions[indexOf(question)]}}};
}

DraftChange deleteQuestion(const Draft &draft, std::int32_t question)
{
    needQuestion(draft, question);
    return {"Видалити питання " + to_string(question),
            {DraftChange::Remove{question, draft.questions[indexOf(question)]}}};
}

DraftChange moveQuestion(const Draft &draft, std::int32_t from, std::int32_t to)
{
    needQuestion(draft, from);
    needQuestion(draft, to);
    std::vector<DraftChange::Step> steps;
    // With from equal to to the change has no steps, so redo and undo leave the draft alone.
    if (from != to)
        steps.push_back(DraftChange::Move{from, to});
    return {"Перемістити питання " + to_string(from) + " на місце " + to_string(to), std::move(steps)};
}

DraftChange editText(const Draft &draft, const Place &place, std::string text)
{
    // Throws for a place without text. This is a reference into the draft; the step below takes
    // its own copy, which undo needs once the draft's text is replaced.
    const auto &before = textAt(draft, place);
    std::vector<DraftChange::Step> steps;
    if (before != text)
        steps.push_back(DraftChange::SetText{place, before, std::move(text)});
    return {"Змінити " + placeName(place), std::move(steps)};
}

DraftChange setRightChoice(const Draft &draft, std::int32_t question, std::int32_t choice)
{
    needQuestion(draft, question);
    if (choice < 1 || choice > quiz::ChoicesPerQuestion)
        throw std::out_of_range("no choice " + to_string(choice));
    // The old key is not checked: a draft may hold 0 or another number from a key file, and undo
    // must bring back just that.
    const auto before = draft.questions[indexOf(question)].key;
    std::vector<DraftChange::Step> steps;
    if (before != choice)
        steps.push_back(DraftChange::SetKey{question, before, choice});
    return {"Правильний варіант питання " + to_string(question) + ": " + to_string(choice), std::move(steps)};
}

} // namespace checker
