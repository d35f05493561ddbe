// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "checker/aiken.h"
#include "checker/check.h"
#include "checker/fixcopy.h"

#include <filesystem>
#include <optional>
#include <string>
#include <vector>

namespace checker {

struct ImportOptions {
    std::optional<std::string> title;   // UTF-8; the file's name without its extension if not given
    std::optional<std::string> caption; // the title file's second line; the question count if not given
};

struct ImportOutcome {
    std::optional<std::string> readError; // the file could not be read: nothing written
    std::vector<AikenProblem> problems;   // the file is no test: nothing written
    CopyOutcome written;                  // its refusal tells why the folder is not there
    std::filesystem::path titleFile;      // in the new folder, once written
    std::size_t questionCount = 0;
    std::optional<CheckResult> check; // of the new folder

    bool done() const { return !readError && problems.empty() && written.refusal == CopyOutcome::Refusal::None; }
};

// The title file's name for a test made from file: its name with .tst in place of its extension.
std::string titleFileNameFor(const std::filesystem::path &file);

// The four files of a test, Windows-1251 with CR LF line ends, in load order. A title or a
// caption that Windows-1251 cannot hold is a problem at line 0.
struct NewTest {
    std::vector<FolderFile> files;
    std::vector<AikenProblem> problems;
};
NewTest testFiles(const PortableTest &test, const std::string &titleFileName, const std::string &caption);

// 3 when nothing was written, else the new folder's check status.
int exitStatusOf(const ImportOutcome &outcome);

// Reads file as Aiken and writes it as a test into outDir, which must not exist yet.
ImportOutcome importAiken(const std::filesystem::path &file, const std::filesystem::path &outDir,
                          const ImportOptions &options);

} // namespace checker
