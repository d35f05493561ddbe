// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "tests/support/test_files.h"

#include <filesystem>
#include <string>
#include <string_view>

namespace testsupport {

// A folder of its own for one test or one benchmark program, removed with everything in it at
// the end, even where the test took permissions away.
class ScratchFolder {
public:
    ScratchFolder();
    ~ScratchFolder();
    ScratchFolder(const ScratchFolder &) = delete;
    ScratchFolder &operator=(const ScratchFolder &) = delete;

    const std::filesystem::path &path() const { return path_; }

    // Writes the bytes exactly as given (no line-end translation, NULs kept) to a file below the
    // folder, making its folders first; relative is UTF-8.
    std::filesystem::path write(std::string_view relative, std::string_view bytes) const;

    // Writes the files that are set into the subfolder and gives the title file's path.
    std::filesystem::path writeTest(const TestFiles &files, std::string_view subfolder = "test",
                                    const std::string &titleName = TitleName) const;

private:
    std::filesystem::path path_;
};

} // namespace testsupport
