// SPDX-License-Identifier: GPL-3.0-or-later
// The reader's calls to Windows; the POSIX build has filebytes_posix.cpp in its place.
#include "quiz/filebytes.h"

#include "quiz/error.h"
#include "quiz/filebytes_system.h"

#include <algorithm>
#include <filesystem>
#include <limits>

#include <windows.h>

namespace quiz {

namespace systemfile {

namespace {

[[noreturn]] void throwLastError()
{
    throw Error(ioErrorMessage(static_cast<int>(::GetLastError())));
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

HANDLE handleOf(std::intptr_t handle)
{
    return reinterpret_cast<HANDLE>(handle);
}

} // namespace

Failure failureOf(int systemError)
{
    // The Windows error numbers themselves, as teachers have always seen them.
    switch (systemError) {
    case ERROR_FILE_NOT_FOUND:
        return Failure::NotFound;
    case ERROR_PATH_NOT_FOUND:
        return Failure::InvalidName;
    case ERROR_TOO_MANY_OPEN_FILES:
        return Failure::TooManyOpen;
    case ERROR_ACCESS_DENIED:
        return Failure::AccessDenied;
    default:
        return Failure::Other;
    }
}

ReadOnlyFile::ReadOnlyFile(const ReadFolder &folder, const std::string &path)
{
    // An absolute path stays as it is; an empty one too, so that it fails as it always did.
    const std::wstring name = widePath(path);
    const bool joined = !folder.path_.empty() && !name.empty();
    const std::wstring opened = joined ? (std::filesystem::path(widePath(folder.path_)) / name).native() : name;
    // Other readers are let in, writers kept out while the file is read. A directory cannot be
    // opened this way and gives ERROR_ACCESS_DENIED.
    const HANDLE handle = ::CreateFileW(opened.c_str(), GENERIC_READ, FILE_SHARE_READ, nullptr, OPEN_EXISTING,
                                        FILE_ATTRIBUTE_NORMAL | FILE_FLAG_SEQUENTIAL_SCAN, nullptr);
    if (handle == INVALID_HANDLE_VALUE)
        throwLastError();
    handle_ = reinterpret_cast<std::intptr_t>(handle);
}

ReadOnlyFile::~ReadOnlyFile()
{
    ::CloseHandle(handleOf(handle_));
}

Status ReadOnlyFile::status() const
{
    // A pipe, a console or a device (NUL, COM1) is no disk file.
    ::SetLastError(NO_ERROR); // FILE_TYPE_UNKNOWN is also an answer, told apart by the error
    const DWORD type = ::GetFileType(handleOf(handle_));
    if (type == FILE_TYPE_UNKNOWN && ::GetLastError() != NO_ERROR)
        throwLastError();
    if (type != FILE_TYPE_DISK)
        return {Kind::Other, 0};
    LARGE_INTEGER size{};
    if (!::GetFileSizeEx(handleOf(handle_), &size))
        throwLastError();
    return {Kind::Regular, static_cast<std::size_t>(size.QuadPart)};
}

std::size_t ReadOnlyFile::readSome(char *into, std::size_t size) const
{
    const auto chunk = static_cast<DWORD>(std::min<std::size_t>(size, 1U << 30));
    DWORD got = 0;
    if (!::ReadFile(handleOf(handle_), into, chunk, &got, nullptr))
        throwLastError();
    return got;
}

} // namespace systemfile

// Held as the current folder is held: passing through it is all that is asked, and without
// FILE_SHARE_DELETE it can be neither renamed nor removed while the load reads in it.
ReadFolder::ReadFolder(const std::string &path)
{
    if (isCurrent(path))
        return;
    path_ = path;
    const HANDLE pin =
        ::CreateFileW(systemfile::widePath(path).c_str(), FILE_TRAVERSE | SYNCHRONIZE,
                      FILE_SHARE_READ | FILE_SHARE_WRITE, nullptr, OPEN_EXISTING, FILE_FLAG_BACKUP_SEMANTICS, nullptr);
    if (pin == INVALID_HANDLE_VALUE)
        systemfile::throwLastError();
    held_ = reinterpret_cast<std::intptr_t>(pin);
}

ReadFolder::~ReadFolder()
{
    if (!path_.empty())
        ::CloseHandle(systemfile::handleOf(held_));
}

} // namespace quiz
