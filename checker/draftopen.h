// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "checker/check.h"
#include "checker/draft.h"
#include "checker/draftfindings.h"

#include <filesystem>
#include <vector>

namespace checker {

// A test folder opened for editing, whatever state its files are in.
struct OpenedDraft {
    Draft draft;
    CheckResult check; // the folder as it was
    // Every finding of the check, on the question and field it concerns (or the test), then what
    // the draft does not keep of the files, and the questions whose choices or key may have
    // shifted; none of the draft's own (findingsOf).
    std::vector<DraftFinding> findings;
};

// The draft of the test whose title file this is: its texts as their writer meant them (a file
// in UTF-8 or UTF-16 as well), the choices and the title as the pupil sees them. The questions
// are the lines up to the last one that is not empty, every one of them, beyond the limit too;
// the choices are the answer file's lines five to a question (those after the last question are
// not kept); a key is the number its line holds, blanks around it aside, and 0 where there is
// none. A file that cannot be read gives empty texts.
OpenedDraft openDraft(const std::filesystem::path &titleFile);

} // namespace checker
