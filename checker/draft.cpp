// SPDX-License-Identifier: GPL-3.0-or-later
#include "checker/draft.h"

#include <stdexcept>

namespace checker {

// Lists the places of a draft that hold text, and leads from such a place to the string itself.
// Places count questions and choices from 1, and textAt turns them into indexes from 0. Each place
// textPlaces lists is one textAt accepts, as long as the draft keeps its questions.
std::vector<Place> textPlaces(const Draft &draft)
{
    std::vector<Place> places = {{Field::Title, 0, 0}, {Field::SecondLine, 0, 0}};
    const auto count = static_cast<std::int32_t>(draft.questions.size());
    for (std::int32_t q = 1; q <= count; ++q) {
        places.push_back({Field::Text, q, 0});
        for (std::int32_t c = 1; c <= quiz::ChoicesPerQuestion; ++c)
            places.push_back({Field::Choice, q, c});
    }
    return places;
}

std::string &textAt(Draft &draft, const Place &place)
{
    switch (place.field) {
    case Field::Title:
        return draft.title;
    case Field::SecondLine:
        return draft.secondLine;
    case Field::Text:
    case Field::Choice: {
        // A number out of range leaves the switch for the throw below, as Key and Test do.
        if (place.question < 1 || place.question > static_cast<std::int32_t>(draft.questions.size()))
            break;
        auto &question = draft.questions[static_cast<std::size_t>(place.question - 1)];
        if (place.field == Field::Text)
            return question.text;
        if (place.choice < 1 || place.choice > quiz::ChoicesPerQuestion)
            break;
        return question.choices[static_cast<std::size_t>(place.choice - 1)];
    }
    case Field::Key:
    case Field::Test:
        break;
    }
    throw std::out_of_range("no text at this place of the draft");
}

const std::string &textAt(const Draft &draft, const Place &place)
{
    // The other overload only looks the string up and writes nothing, so casting const away
    // changes no draft.
    return textAt(const_cast<Draft &>(draft), place);
}

} // namespace checker
