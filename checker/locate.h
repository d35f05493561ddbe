// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <filesystem>
#include <string>
#include <string_view>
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

// The folder a path names, without the separators at its end.
std::filesystem::path withoutTrailingSlash(std::filesystem::path path);

// Whether two names name one file where a file system folds case (FAT, NTFS, a case-folding
// ext4 folder): ASCII letters, the two signs that fold to them, and Windows' trailing dots
// and blanks.
bool sameFileName(std::string_view a, std::string_view b);

// Whether a file of that name in a test's folder changes how the test opens: another title
// file, or one of the data files.
bool opensWithTest(std::string_view name);

} // namespace checker
