// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "checker/draft.h"
#include "checker/fixcopy.h"

#include <string>
#include <vector>

namespace checker {

// The draft as the four files' bytes, in the program's own form (the import's writer):
// Windows-1251, CR LF after every line, the title file's two lines, then kod.txt, vop.txt and
// otv.txt; an "&" of the title or a choice written "&&", so that the pupil sees it. quiz::Error
// naming the first finding that stops a save (stopsSave), when there is one: nothing is
// written in its place.
std::vector<FolderFile> draftFiles(const Draft &draft, const std::string &titleFileName);

} // namespace checker
