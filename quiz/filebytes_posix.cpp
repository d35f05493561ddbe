// SPDX-License-Identifier: GPL-3.0-or-later
// The reader's calls to a POSIX system; a Windows build has filebytes_windows.cpp in its place.
#include "filebytes.h"

#include "error.h"
#include "filebytes_system.h"
#include "workingfolder.h"

#include <cerrno>
#include <filesystem>
#include <system_error>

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

ReadOnlyFile::ReadOnlyFile(const std::string &path)
{
    // Non-blocking, so that a FIFO without a writer opens at once and can be refused; and no
    // terminal named here may become the controlling one.
    int fd = -1;
    do {
        fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK | O_NOCTTY);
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

WorkingFolder::WorkingFolder(const std::filesystem::path &folder)
    : previousFd_(::open(".", O_PATH | O_DIRECTORY | O_CLOEXEC))
{
    if (previousFd_ < 0)
        throw std::filesystem::filesystem_error("cannot keep the working folder",
                                                std::error_code(errno, std::generic_category()));
    try {
        std::filesystem::current_path(folder);
    } catch (...) {
        ::close(previousFd_);
        throw;
    }
}

WorkingFolder::~WorkingFolder()
{
    [[maybe_unused]] const int back = ::fchdir(previousFd_);
    ::close(previousFd_);
}

} // namespace quiz
