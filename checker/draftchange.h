// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "checker/draft.h"

#include <cstdint>
#include <string>
#include <variant>
#include <vector>

namespace checker {

// One change of a draft as a value that can be done and undone in turn, any number of times,
// with what an undo list shows of it. The steps of a change are done in order and undone in
// reverse. Questions are numbered from 1, as the teacher counts them.
class DraftChange {
public:
    struct Insert {
        std::int32_t question; // the number it gets
        DraftQuestion value;
    };
    struct Remove {
        std::int32_t question;
        DraftQuestion value;
    };
    struct Move {
        std::int32_t from;
        std::int32_t to; // its number afterwards
    };
    struct SetText {
        Place place;
        std::string before;
        std::string after;
    };
    struct SetKey {
        std::int32_t question;
        std::int32_t before;
        std::int32_t after;
    };
    using Step = std::variant<Insert, Remove, Move, SetText, SetKey>;

    DraftChange(std::string description, std::vector<Step> steps);

    const std::string &description() const { return description_; }
    const std::vector<Step> &steps() const { return steps_; }
    bool empty() const { return steps_.empty(); }

    void redo(Draft &draft) const;
    void undo(Draft &draft) const;

    // Typing: a later change of the same text, made from what this one left, joins it, so that
    // one undo takes back a run of typing in one field.
    bool mergeWith(const DraftChange &later);

private:
    std::string description_;
    std::vector<Step> steps_;
};

// The changes a teacher makes, each made against the draft as it stands; a question number or
// a place the draft does not have is std::out_of_range. A change that would change nothing
// has no steps.
DraftChange addQuestion(const Draft &draft, std::int32_t question);       // an empty one, 1 to count + 1
DraftChange duplicateQuestion(const Draft &draft, std::int32_t question); // the copy comes after it
DraftChange deleteQuestion(const Draft &draft, std::int32_t question);
DraftChange moveQuestion(const Draft &draft, std::int32_t from, std::int32_t to);
DraftChange editText(const Draft &draft, const Place &place, std::string text);
DraftChange setRightChoice(const Draft &draft, std::int32_t question, std::int32_t choice); // 1 to 5

} // namespace checker
