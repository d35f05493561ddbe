// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <filesystem>

namespace quiz {

// The loader opens its data files by bare name, so whoever loads a test outside the program
// (the checker, benchmarks, tests) runs the load inside the test's folder, as the program does
// after the open dialog. The previous folder comes back at the end of the scope, even one that
// was deleted meanwhile (POSIX keeps it open), so a caller in a removed folder still works with
// absolute paths. The OS calls are in filebytes_posix.cpp and filebytes_windows.cpp.
class WorkingFolder {
public:
    explicit WorkingFolder(const std::filesystem::path &folder);
    ~WorkingFolder();
    WorkingFolder(const WorkingFolder &) = delete;
    WorkingFolder &operator=(const WorkingFolder &) = delete;

private:
    std::filesystem::path previous_; // Windows: a folder in use cannot be deleted there
    int previousFd_ = -1;            // POSIX
};

} // namespace quiz
