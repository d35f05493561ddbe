// SPDX-License-Identifier: GPL-3.0-or-later
// The reader's calls to a POSIX system; a Windows build has filebytes_windows.cpp in its place.
#include "quiz/filebytes.h"

#include "quiz/error.h"
#include "quiz/filebytes_system.h"

#include <cerrno>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace quiz {

namespace systemfile {

Failure failureOf(int systemError)
{
    switch (systemError) {
    case ENOENT:
        return Failure::NotFound;
    case ENOTDIR:
    case ENAMETOOLONG:
    case EINVAL:
        return Failure::InvalidName;
    case EMFILE:
    case ENFILE:
        return Failure::TooManyOpen;
    case EACCES:
    case EPERM:
    case EISDIR:
        return Failure::AccessDenied;
    case ENOSPC:
        return Failure::DiskFull;
    default:
        return Failure::Other;
    }
}

ReadOnlyFile::ReadOnlyFile(const ReadFolder &folder, const std::string &path)
{
    // Non-blocking, so that a FIFO without a writer opens at once and can be refused; and no
    // terminal named here may become the controlling one.
    int fd = -1;
    do {
        fd = ::openat(static_cast<int>(folder.held_), path.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK | O_NOCTTY);
    } while (fd < 0 && errno == EINTR);
    if (fd < 0 && errno != ENXIO) // ENXIO: a socket, or a device with nothing behind it
        throw Error(ioErrorMessage(errno));
    handle_ = fd;
}

ReadOnlyFile::~ReadOnlyFile()
{
    if (handle_ != Closed)
        ::close(static_cast<int>(handle_));
}

Status ReadOnlyFile::status() const
{
    if (handle_ == Closed)
        return {Kind::Other, 0};
    struct stat status {};
    if (::fstat(static_cast<int>(handle_), &status) != 0)
        throw Error(ioErrorMessage(errno));
    if (S_ISDIR(status.st_mode))
        return {Kind::Folder, 0};
    if (!S_ISREG(status.st_mode))
        return {Kind::Other, 0};
    return {Kind::Regular, static_cast<std::size_t>(status.st_size)};
}

std::size_t ReadOnlyFile::readSome(char *into, std::size_t size) const
{
    // A signal only makes it start again.
    for (;;) {
        const ssize_t got = ::read(static_cast<int>(handle_), into, size);
        if (got >= 0)
            return static_cast<std::size_t>(got);
        if (errno != EINTR)
            throw Error(ioErrorMessage(errno));
    }
}

} // namespace systemfile

// O_PATH asks for no right on the folder itself: what reading a name in it needs is asked when
// the name is opened, as it would be in the current folder.
ReadFolder::ReadFolder(const std::string &path)
{
    if (isCurrent(path)) {
        held_ = AT_FDCWD;
        return;
    }
    int descriptor = -1;
    do {
        descriptor = ::open(path.c_str(), O_PATH | O_DIRECTORY | O_CLOEXEC);
    } while (descriptor < 0 && errno == EINTR);
    if (descriptor < 0)
        throw Error(ioErrorMessage(errno));
    held_ = descriptor;
}

ReadFolder::~ReadFolder()
{
    if (held_ != AT_FDCWD)
        ::close(static_cast<int>(held_));
}

} // namespace quiz
