// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "quiz/testbank.h"

#include <array>
#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

namespace checker {

// A question as the program reads it from the three files, line by line, the start of each
// text only: where a line is missing in the middle of the answer or the key file, what comes
// after it belongs to the question before, and the teacher finds the gap by eye.
struct QuestionAsRead {
    std::int32_t number = 0;
    std::string text;                                          // UTF-8
    std::array<std::string, quiz::ChoicesPerQuestion> choices; // UTF-8, "" where the file ends
    std::optional<std::int32_t> key;                           // none where the file ends or it is no number
};

// Questions 1 to count of the test in folder, one file read at a time.
std::vector<QuestionAsRead> questionsAsRead(const std::filesystem::path &folder, std::int32_t count);

} // namespace checker
