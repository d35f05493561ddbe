#pragma once

#include "fixplan.h"

#include <filesystem>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace checker {

// The one place that writes. A folder is made whole in a new hidden folder beside the target
// and renamed to it only when every file is written and flushed, so the target ends up holding
// the whole folder or is left as it was; a file is written the same way, hidden beside its
// name. What it was made from (the test's folder and files, an imported file) is never written.
struct CopyOutcome {
    enum class Refusal {
        None,
        IsSourceFolder,  // the target is the test's folder, by whatever path
        NotAFolder,
        NotEmpty,
        Exists,          // the target must be new and is there already
        NameNotUtf8,     // the program could not reach a copy there
        HoldsSourceFile, // a file of the test turned up in the copy (a hard link)
        CannotCreate,    // a folder on the way, or the hidden one, could not be made
        CannotWrite,     // a file of the copy could not be written or flushed
        CannotFinish,    // the finished copy could not be put in place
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

// What the written folder was made from: never to be replaced, nor hard-linked into it.
struct Origin {
    std::filesystem::path folder;             // empty when it was made from no folder
    std::vector<std::filesystem::path> files;
};

enum class Target {
    NewOrEmptyFolder,
    New, // an existing one, empty or not, is refused
};

CopyOutcome writeFolder(const std::vector<FolderFile> &files, const Origin &origin,
                        const std::filesystem::path &outDir, Target target);

// The fix's copy, into a new or an empty folder.
CopyOutcome writeFixedCopy(const FixPlan &plan, const std::filesystem::path &sourceFolder,
                           const std::filesystem::path &outDir);

// One new file; an existing file (or anything else) of that name is refused.
CopyOutcome writeNewFile(std::string_view bytes, const std::filesystem::path &outFile);

} // namespace checker
