// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "quiz/testbank.h"

#include <array>
#include <cstdint>
#include <string>
#include <vector>

namespace checker {

// A test as the platforms' formats hold it: texts in UTF-8 as the pupil reads them, five
// choices to a question and one of them right.
struct PortableQuestion {
    std::string text;
    std::array<std::string, quiz::ChoicesPerQuestion> choices;
    int right = 0;             // 0 to 4
    std::int32_t number = 0;   // the question's number in the test (export) or its line (import)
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

// The category the questions go to: the title under the course's top category. A "/" in the
// title would start a subcategory, and is written doubled.
std::string categoryPath(const std::string &title);

} // namespace checker
