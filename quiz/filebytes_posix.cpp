// SPDX-License-Identifier: GPL-3.0-or-later
// The only file that talks to the operating system; a Windows build swaps this one.
#include "filebytes.h"

#include "boundedread.h"
#include "error.h"
#include "outofmemory.h"

#include <array>
#include <cerrno>
#include <cstdio>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace quiz {

std::string ioErrorMessage(int systemError)
{
    // Mapped by meaning: the messages teachers know come from the Windows error codes.
    switch (systemError) {
    case ENOENT:
        return "File not found";
    case ENOTDIR:
    case ENAMETOOLONG:
    case EINVAL:
        return "Invalid filename";
    case EMFILE:
    case ENFILE:
        return "Too many open files";
    case EACCES:
    case EPERM:
    case EISDIR:
        return "File access denied";
    case ENOSPC:
        return "Disk full";
    default: {
        std::array<char, 32> text{};
        std::snprintf(text.data(), text.size(), "I/O error %d", systemError);
        return text.data();
    }
    }
}

namespace {

std::string notAFileMessage(const std::string &path)
{
    return "Файл " + path + " не є звичайним файлом";
}

class ReadOnlyFile {
public:
    // path relative to the folder open as at (AT_FDCWD: the current one), or absolute.
    ReadOnlyFile(int at, const std::string &path)
    {
        // Non-blocking, so that a FIFO without a writer opens at once and can be refused; and no
        // terminal named here may become the controlling one.
        do {
            fd_ = ::openat(at, path.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK | O_NOCTTY);
        } while (fd_ < 0 && errno == EINTR);
        if (fd_ < 0) {
            if (errno == ENXIO) // a socket, or a device with nothing behind it
                throw Error(notAFileMessage(path));
            throw Error(ioErrorMessage(errno));
        }
    }
    ~ReadOnlyFile() { ::close(fd_); } // nothing was written, so a failed close loses nothing
    ReadOnlyFile(const ReadOnlyFile &) = delete;
    ReadOnlyFile &operator=(const ReadOnlyFile &) = delete;

    struct stat status() const
    {
        struct stat status {};
        if (::fstat(fd_, &status) != 0)
            throw Error(ioErrorMessage(errno));
        return status;
    }

    // One read of at most size bytes; a signal only makes it start again.
    std::size_t readSome(char *into, std::size_t size) const
    {
        for (;;) {
            const ssize_t got = ::read(fd_, into, size);
            if (got >= 0)
                return static_cast<std::size_t>(got);
            if (errno != EINTR)
                throw Error(ioErrorMessage(errno));
        }
    }

private:
    int fd_ = -1;
};

// Opens path, refuses anything but a regular file and reads it with read (readBounded or
// readBoundedBlock).
template <typename Read>
auto readWholeFile(int at, const std::string &path, Read read)
{
    return readingFile(path, [at, &path, read] {
        const ReadOnlyFile file(at, path);
        const auto status = file.status();
        // A FIFO or a device could block or never end, so only a regular file is read; a
        // directory keeps the message it has always had.
        if (S_ISDIR(status.st_mode))
            throw Error(ioErrorMessage(EISDIR));
        if (!S_ISREG(status.st_mode))
            throw Error(notAFileMessage(path));
        return read(static_cast<std::size_t>(status.st_size),
                    [&file](char *into, std::size_t size) { return file.readSome(into, size); });
    });
}

} // namespace

std::string readFileBytes(const std::string &path)
{
    return readWholeFile(AT_FDCWD, path, readBounded);
}

ByteBuffer readFileBlock(const ReadFolder &folder, const std::string &path)
{
    return readWholeFile(static_cast<int>(folder.held_), path, readBoundedBlock);
}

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
