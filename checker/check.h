// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "checker/finding.h"
#include "checker/questionsasread.h"

#include "quiz/loader.h"
#include "quiz/testbank.h"

#include <filesystem>
#include <optional>
#include <string>
#include <vector>

namespace checker {

struct CheckResult {
    std::filesystem::path titleFile;
    quiz::LoadReport load;                  // what the main window would show
    quiz::TestBank bank;                    // what the load stored
    std::optional<std::string> loadFailure; // the error box's text when the load fails
    std::vector<Finding> findings;          // file by file in load order, then by line
    // Every question as read, where lines are missing at the end of the answer or the key file
    // after some that are there (mayHaveShifted).
    std::vector<QuestionAsRead> asRead;
};

// Loads the test with the program's own loader, then looks through every file for what stops
// that load or spoils the test. The data files are read from the title file's folder; the
// process's current folder is left as it is, so a check may run beside other work.
// Memory running out in the checker's own reading throws CheckOutOfMemory (checkoutofmemory.h).
CheckResult checkTest(const std::filesystem::path &titleFile);

// The finding at which the program's load stops, if any.
const Finding *loadStopper(const CheckResult &result);

// Lines missing at the end of the answer or the key file, after some that are there: a line
// left out in the middle would have shifted every question after it, and looks the same.
bool mayHaveShifted(const Finding &finding);

// Whether a name on the way to the test is not UTF-8, so the program may not reach it.
bool namesUnreachable(const CheckResult &result);

int exitStatusOf(const CheckResult &result);

} // namespace checker
