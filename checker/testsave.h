// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "checker/fixcopy.h"

#include <filesystem>
#include <string>
#include <vector>

namespace checker {

// A test as the editor saves it: the title file's name in its folder, and the four files' bytes.
struct SavedTest {
    std::string titleName;
    std::string title;
    std::string keys;      // kod.txt
    std::string questions; // vop.txt
    std::string answers;   // otv.txt
};

// What the next opening found of a save that did not end, and made of it.
struct Recovery {
    enum class Found {
        Nothing,
        OldKept,     // stopped before the first file was replaced: the test is as it was
        NewFinished, // stopped later: finished now, the folder holds the new test
        CannotFinish // path, systemError: the folder cannot be opened as a test until this is put right
    };
    Found found = Found::Nothing;
    std::string titleName; // of the test saved, where it was told
    std::string path;      // what could not be put in place, by its name in the folder
    int systemError = 0;
};

struct SaveOutcome {
    enum class Result {
        Saved,
        Unchanged,      // the folder holds these bytes already: nothing was written
        BadTitleName,   // path: no name the test's own title file can have
        NotWritten,     // path, systemError: the folder is as it was
        Unfinished,     // path, systemError: the next opening finishes the save
        Interrupted,    // a signal came before any file was replaced: the folder is as it was
        RecoveryFailed, // an earlier save could not be finished (recovered)
    };
    Result result = Result::Saved;
    std::vector<std::string> written; // the files replaced, in the folder's names
    std::string path;                 // the file that failed, by its name there, or the folder
    int systemError = 0;
    Recovery recovered; // what an earlier save had left, found first
};

// Puts test in place of the four files of folder, writing only the files whose bytes change.
// Whatever stops it, at every instant the folder opens as the old test whole, as the new one
// whole, or not at all (its title file is away), and recoverSave finds what is left.
SaveOutcome saveInPlace(const std::filesystem::path &folder, const SavedTest &test);

// Finds what a save that did not end left in folder and makes a whole test of it.
Recovery recoverSave(const std::filesystem::path &folder);

// "Зберегти як": into a new or an empty folder, through the new-folder writer; from is the
// folder the test was opened from (empty for a new test).
CopyOutcome saveAsNew(const std::filesystem::path &outDir, const SavedTest &test, const std::filesystem::path &from);

// The hidden folders a save keeps in the test's folder while it runs.
bool isSaveStaging(const std::string &name);

} // namespace checker
