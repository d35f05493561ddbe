// SPDX-License-Identifier: GPL-3.0-or-later
// The copy's calls to Windows; what they are for is fixcopy.cpp's.
#include "checker/fixcopy_system.h"

#include "checker/utf8path.h"

#include <algorithm>
#include <cerrno>

#ifndef NOMINMAX
#define NOMINMAX
#endif
#ifndef WIN32_LEAN_AND_MEAN
#define WIN32_LEAN_AND_MEAN
#endif
#include <windows.h>

namespace checker::copysystem {

namespace {

namespace fs = std::filesystem;

// The reasons are told by errno names on every platform.
Error errnoOf(DWORD error)
{
    // Some errno names gather several Windows codes: a full disk is ENOSPC whether it comes as
    // ERROR_DISK_FULL or as ERROR_HANDLE_DISK_FULL.
    switch (error) {
    case ERROR_DISK_FULL:
    case ERROR_HANDLE_DISK_FULL:
        return ENOSPC;
    case ERROR_ACCESS_DENIED:
        return EACCES;
    case ERROR_WRITE_PROTECT:
        return EROFS;
    case ERROR_ALREADY_EXISTS:
    case ERROR_FILE_EXISTS:
        return EEXIST;
    case ERROR_DIR_NOT_EMPTY:
        return ENOTEMPTY;
    case ERROR_FILE_NOT_FOUND:
    case ERROR_PATH_NOT_FOUND:
        return ENOENT;
    case ERROR_DIRECTORY:
        return ENOTDIR;
    case ERROR_FILENAME_EXCED_RANGE:
        return ENAMETOOLONG;
    case ERROR_TOO_MANY_OPEN_FILES:
        return EMFILE;
    case ERROR_NOT_SAME_DEVICE:
        return EXDEV;
    case ERROR_NOT_ENOUGH_MEMORY:
    case ERROR_OUTOFMEMORY:
        return ENOMEM;
    case ERROR_SHARING_VIOLATION:
    case ERROR_LOCK_VIOLATION:
        return EBUSY;
    default:
        // A code not listed above still has to be told as a failure; 0 would read as success.
        return EIO;
    }
}

// Must be asked right after the call that failed: another call to Windows may overwrite the
// thread's last error.
Error lastErrno()
{
    return errnoOf(::GetLastError());
}

bool isFolder(DWORD attributes)
{
    // INVALID_FILE_ATTRIBUTES has all bits set, the folder bit too, so it is ruled out first.
    return attributes != INVALID_FILE_ATTRIBUTES && (attributes & FILE_ATTRIBUTE_DIRECTORY) != 0;
}

// Windows says only "path not found" below a file: that is told as POSIX does, ENOTDIR.
Error errnoAt(const fs::path &path, DWORD error)
{
    if (error == ERROR_PATH_NOT_FOUND) {
        // Climbs to the nearest ancestor that exists. For C:\a\f.txt\b\c the parent C:\a\f.txt\b
        // gives no attributes, then C:\a\f.txt does and is a file: ENOTDIR. Had it been a folder,
        // b would simply be missing: ENOENT. The climb ends at the root, and errnoOf then gives
        // ENOENT.
        for (auto above = path.parent_path(); above.has_relative_path(); above = above.parent_path()) {
            const DWORD attributes = ::GetFileAttributesW(above.c_str());
            if (attributes != INVALID_FILE_ATTRIBUTES)
                return isFolder(attributes) ? ENOENT : ENOTDIR;
        }
    }
    return errnoOf(error);
}

// 0 where path is a folder; a volume mounted in one, a reparse point too, is one as well.
Error folderAt(const fs::path &path)
{
    const DWORD attributes = ::GetFileAttributesW(path.c_str());
    if (attributes == INVALID_FILE_ATTRIBUTES)
        return errnoAt(path, ::GetLastError());
    return isFolder(attributes) ? 0 : ENOTDIR;
}

HANDLE handleOf(std::intptr_t handle)
{
    return reinterpret_cast<HANDLE>(handle);
}

std::intptr_t heldHandle(HANDLE handle)
{
    return reinterpret_cast<std::intptr_t>(handle);
}

// Owns a handle opened for a short look and closes it when the scope ends. CreateFileW tells
// failure by INVALID_HANDLE_VALUE, not by null, so that is what valid() compares with.
class Handle {
public:
    explicit Handle(HANDLE handle) : handle_(handle) {}
    ~Handle()
    {
        if (valid())
            ::CloseHandle(handle_);
    }
    // A copy would close the same handle twice. lookAtPath can still return a Handle by value,
    // since the returned object is built in place.
    Handle(const Handle &) = delete;
    Handle &operator=(const Handle &) = delete;

