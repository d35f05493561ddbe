// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "checker/fixplan.h"
#include "checker/sink.h"

#include <filesystem>
#include <functional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace checker {

// The one place that writes. A new folder is made whole in a new hidden folder beside the target
// and renamed to it only when every file is written and flushed, so the target ends up holding
// the whole folder or is left as it was; an existing empty folder is filled instead (it keeps
// its mode, owner and group), its files written hidden inside it first. A file is written the
// same way, hidden beside its name. Nothing is ever put in place of what exists, even where the
// file system has no rename that refuses to replace (FUSE, FAT sticks, network shares). What it
// was made from (the test's folder and files, an imported file) is never written; the files
// written are readable by no one its files were not readable by. SIGINT, SIGTERM and SIGHUP
// wait until what was made is taken away again, and then end the process as they would have.
struct CopyOutcome {
    enum class Refusal {
        None,
        IsSourceFolder, // the target is the test's folder, by whatever path
        NotAFolder,
        NotEmpty,
        Exists,          // the target must be new and is there already
        NameNotUtf8,     // the program could not reach a copy there
        HoldsSourceFile, // a file of the test turned up in the copy (a hard link)
        CannotCreate,    // a folder on the way, or the hidden one, could not be made
        CannotWrite,     // a file of the copy could not be written or flushed
        CannotFinish,    // the finished copy could not be put in place
        NamesAFolder,    // a file is wanted and the path ends in a "/"
        IsAFolder,       // a file is wanted and a folder has that name
        SameNameTwice,   // path: a name two files of the copy would share
        ChangesTest,     // path: the file would become one of the test's own files
        Interrupted,     // a signal came while writing (it ends the process once all is removed)
    };
    Refusal refusal = Refusal::None;
    std::string path;             // what could not be made or written, as the teacher names it
    int systemError = 0;          // the failed call's errno for the Cannot... refusals
    std::filesystem::path target; // where the copy is, once written

    static CopyOutcome refused(Refusal refusal, std::string path = {}, int systemError = 0)
    {
        return {refusal, std::move(path), systemError, {}};
    }
};

struct FolderFile {
    std::string name;
    std::string bytes;
};

// What the written folder was made from: never to be replaced, nor hard-linked into it; its
// files' permissions are the most the written files get.
struct Origin {
    std::filesystem::path folder; // empty when it was made from no folder
    std::vector<std::filesystem::path> files;
};

// The first file whose name one before it has already, where a file system folds names.
const FolderFile *sameNameTwice(const std::vector<FolderFile> &files);

enum class Target {
    NewOrEmptyFolder,
    New, // an existing one, empty or not, is refused
};

CopyOutcome writeFolder(const std::vector<FolderFile> &files, const Origin &origin, const std::filesystem::path &outDir,
                        Target target);

// The fix's copy, into a new or an empty folder.
CopyOutcome writeFixedCopy(const FixPlan &plan, const std::filesystem::path &sourceFolder,
                           const std::filesystem::path &outDir);

// One new file, its text put by write; an existing file (or anything else) of that name is
// refused, and so is a name in origin's folder that the test would then open as its own.
CopyOutcome writeNewFile(const std::function<void(Sink &)> &write, const std::filesystem::path &outFile,
                         const Origin &origin);

} // namespace checker
