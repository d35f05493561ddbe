#pragma once

#include <filesystem>
#include <string>
#include <vector>

namespace checker {

// Which title file a PATH on the command line names: the file itself, or the one .tst file of
// a folder. Several .tst files in a folder are not guessed between: each is a test of its own
// title over the same data files, and the teacher names the one meant.
struct Located {
    enum class Problem { None, NotFound, NoTitleFile, SeveralTitleFiles };
    Problem problem = Problem::None;
    std::filesystem::path titleFile;
    std::vector<std::string> candidates; // the .tst files found, sorted, for SeveralTitleFiles
};

Located locateTitleFile(const std::filesystem::path &given);

} // namespace checker
