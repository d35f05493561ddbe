// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "quiz/testbank.h"

#include <array>
#include <cstdint>
#include <string>
#include <vector>

namespace checker {

// A test as the teacher edits it: every text in UTF-8 as the pupil reads it (an "&" is an
// "&", whatever the file needs to show it), in the program's order.
struct DraftQuestion {
    std::string text;
    std::array<std::string, quiz::ChoicesPerQuestion> choices;
    // The right choice, 1 to 5. A key file may give another number, and 0 where it gives none:
    // the draft keeps it, so that nothing read is changed unseen.
    std::int32_t key = 1;

    bool operator==(const DraftQuestion &) const = default;
};

struct Draft {
    std::string title;      // the title banner
    std::string secondLine; // the title file's second line, which the question count replaces
    std::vector<DraftQuestion> questions;

    bool operator==(const Draft &) const = default;
};

// Where in a draft a text stands. question is 1-based, 0 for the title file's lines; choice
// is 1 to 5 for Field::Choice.
enum class Field { Title, SecondLine, Text, Choice, Key, Test };

struct Place {
    Field field = Field::Test;
    std::int32_t question = 0;
    std::int32_t choice = 0;

    bool operator==(const Place &) const = default;
};

// The places that hold text: the title and the second line, then each question's text and
// its five choices.
std::vector<Place> textPlaces(const Draft &draft);

// The text at a place that holds one; std::out_of_range for any other.
const std::string &textAt(const Draft &draft, const Place &place);
std::string &textAt(Draft &draft, const Place &place);

} // namespace checker
