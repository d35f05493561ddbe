// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <cstdint>
#include <string>

namespace quiz {

namespace systemfile {
class ReadOnlyFile;
} // namespace systemfile

// The folder a load reads from, opened once for the whole load. POSIX holds it open, so that a
// folder renamed or removed meanwhile is still the one read, as the current folder would be;
// Windows keeps it from being renamed or removed, as it keeps the current folder. "." is the
// current folder, which the system holds already: names are opened in it as they are, with no
// call of its own. One that cannot be opened throws quiz::Error with the user's message.
class ReadFolder {
public:
    explicit ReadFolder(const std::string &path);
    ~ReadFolder();
    ReadFolder(const ReadFolder &) = delete;
    ReadFolder &operator=(const ReadFolder &) = delete;

private:
    static bool isCurrent(const std::string &path) { return path == "."; }

    friend class systemfile::ReadOnlyFile; // opens the names read in it

    std::string path_;        // Windows: joined to the names read; empty for the current folder
    std::intptr_t held_ = -1; // POSIX: the descriptor; Windows: the folder's HANDLE
};

} // namespace quiz
