// SPDX-License-Identifier: GPL-3.0-or-later
#include "quiz/filebytes.h"

#include "quiz/boundedread.h"
#include "quiz/error.h"
#include "quiz/filebytes_system.h"
#include "quiz/outofmemory.h"

#include <array>
#include <cstdio>

namespace quiz {

namespace {

using systemfile::Failure;

std::string messageOf(Failure failure, int systemError)
{
    // The messages teachers know, from the Windows error codes; other systems' map by meaning.
    switch (failure) {
    case Failure::NotFound:
        return "File not found";
    case Failure::InvalidName:
        return "Invalid filename";
    case Failure::TooManyOpen:
        return "Too many open files";
    case Failure::AccessDenied:
        return "File access denied";
    case Failure::DiskFull:
        return "Disk full";
    case Failure::Other:
        break;
    }
    std::array<char, 32> text{};
    std::snprintf(text.data(), text.size(), "I/O error %d", systemError);
    return text.data();
}

std::string notAFileMessage(const std::string &path)
{
    return "Файл " + path + " не є звичайним файлом";
}

// Opens path, refuses anything but a regular file and reads it with read (readBounded or a
// BoundedBlockRead).
template <typename Read>
auto readWholeFile(const ReadFolder &folder, const std::string &path, Read read)
{
    return readingFile(path, [&folder, &path, read] {
        const systemfile::ReadOnlyFile file(folder, path);
        const auto status = file.status();
        // A FIFO, a pipe, a console or a device could block or never end, so only a regular file
        // is read; a directory keeps the message it has always had.
        if (status.kind == systemfile::Kind::Folder)
            throw Error(messageOf(Failure::AccessDenied, 0));
        if (status.kind != systemfile::Kind::Regular)
            throw Error(notAFileMessage(path));
        return read(status.size, [&file](char *into, std::size_t size) { return file.readSome(into, size); });
    });
}

} // namespace

void readFilePart(const ReadFolder &folder, const std::string &path, const std::function<void(BoundedBlockRead &)> &use)
{
    readWholeFile(folder, path, [&use](std::size_t sizeAtOpening, const ReadSome &readSome) {
        BoundedBlockRead file(sizeAtOpening, readSome);
        use(file);
        return 0;
    });
}

std::string ioErrorMessage(int systemError)
{
    return messageOf(systemfile::failureOf(systemError), systemError);
}

std::string readFileBytes(const std::string &path)
{
    const ReadFolder current(".");
    return readWholeFile(current, path, readBounded);
}

} // namespace quiz
