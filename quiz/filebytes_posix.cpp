// The only file that talks to the operating system; a Windows build swaps this one.
#include "filebytes.h"

#include "error.h"

#include <array>
#include <cerrno>
#include <cstdio>

#include <fcntl.h>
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

class ReadOnlyFile {
public:
    explicit ReadOnlyFile(const std::string &path)
    {
        do {
            fd_ = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
        } while (fd_ < 0 && errno == EINTR);
        if (fd_ < 0)
            throw Error(ioErrorMessage(errno));
    }
    ~ReadOnlyFile() { ::close(fd_); } // nothing was written, so a failed close loses nothing
    ReadOnlyFile(const ReadOnlyFile &) = delete;
    ReadOnlyFile &operator=(const ReadOnlyFile &) = delete;

    std::string readAll() const
    {
        std::string bytes;
        std::array<char, 64 * 1024> chunk{};
        for (;;) {
            const ssize_t got = ::read(fd_, chunk.data(), chunk.size());
            if (got < 0) {
                if (errno == EINTR)
                    continue;
                throw Error(ioErrorMessage(errno));
            }
            if (got == 0)
                return bytes;
            bytes.append(chunk.data(), static_cast<std::size_t>(got));
        }
    }

private:
    int fd_ = -1;
};

} // namespace

std::string readFileBytes(const std::string &path)
{
    return ReadOnlyFile(path).readAll();
}

} // namespace quiz
