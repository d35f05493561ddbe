#pragma once

#include "quiz/loader.h"

#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

namespace checker {

using quiz::AnswerFile;
using quiz::KeyFile;
using quiz::QuestionFile;

// One member of the folder as the program reads it: lines from the core's reader, or the
// message the program shows when it cannot read the file.
struct TestFile {
    std::string name;
    std::optional<std::vector<std::string>> lines;
    std::string readError;
    std::int32_t endMarkLine = 0; // the line of a Ctrl-Z that has text after it; 0 when none
};

TestFile readTestFile(const std::filesystem::path &folder, const std::string &name);

// The four members in the order the program reads them: title file, keys, questions, answers.
std::vector<std::string> membersInLoadOrder(const std::filesystem::path &titleFile);

} // namespace checker
