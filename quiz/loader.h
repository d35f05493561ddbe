// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "quiz/testbank.h"

#include <cstdint>
#include <string>
#include <string_view>

namespace quiz {

// The data files' fixed names; the loader opens them by these bare names.
inline constexpr const char *KeyFile = "kod.txt";
inline constexpr const char *QuestionFile = "vop.txt";
inline constexpr const char *AnswerFile = "otv.txt";

// What the main window shows of a load, filled as the load goes, so that after a failure it
// holds exactly what was reached.
struct LoadReport {
    bool titleRead = false;         // the title file was read (it may still have had no lines)
    bool titleHadLines = false;     // ... and it held at least one line
    std::string_view title;         // bytes of the last pair's first line
    std::string_view secondCaption; // bytes of the last pair's second line ("" when odd)
    bool questionsCounted = false;  // the question file was read and counted
    std::int32_t questionCount = 0;
    HeldBytes held; // what title and secondCaption are views into
};

// Reads the title file, then kod.txt, vop.txt and otv.txt by their bare names from folder ("."
// for the current one), into bank and counters; a relative titlePath is taken from folder too.
// The folder is opened once, so the four files come from one folder even when it is renamed
// meanwhile. Stops at the first failure, keeps what was stored and throws quiz::Error with the
// user's message; running out of memory is one of them, naming the file being read (the title
// file as titlePath). A folder that cannot be opened fails as the title file would.
void loadTest(const std::string &folder, const std::string &titlePath, TestBank &bank, RunCounters &run,
              LoadReport &report);

} // namespace quiz
