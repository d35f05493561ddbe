// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "quiz/loader.h"

#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace checker {

using quiz::AnswerFile;
using quiz::KeyFile;
using quiz::QuestionFile;

// One member of the folder as the program reads it: its bytes, or the message the program
// shows when it cannot read the file.
struct TestFile {
    std::string name;
    std::optional<std::string> bytes;
    std::string readError;
};

// The member's bytes; quiz::Error when the program could not read it either, CheckOutOfMemory
// (checkoutofmemory.h) when memory ran out.
std::string readMemberBytes(const std::filesystem::path &folder, const std::string &name);

TestFile readTestFile(const std::filesystem::path &folder, const std::string &name);

// The line of a Ctrl-Z that has text after it; 0 when there is none.
std::int64_t endMarkLine(std::string_view bytes);

// The four members in the order the program reads them: title file, keys, questions, answers.
std::vector<std::string> membersInLoadOrder(const std::filesystem::path &titleFile);

} // namespace checker