    HANDLE get() const { return handle_; }
    bool valid() const { return handle_ != INVALID_HANDLE_VALUE; }

private:
    HANDLE handle_;
};

// Opened only to be looked at; a folder needs the backup flag.
Handle lookAtPath(const fs::path &path, bool followLink)
{
    // Access 0 asks for the metadata alone, and sharing everything keeps the look from getting in
    // the way of other programs. Without followLink a link is opened itself, not what it points
    // to.
    return Handle(::CreateFileW(path.c_str(), 0, FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE, nullptr,
                                OPEN_EXISTING,
                                FILE_FLAG_BACKUP_SEMANTICS | (followLink ? 0 : FILE_FLAG_OPEN_REPARSE_POINT), nullptr));
}

// Volume serial number and file index together tell whether two handles are of the same file. On
// failure neither identity nor attributes is written.
Error identityOf(HANDLE handle, Identity &identity, DWORD *attributes = nullptr)
{
    BY_HANDLE_FILE_INFORMATION info{};
    if (!::GetFileInformationByHandle(handle, &info))
        return lastErrno();
    // The high half is widened before the shift, as shifting a 32-bit value by 32 is undefined.
    // High 1 and low 2 give 4294967298.
    identity = {info.dwVolumeSerialNumber, (std::uint64_t{info.nFileIndexHigh} << 32) | info.nFileIndexLow};
    if (attributes != nullptr)
        *attributes = info.dwFileAttributes;
    return 0;
}

Error identityAt(const fs::path &path, Identity &identity)
{
    const Handle handle = lookAtPath(path, false);
    // GetLastError is read as an argument, before errnoAt makes calls of its own that could
    // overwrite it.
    return handle.valid() ? identityOf(handle.get(), identity) : errnoAt(path, ::GetLastError());
}

} // namespace

// Follows links, unlike identityAt: a link to a folder is seen as that folder, with the folder's
// identity.
Look look(const fs::path &path)
{
    const Handle handle = lookAtPath(path, true);
    if (!handle.valid())
        return {errnoAt(path, ::GetLastError()), false, {}};
    Look seen;
    DWORD attributes = 0;
    // If this fails, attributes stays 0 and isFolder comes out false beside the error.
    seen.error = identityOf(handle.get(), seen.identity, &attributes);
    seen.isFolder = isFolder(attributes);
    return seen;
}

Error resolve(const fs::path &path, fs::path &resolved)
{
    std::error_code error;
    resolved = fs::canonical(path, error);
    return error ? lastErrno() : 0;
}

Permissions permissionsFrom(const std::vector<fs::path> &)
{
    return 0; // a new file takes its folder's ACL
}

Error File::write(std::string_view bytes, std::size_t &written) const
{
    DWORD done = 0;
    // WriteFile takes a 32-bit count, and a size of 4 GiB would be cast to 0. At most 1 GiB goes
    // out in one call, so the caller has to look at written and go on with the rest.
    const auto size = static_cast<DWORD>(std::min<std::size_t>(bytes.size(), 1U << 30));
    if (!::WriteFile(handleOf(handle_), bytes.data(), size, &done, nullptr))
        return lastErrno();
    written = done;
    return 0;
}

Error File::read(char *into, std::size_t size, std::size_t &got) const
{
    DWORD done = 0;
    // The same 1 GiB limit as in write. At the end of the file ReadFile succeeds with 0 bytes, so
    // got of 0 without an error means there is no more.
    if (!::ReadFile(handleOf(handle_), into, static_cast<DWORD>(std::min<std::size_t>(size, 1U << 30)), &done, nullptr))
        return lastErrno();
    got = done;
    return 0;
}

Error File::identify(Identity &identity) const
{
    return identityOf(handleOf(handle_), identity);
}

Error File::takeAccessOf(const Folder &folder, const std::string &name) const
{
    const DWORD attributes = ::GetFileAttributesW((folder.path_ / pathFromUtf8(name)).c_str());
    if (attributes == INVALID_FILE_ATTRIBUTES)
        return lastErrno();
    // The read-only bit is not among these, so a copy of a read-only file can be written and
    // replaced.
    constexpr DWORD Kept =
        FILE_ATTRIBUTE_HIDDEN | FILE_ATTRIBUTE_SYSTEM | FILE_ATTRIBUTE_ARCHIVE | FILE_ATTRIBUTE_NOT_CONTENT_INDEXED;
    FILE_BASIC_INFO info{}; // times of 0 stay as they are
    // Zero here would mean "leave the attributes alone", and a file created hidden would stay
    // hidden. A source with only the read-only bit, 0x01, therefore gives NORMAL; read-only with
    // archive, 0x21, gives 0x20.
    info.FileAttributes = (attributes & Kept) != 0 ? attributes & Kept : FILE_ATTRIBUTE_NORMAL;
    return ::SetFileInformationByHandle(handleOf(handle_), FileBasicInfo, &info, sizeof info) ? 0 : lastErrno();
}

Error File::flushAndClose()
{
    // The member is marked closed first, so a later release() cannot close this handle a second
    // time, whatever fails below.
    const HANDLE handle = handleOf(std::exchange(handle_, Closed));
    const bool flushed = ::FlushFileBuffers(handle) != 0;
    // Taken before CloseHandle, which may overwrite the last error. The handle is closed even when
    // the flush failed; if both fail, the close's error is the one told.
    const Error error = flushed ? 0 : lastErrno();
    if (!::CloseHandle(handle))
        return lastErrno();
    return error;
}

// May be called again: the second call finds Closed and does nothing.
void File::release() noexcept
{
    if (handle_ != Closed)
        ::CloseHandle(handleOf(handle_));
    handle_ = Closed;
}

// Opens no handle: a Folder here is its path, checked once now and joined with a name at each
// later call. The path is kept even when error is set, so the caller must look at error.
Folder Folder::open(const fs::path &path, Error &error)
{
    Folder folder;
    folder.path_ = path;
    error = folderAt(path);
    return folder;
}

const Folder &Folder::paths()
{
    // No path is set, so a joined name stays as given: an absolute one is used as it is, a
    // relative one is read against the process's current directory.
    static const Folder current;
    return current;
}

Folder Folder::openFolder(const std::string &name, Error &error) const
{
    Folder folder;
    folder.path_ = path_ / pathFromUtf8(name);
    error = folderAt(folder.path_);
    return folder;
}

// Fails with EEXIST if the name is taken, even by a folder. The unnamed flag has no effect here.
Error Folder::makeFolder(const std::string &name, bool) const
{
    const fs::path path = path_ / pathFromUtf8(name);
    return ::CreateDirectoryW(path.c_str(), nullptr) ? 0 : errnoAt(path, ::GetLastError());
}

File Folder::createFile(const std::string &name, Permissions, bool hidden, Error &error) const
{
    // CREATE_NEW fails on a name that exists, so nothing is overwritten. Share mode 0 keeps other
    // programs from opening the file until it is closed. The permissions are not used: with no
    // security descriptor given, the folder's ACL applies.
    const HANDLE handle = ::CreateFileW((path_ / pathFromUtf8(name)).c_str(), GENERIC_WRITE, 0, nullptr, CREATE_NEW,
                                        hidden ? FILE_ATTRIBUTE_HIDDEN : FILE_ATTRIBUTE_NORMAL, nullptr);
    error = handle == INVALID_HANDLE_VALUE ? lastErrno() : 0;
    return File(heldHandle(handle));
}

File Folder::openFile(const std::string &name, Error &error) const
{
    // Others may read meanwhile but not write or delete; a program that already has it open for
    // writing makes this fail with EBUSY. Without the backup flag a folder cannot be opened here.
    const HANDLE handle = ::CreateFileW((path_ / pathFromUtf8(name)).c_str(), GENERIC_READ, FILE_SHARE_READ, nullptr,
                                        OPEN_EXISTING, FILE_FLAG_OPEN_REPARSE_POINT, nullptr);
    error = handle == INVALID_HANDLE_VALUE ? lastErrno() : 0;
    return File(heldHandle(handle));
}

void Folder::setHidden(const std::string &name, bool hidden) const
{
    ::SetFileAttributesW((path_ / pathFromUtf8(name)).c_str(), hidden ? FILE_ATTRIBUTE_HIDDEN : FILE_ATTRIBUTE_NORMAL);
}

// isAFolder is written only on success. Attributes are those of the name itself, so a link is not
// followed.
Error Folder::lookAt(const std::string &name, bool &isAFolder) const
{
    const fs::path path = path_ / pathFromUtf8(name);
    const DWORD attributes = ::GetFileAttributesW(path.c_str());
    if (attributes == INVALID_FILE_ATTRIBUTES)
        return errnoAt(path, ::GetLastError());
    isAFolder = isFolder(attributes);
    return 0;
}

// The caller must say rightly which of the two it is, as neither call removes the other kind. A
// folder has to be empty, or the answer is ENOTEMPTY.
Error Folder::remove(const std::string &name, bool isAFolder) const
{
    const fs::path path = path_ / pathFromUtf8(name);
    return (isAFolder ? ::RemoveDirectoryW(path.c_str()) : ::DeleteFileW(path.c_str())) ? 0 : lastErrno();
}

Error Folder::identify(Identity &identity) const
{
    return identityAt(path_, identity);
}

Error Folder::list(std::vector<std::optional<Identity>> &entries) const
{
    std::error_code error;
    for (const auto &entry : fs::directory_iterator(path_, error)) {
        Identity identity;
        // An entry that cannot be identified is still listed, without an identity, so a folder
        // holding one does not look empty.
        if (identityAt(entry.path(), identity) == 0)
            entries.emplace_back(identity);
        else
            entries.emplace_back(std::nullopt);
    }
    return error ? EIO : 0;
}

Error Folder::flush() const
{
    return 0; // a folder's entries are written through as they are made
}

Error Folder::canReplace(const std::string &name) const
{
    const fs::path path = path_ / pathFromUtf8(name);
    const DWORD attributes = ::GetFileAttributesW(path.c_str());
    if (attributes == INVALID_FILE_ATTRIBUTES)
        return errnoAt(path, ::GetLastError());
    if ((attributes & FILE_ATTRIBUTE_READONLY) != 0)
        return EACCES; // MoveFileExW refuses to replace it
    // What MoveFileExW needs of the file: to be let go by every program that holds it open.
    const Handle handle(::CreateFileW(path.c_str(), DELETE, FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE,
                                      nullptr, OPEN_EXISTING, FILE_FLAG_BACKUP_SEMANTICS | FILE_FLAG_OPEN_REPARSE_POINT,
                                      nullptr));
    // The handle is closed again on return, so the answer holds for this moment only; the rename
    // itself can still fail.
    return handle.valid() ? 0 : lastErrno();
}

void Folder::release() noexcept
{
    // There is no handle to close, since a Folder works by its path.
    handle_ = Closed;
}

// Without MOVEFILE_REPLACE_EXISTING nothing that turned up meanwhile is ever replaced; a folder
// is moved only to a name that is free.
Error moveFolder(const Folder &from, const std::string &name, const Folder &to, const std::string &newName)
{
    // Without MOVEFILE_COPY_ALLOWED a move to another volume may fail, told as EXDEV.
    // WRITE_THROUGH makes the call return only once the move is on the disk.
    return ::MoveFileExW((from.path_ / pathFromUtf8(name)).c_str(), (to.path_ / pathFromUtf8(newName)).c_str(),
                         MOVEFILE_WRITE_THROUGH)
               ? 0
               : lastErrno();
}

// A folder cannot be given MOVEFILE_REPLACE_EXISTING.
Error renameOver(const Folder &from, const std::string &name, const Folder &to, const std::string &newName,
                 bool isFolder)
{
    // So a folder's new name must be free, while a file takes the place of one already there.
    const DWORD flags = isFolder ? MOVEFILE_WRITE_THROUGH : MOVEFILE_REPLACE_EXISTING | MOVEFILE_WRITE_THROUGH;
    return ::MoveFileExW((from.path_ / pathFromUtf8(name)).c_str(), (to.path_ / pathFromUtf8(newName)).c_str(), flags)
               ? 0
               : lastErrno();
}

Error moveFile(const Folder &from, const std::string &name, const Folder &to, const std::string &newName)
{
    // The flags in moveFolder suit a file as well: a taken name is an error, not a replacement.
    return moveFolder(from, name, to, newName);
}

// Nothing is held on Windows, so this is empty and release() has nothing to do.
struct EndsHeld::Held {};

EndsHeld::EndsHeld() = default;
EndsHeld::~EndsHeld() = default;

void EndsHeld::release() {}

bool EndsHeld::pending() const
{
    return false; // a console's Ctrl+C ends the process at once, as it always has
}

} // namespace checker::copysystem
