// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "checker/utf8text.h"

#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

namespace checker {

// What the fixer changes, and nothing else: the encoding, the line ends, in the key file the
// blanks around a key and the empty lines at its end, and a title file's name that is not UTF-8.
enum class ChangeKind {
    Recoded,
    RecodedFromUtf16,
    LineEndFromLf,
    LineEndFromCr,
    KeyBlanksRemoved,
    EmptyKeyLineRemoved,
    TitleFileRenamed, // before, after: the old name's bytes, the new name (line 0)
};

struct Change {
    std::string file;
    std::int32_t line = 0; // as an editor counts: every line end counts, a lone LF too
    std::int32_t lastLine = 0;
    ChangeKind kind = ChangeKind::Recoded;
    std::string before; // the key line, Windows-1251, for KeyBlanksRemoved; see TitleFileRenamed
    std::string after;
};
bool sameKind(const Change &a, const Change &b);

struct FixedFile {
    std::string name;       // in the copy
    std::string sourceName; // in the test's folder
    std::string bytes;
};

struct UncodableAt {
    std::string file;
    std::int32_t line = 0;
    Uncodable character;
};

// The corrected files, held in memory until the copy is written.
struct FixPlan {
    std::vector<FixedFile> files;     // the members that could be read, in load order
    std::vector<std::string> skipped; // members that could not be read: not copied
    std::vector<Change> changes;
    std::vector<UncodableAt> uncodable;         // any of these refuses the whole fix
    std::vector<std::string> stillUtf8;         // recoded files whose bytes would read as UTF-8 again: refused
    std::optional<std::string> titleUnreadable; // the read error: without it there is no test to copy
};

// Reads the members one at a time; memory running out throws CheckOutOfMemory (checkoutofmemory.h).
FixPlan planFix(const std::filesystem::path &titleFile);

// The copy's name for a title file: a name that is not UTF-8 is taken as Windows-1251, the way
// a Windows archive stores it, since the program cannot open it as it is.
std::string copyNameOf(const std::string &titleFileName);

bool refused(const FixPlan &plan);

} // namespace checker
