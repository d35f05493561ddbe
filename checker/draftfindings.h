// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "checker/draft.h"
#include "checker/draftchange.h"
#include "checker/finding.h"

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace checker {

// What the test's files cannot hold of a draft, or hold so that the pupil sees it otherwise,
// and what was found in the files a draft was opened from. Marked, never changed unseen.
enum class DraftFault {
    Uncodable,     // character: no Windows-1251 form; nearForm where a close one exists
    LineBreak,     // a CR or LF, which would end the line in the file
    EndMark,       // a Ctrl-Z, at which the program ends the file
    Unshown,       // a control character: a box or nothing on the pupil's screen
    EmptyQuestion, // stops the load
    BlankQuestion, // spaces and tabs only
    EmptyChoice,
    BlankChoice,
    DuplicateQuestion, // number: the question it repeats
    KeyOutOfRange,     // number: the key (0: none was given)
    TooManyQuestions,  // number: the most the program takes
    NoQuestions,
    // Found in the files a draft was opened from:
    MnemonicInFile,      // character: the one the file's "&" underlines ("" for a last lone "&")
    ChoicesMayBeShifted, // lines missing from the answer file: these may be another question's
    KeyMayBeShifted,     // lines missing from the key file: this key may be another question's
    InFile,              // the checker's finding, in file
};

struct DraftFinding {
    Place place;                   // choice 0 with Field::Choice: the five together
    std::int32_t lastQuestion = 0; // the last question of a run; equal to place.question for one
    std::size_t position = 0;      // 1-based character of the text; 0 for the whole of it
    DraftFault fault = DraftFault::InFile;
    std::string character; // UTF-8
    std::optional<std::string> nearForm;
    std::int32_t number = 0;
    std::optional<Finding> file; // InFile
};

// Whether the draft cannot be saved as the pupil should see it, or the program would not load it.
bool stopsSave(const DraftFinding &finding);

// The draft's findings, place by place in the draft's order.
std::vector<DraftFinding> findingsOf(const Draft &draft);

// The Windows-1251 text closest to a character the code page lacks, where one reads the same
// (≤ as <=); none where it would change the meaning.
std::optional<std::string> nearFormOf(char32_t character);

// Puts the near forms in place of every character that has one, as one change.
DraftChange replaceNearForms(const Draft &draft);

} // namespace checker
