// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "quiz/boundedread.h"
#include "quiz/bytebuffer.h"

#include <cstdint>
#include <functional>
#include <string>

namespace quiz {

namespace systemfile {
class ReadOnlyFile;
} // namespace systemfile

// Reads a whole file for reading only, once, from its start to its end as it stood when it was
// opened (readBounded). A failed open or read throws quiz::Error with the user's message for the
// system's error, and running out of memory one naming path; anything but a regular file (a
// FIFO, a device, a socket) is refused unread with a message naming path, a directory as
// "File access denied". The OS calls live in one file per platform (filebytes_system.h).
std::string readFileBytes(const std::string &path);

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

// The same file read only as far as use reads it, into a block whose end can be given back:
// what the loader keeps of a file stays in the block it was read into. use is given the file
// while it is open. A relative path is taken from folder; messages name path as given.
void readFilePart(const ReadFolder &folder, const std::string &path,
                  const std::function<void(BoundedBlockRead &)> &use);

// The user's message for a system error number of a failed open or read.
std::string ioErrorMessage(int systemError);

} // namespace quiz
