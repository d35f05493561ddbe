// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "quiz/boundedread.h"
#include "quiz/bytebuffer.h"
#include "quiz/readfolder.h"

#include <cstdint>
#include <functional>
#include <string>

namespace quiz {

// Reads a whole file for reading only, once, from its start to its end as it stood when it was
// opened (readBounded). A failed open or read throws quiz::Error with the user's message for the
// system's error, and running out of memory one naming path; anything but a regular file (a
// FIFO, a device, a socket) is refused unread with a message naming path, a directory as
// "File access denied". The OS calls live in one file per platform (filebytes_system.h).
std::string readFileBytes(const std::string &path);

// The same file read only as far as use reads it, into a block whose end can be given back:
// what the loader keeps of a file stays in the block it was read into. use is given the file
// while it is open. A relative path is taken from folder; messages name path as given.
void readFilePart(const ReadFolder &folder, const std::string &path,
                  const std::function<void(BoundedBlockRead &)> &use);

// The user's message for a system error number of a failed open or read.
std::string ioErrorMessage(int systemError);

} // namespace quiz
