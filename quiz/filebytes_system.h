// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "quiz/readfolder.h"

#include <cstddef>
#include <cstdint>
#include <string>

// The reader's calls to the system, one file a system (filebytes_posix.cpp,
// filebytes_windows.cpp); what is read, what is refused and with which message is filebytes.cpp's.
namespace quiz::systemfile {

// What a system error number of a failed open or read means to the user.
enum class Failure { NotFound, InvalidName, TooManyOpen, AccessDenied, DiskFull, Other };
Failure failureOf(int systemError);

enum class Kind { Regular, Folder, Other };

struct Status {
    Kind kind = Kind::Other;
    std::size_t size = 0; // of a regular file
};

// A file opened for reading only, path taken from folder unless absolute; a failed call throws
// quiz::Error with ioErrorMessage's text.
class ReadOnlyFile {
public:
    ReadOnlyFile(const ReadFolder &folder, const std::string &path);
    ~ReadOnlyFile(); // nothing was written, so a failed close loses nothing
    ReadOnlyFile(const ReadOnlyFile &) = delete;
    ReadOnlyFile &operator=(const ReadOnlyFile &) = delete;

    // A socket, or a device with nothing behind it, opens as one that is no file (POSIX).
    Status status() const;
    // One read of at most size bytes; 0 at the end.
    std::size_t readSome(char *into, std::size_t size) const;

private:
    static constexpr std::intptr_t Closed = -1;
    std::intptr_t handle_ = Closed;
};

} // namespace quiz::systemfile
