// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// What Moodle's question import makes of a file: its Aiken, GIFT and XML readers and its
// question bank's category paths, followed rule by rule, so a test sees the questions a teacher
// would find in the bank. Strict: whatever Moodle would refuse, or read as another kind of
// question, is an error.

#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace moodle {

struct Question {
    std::string text;                 // as Moodle shows it
    std::vector<std::string> answers; // in the file's order
    std::vector<double> fractions;    // 1 for the right answer
    std::optional<bool> shuffled;     // unset: the site's default decides
    std::optional<std::string> numbering;
};

struct Import {
    std::vector<std::string> errors;   // with any, Moodle saves nothing
    std::vector<std::string> category; // the names under the bank's top category, outermost first
    std::vector<Question> questions;
};

Import readAiken(std::string_view file);
Import readGift(std::string_view file);
Import readXml(std::string_view file);

} // namespace moodle
