// SPDX-License-Identifier: GPL-3.0-or-later
// The only file that talks to Windows; the POSIX build has filebytes_posix.cpp in its place.
#include "filebytes.h"

#include "boundedread.h"
#include "error.h"
#include "outofmemory.h"

#include <algorithm>
#include <array>
#include <cstdio>
#include <filesystem>
#include <limits>

#include <windows.h>

namespace quiz {

std::string ioErrorMessage(int systemError)
{
    // The Windows error numbers themselves, as teachers have always seen them.
    switch (systemError) {
    case ERROR_FILE_NOT_FOUND:
        return "File not found";
    case ERROR_PATH_NOT_FOUND:
        return "Invalid filename";
    case ERROR_TOO_MANY_OPEN_FILES:
        return "Too many open files";
    case ERROR_ACCESS_DENIED:
        return "File access denied";
    default: {
        std::array<char, 32> text{};
        std::snprintf(text.data(), text.size(), "I/O error %d", systemError);
        return text.data();
    }
    }
}

namespace {

[[noreturn]] void throwLastError()
{
    throw Error(ioErrorMessage(static_cast<int>(::GetLastError())));
}

std::string notAFileMessage(const std::string &path)
{
    return "Файл " + path + " не є звичайним файлом";
}

// The core's paths are UTF-8; Windows takes names as UTF-16.
std::wstring widePath(const std::string &path)
{
    if (path.empty())
        return {};
    if (path.size() > static_cast<std::size_t>(std::numeric_limits<int>::max()))
        throw Error(ioErrorMessage(ERROR_FILENAME_EXCED_RANGE));
    const int size = static_cast<int>(path.size());
    const int wideSize = ::MultiByteToWideChar(CP_UTF8, MB_ERR_INVALID_CHARS, path.data(), size, nullptr, 0);
    if (wideSize == 0)
        throwLastError();
    std::wstring wide(static_cast<std::size_t>(wideSize), L'\0');
    if (::MultiByteToWideChar(CP_UTF8, MB_ERR_INVALID_CHARS, path.data(), size, wide.data(), wideSize) == 0)
        throwLastError();
    return wide;
}

class ReadOnlyFile {
public:
    explicit ReadOnlyFile(const std::wstring &path)
    {
        // Other readers are let in, writers kept out while the file is read. A directory cannot
        // be opened this way and gives ERROR_ACCESS_DENIED.
        handle_ = ::CreateFileW(path.c_str(), GENERIC_READ, FILE_SHARE_READ, nullptr, OPEN_EXISTING,
                                FILE_ATTRIBUTE_NORMAL | FILE_FLAG_SEQUENTIAL_SCAN, nullptr);
        if (handle_ == INVALID_HANDLE_VALUE)
            throwLastError();
    }
    ~ReadOnlyFile() { ::CloseHandle(handle_); } // nothing was written, so a failed close loses nothing
    ReadOnlyFile(const ReadOnlyFile &) = delete;
    ReadOnlyFile &operator=(const ReadOnlyFile &) = delete;

    // A pipe, a console or a device (NUL, COM1) could block or never end.
    bool isDiskFile() const
    {
        ::SetLastError(NO_ERROR); // FILE_TYPE_UNKNOWN is also an answer, told apart by the error
        const DWORD type = ::GetFileType(handle_);
        if (type == FILE_TYPE_UNKNOWN && ::GetLastError() != NO_ERROR)
            throwLastError();
        return type == FILE_TYPE_DISK;
    }

    std::size_t size() const
    {
        LARGE_INTEGER size{};
        if (!::GetFileSizeEx(handle_, &size))
            throwLastError();
        return static_cast<std::size_t>(size.QuadPart);
    }

    // One read of at most size bytes; 0 at the end.
    std::size_t readSome(char *into, std::size_t size) const
    {
        const auto chunk = static_cast<DWORD>(std::min<std::size_t>(size, 1U << 30));
        DWORD got = 0;
        if (!::ReadFile(handle_, into, chunk, &got, nullptr))
            throwLastError();
        return got;
    }

private:
    HANDLE handle_ = INVALID_HANDLE_VALUE;
};

// Opens path, refuses anything but a disk file and reads it with read (readBounded or
// readBoundedBlock).
template <typename Read>
auto readWholeFile(const std::wstring &opened, const std::string &path, Read read)
{
    return readingFile(path, [&opened, &path, read] {
        const ReadOnlyFile file(opened);
        if (!file.isDiskFile())
            throw Error(notAFileMessage(path));
        return read(file.size(), [&file](char *into, std::size_t size) { return file.readSome(into, size); });
    });
}

} // namespace

std::string readFileBytes(const std::string &path)
{
    return readWholeFile(widePath(path), path, readBounded);
}

ByteBuffer readFileBlock(const ReadFolder &folder, const std::string &path)
{
    // An absolute path stays as it is; an empty one too, so that it fails as it always did.
    const std::wstring name = widePath(path);
    const bool joined = !folder.path_.empty() && !name.empty();
    const std::wstring opened = joined ? (std::filesystem::path(widePath(folder.path_)) / name).native() : name;
    return readWholeFile(opened, path, readBoundedBlock);
}

// Held as the current folder is held: passing through it is all that is asked, and without
// FILE_SHARE_DELETE it can be neither renamed nor removed while the load reads in it.
ReadFolder::ReadFolder(const std::string &path)
{
    if (isCurrent(path))
        return;
    path_ = path;
    const HANDLE pin = ::CreateFileW(widePath(path).c_str(), FILE_TRAVERSE | SYNCHRONIZE,
                                     FILE_SHARE_READ | FILE_SHARE_WRITE, nullptr, OPEN_EXISTING,
                                     FILE_FLAG_BACKUP_SEMANTICS, nullptr);
    if (pin == INVALID_HANDLE_VALUE)
        throwLastError();
    held_ = reinterpret_cast<std::intptr_t>(pin);
}

ReadFolder::~ReadFolder()
{
    if (!path_.empty())
        ::CloseHandle(reinterpret_cast<HANDLE>(held_));
}

} // namespace quiz
