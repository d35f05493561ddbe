// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "quiz/testbank.h"

#include <array>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace checker {

// A test as the platforms' formats hold it: texts in UTF-8 as the pupil reads them, five
// choices to a question and one of them right.
struct PortableQuestion {
    std::string text;
    std::array<std::string, quiz::ChoicesPerQuestion> choices;
    int right = 0;           // 0 to 4
    std::int32_t number = 0; // the question's number in the test (export) or its line (import)
};

struct PortableTest {
    std::string title;
    std::vector<PortableQuestion> questions;
    // The texts are the test's own Windows-1251 bytes, recoded to UTF-8 as they are written (an
    // export): a long question is then held once more as it is, not in UTF-8 at twice its size.
    bool cp1251 = false;
};

} // namespace checker

namespace checker {

// A question's name in a platform's question bank: its number, so the bank lists them in the
// test's order, and the start of its text.
std::string questionName(const PortableQuestion &question, bool cp1251 = false);

// The name of the category the questions go to, made from the title as Moodle gives it back:
// Moodle drops the blanks at either end, strips what looks like a tag ("<...>"), takes a category
// called "top" for the bank's own top one, and holds 255 characters. Where the title would not
// come back as it is, a substitute that does, with the reasons. The texts are Windows-1251 when
// cp1251 is set, else UTF-8.
struct CategoryName {
    enum class Change {
        TagLike,         // "<" and ">" became "‹" and "›"
        Empty,           // nothing left: "Без назви"
        Top,             // "top" became "«top»"
        TooLong,         // cut to the most Moodle holds
        GiftPlaceholder, // a GIFT reader's own placeholder "&&092;", which it turns into "\"
    };
    std::string name;
    std::vector<Change> changes;
};
CategoryName categoryName(std::string_view title, bool cp1251, bool gift);

// The path of a category under the course's top category, as Moodle writes one: a "/" in the
// name would start a subcategory and is doubled, and a name that starts or ends with "/" gets a
// blank there, which Moodle drops on reading.
std::string categoryPath(const std::string &name);

} // namespace checker
