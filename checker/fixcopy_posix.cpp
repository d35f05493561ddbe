// SPDX-License-Identifier: GPL-3.0-or-later
// The copy's calls to a POSIX system; what they are for is fixcopy.cpp's.
#include "checker/fixcopy_system.h"

#include <algorithm>
#include <cerrno>
#include <csignal>
#include <cstdlib>
#include <iterator>

#include <dirent.h>
#include <fcntl.h>
#include <pthread.h>
#include <sys/stat.h>
#include <unistd.h>

namespace checker::copysystem {

namespace {

namespace fs = std::filesystem;

// Device and inode together name one file on the running system, so two paths or two hard links to
// the same file give equal identities, however they are spelled.
Identity identityOf(const struct stat &status)
{
    return {static_cast<std::uint64_t>(status.st_dev), static_cast<std::uint64_t>(status.st_ino)};
}

Error identityAt(int fd, Identity &identity)
{
    struct stat status {};
    if (::fstat(fd, &status) != 0)
        return errno;
    identity = identityOf(status);
    return 0;
}

int descriptorOf(std::intptr_t handle)
{
    return static_cast<int>(handle);
}

// What a file system answers when it has no rename that refuses to replace, or no hard links.
bool notOffered(int error)
{
    // EEXIST is not among these, so a name that is taken stays an ordinary error and never starts
    // a fallback.
    return error == EINVAL || error == ENOSYS || error == EPERM || error == EOPNOTSUPP;
}

Error failure(int error)
{
    // NotOffered is -1, which no errno uses, so callers can tell it from any real failure.
    return notOffered(error) ? NotOffered : error;
}

constexpr int OpenFolder = O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC;

} // namespace

Look look(const fs::path &path)
{
    struct stat status {};
    // As links are followed, a link whose end is missing gives ENOENT, the same as a free name.
    if (::stat(path.c_str(), &status) != 0)
        return {errno, false, {}};
    return {0, S_ISDIR(status.st_mode), identityOf(status)};
}

Error resolve(const fs::path &path, fs::path &resolved)
{
    // With a null buffer realpath allocates the result itself, hence the free once it is copied.
    char *real = ::realpath(path.c_str(), nullptr);
    if (real == nullptr)
        return errno;
    resolved = real;
    std::free(real);
    return 0;
}

Permissions permissionsFrom(const std::vector<fs::path> &files)
{
    // The mask starts at read and write for everyone and each file can only narrow it: 0644 and
    // 0640 leave 0640. The owner's bits are put back at the end, so a lone 0444 gives 0644.
    // Execute bits are never passed on.
    mode_t mode = 0666;
    for (const auto &file : files) {
        struct stat status {};
        if (::stat(file.c_str(), &status) == 0)
            mode &= status.st_mode;
    }
    return (mode & 0666) | S_IRUSR | S_IWUSR;
}

// One successful call may take fewer bytes than given, so the caller goes on from written. EINTR
// means nothing was transferred yet, which makes repeating the same call right.
Error File::write(std::string_view bytes, std::size_t &written) const
{
    for (;;) {
        const ssize_t done = ::write(descriptorOf(handle_), bytes.data(), bytes.size());
        if (done >= 0) {
            written = static_cast<std::size_t>(done);
            return 0;
        }
        if (errno != EINTR)
            return errno;
    }
}

Error File::read(char *into, std::size_t size, std::size_t &got) const
{
    for (;;) {
        const ssize_t done = ::read(descriptorOf(handle_), into, size);
        if (done >= 0) {
            got = static_cast<std::size_t>(done);
            return 0;
        }
        if (errno != EINTR)
            return errno;
    }
}

Error File::identify(Identity &identity) const
{
    return identityAt(descriptorOf(handle_), identity);
}

Error File::takeAccessOf(const Folder &folder, const std::string &name) const
{
    struct stat status {};
    if (::fstatat(descriptorOf(folder.handle_), name.c_str(), &status, AT_SYMLINK_NOFOLLOW) != 0)
        return errno;
    const int fd = descriptorOf(handle_);
    // The owner is given only by root; the group by a member of it. Either may be refused.
    if (::fchown(fd, status.st_uid, status.st_gid) != 0 && ::fchown(fd, static_cast<uid_t>(-1), status.st_gid) != 0) {
        // The file keeps this user's group.
    }
    // The mode comes after the owner because a change of owner can clear the set-user-ID and
    // set-group-ID bits. The mask drops the file type: 0100640 becomes 0640.
    return ::fchmod(fd, status.st_mode & 07777) == 0 ? 0 : errno;
}

Error File::flushAndClose()
{
    // The handle is given up before anything can fail, so the destructor can't close the same
    // number again, which might by then belong to another file.
    const int fd = descriptorOf(std::exchange(handle_, Closed));
    const bool synced = ::fsync(fd) == 0;
    // Kept now because close may overwrite errno; it is used only when fsync failed.
    const int error = errno;
    if (::close(fd) != 0)
        return errno;
    return synced ? 0 : error;
}

void File::release() noexcept
{
    if (handle_ != Closed)
        ::close(descriptorOf(handle_));
    handle_ = Closed;
}

Folder Folder::open(const fs::path &path, Error &error)
{
    Folder folder;
    // A failed open returns -1, the value of Closed, so the folder returned with an error owns
    // nothing.
    folder.handle_ = ::open(path.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    error = folder.handle_ == Closed ? errno : 0;
    return folder;
}

const Folder &Folder::paths()
{
    static const Folder current = [] {
        Folder folder;
        // AT_FDCWD makes the *at calls take relative names from the working folder. It is negative
        // but not Closed, and release leaves it alone.
        folder.handle_ = AT_FDCWD;
        return folder;
    }();
    return current;
}

Folder Folder::openFolder(const std::string &name, Error &error) const
{
    Folder folder;
    folder.handle_ = ::openat(descriptorOf(handle_), name.c_str(), OpenFolder);
    error = folder.handle_ == Closed ? errno : 0;
    return folder;
}

Error Folder::makeFolder(const std::string &name, bool ownerOnly) const
{
    return ::mkdirat(descriptorOf(handle_), name.c_str(), ownerOnly ? 0700 : 0777) == 0 ? 0 : errno;
}

// O_EXCL makes the check and the creation one step: a taken name, even a dangling link, gives
// EEXIST. The process's umask may narrow the permissions further.
File Folder::createFile(const std::string &name, Permissions permissions, bool, Error &error) const
{
    const int fd = ::openat(descriptorOf(handle_), name.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC,
                            static_cast<mode_t>(permissions));
    error = fd < 0 ? errno : 0;
    return File(fd < 0 ? File::Closed : fd);
}

File Folder::openFile(const std::string &name, Error &error) const
{
    const int fd = ::openat(descriptorOf(handle_), name.c_str(), O_RDONLY | O_NOFOLLOW | O_CLOEXEC);
    error = fd < 0 ? errno : 0;
    return File(fd < 0 ? File::Closed : fd);
}

void Folder::setHidden(const std::string &, bool) const {}

Error Folder::lookAt(const std::string &name, bool &isFolder) const
{
    struct stat status {};
    // A link to a folder is reported as no folder, so it is removed as a name and what it leads to
    // is left alone.
    if (::fstatat(descriptorOf(handle_), name.c_str(), &status, AT_SYMLINK_NOFOLLOW) != 0)
        return errno;
    isFolder = S_ISDIR(status.st_mode);
    return 0;
}

Error Folder::remove(const std::string &name, bool isFolder) const
{
    // AT_REMOVEDIR takes only an empty folder, so what is inside must be removed first.
    return ::unlinkat(descriptorOf(handle_), name.c_str(), isFolder ? AT_REMOVEDIR : 0) == 0 ? 0 : errno;
}

Error Folder::identify(Identity &identity) const
{
    return identityAt(descriptorOf(handle_), identity);
}

Error Folder::list(std::vector<std::optional<Identity>> &entries) const
{
    // closedir also closes the descriptor given to fdopendir, so it gets a duplicate and handle_
    // stays open.
    const int fd = ::dup(descriptorOf(handle_));
    DIR *dir = fd < 0 ? nullptr : ::fdopendir(fd);
    if (dir == nullptr) {
        const int error = errno;
        if (fd >= 0)
            ::close(fd);
        return error;
    }
    // The copy shares its position with the folder's own descriptor.
    ::rewinddir(dir);
    while (const dirent *entry = ::readdir(dir)) {
        const std::string_view name = entry->d_name;
        if (name == "." || name == "..")
            continue;
        struct stat status {};
        // An entry that can't be looked at is still added, without an identity, so the number of
        // entries still shows that the folder is not empty.
        if (::fstatat(descriptorOf(handle_), entry->d_name, &status, AT_SYMLINK_NOFOLLOW) == 0)
            entries.emplace_back(identityOf(status));
        else
            entries.emplace_back(std::nullopt);
    }
    ::closedir(dir);
    return 0;
}

Error Folder::flush() const
{
    // Flushing a file secures its contents; its name is an entry of the folder and needs this
    // flush of its own.
    return ::fsync(descriptorOf(handle_)) == 0 ? 0 : errno;
}

Error Folder::canReplace(const std::string &) const
{
    return 0; // the folder's own permissions decide, and the staging was made in it
}

void Folder::release() noexcept
{
    // The test is for a real descriptor, not for Closed, since the folder from paths() holds the
    // negative AT_FDCWD.
    if (handle_ >= 0)
        ::close(descriptorOf(handle_));
    handle_ = Closed;
}

Error moveFolder(const Folder &from, const std::string &name, const Folder &to, const std::string &newName)
{
    // The kernel checks the new name and renames in one step, so nothing can take the name in
    // between; a taken one gives EEXIST.
    if (::renameat2(descriptorOf(from.handle_), name.c_str(), descriptorOf(to.handle_), newName.c_str(),
                    RENAME_NOREPLACE) == 0)
        return 0;
    return failure(errno);
}

Error renameOver(const Folder &from, const std::string &name, const Folder &to, const std::string &newName, bool)
{
    return ::renameat(descriptorOf(from.handle_), name.c_str(), descriptorOf(to.handle_), newName.c_str()) == 0 ? 0
                                                                                                                : errno;
}

// A hard link fails on a taken name too.
Error moveFile(const Folder &from, const std::string &name, const Folder &to, const std::string &newName)
{
    // Success and ordinary errors both end here; only NotOffered goes on to the hard link.
    if (const Error error = moveFolder(from, name, to, newName); error != NotOffered)
        return error;
    if (::linkat(descriptorOf(from.handle_), name.c_str(), descriptorOf(to.handle_), newName.c_str(), 0) != 0)
        return failure(errno);
    // The new name exists before the old one goes, so the file is never without a name.
    from.remove(name, false);
    return 0;
}

// No handler runs inside a copy, so nothing needs to be safe in one.
struct EndsHeld::Held {
    static constexpr int Signals[] = {SIGINT, SIGTERM, SIGHUP};
    sigset_t held{};
    sigset_t before{};
    bool released = false;
};

// The mask belongs to the calling thread, so release, or the destructor, must run on the thread
// that made this object.
EndsHeld::EndsHeld() : held_(std::make_unique<Held>())
{
    ::sigemptyset(&held_->held);
    for (const int signal : Held::Signals)
        ::sigaddset(&held_->held, signal);
    ::pthread_sigmask(SIG_BLOCK, &held_->held, &held_->before);
}

EndsHeld::~EndsHeld()
{
    release();
}

void EndsHeld::release()
{
    // The mask is restored once only, so the destructor after an early release doesn't undo a
    // later change to it. A signal that waited is delivered as it is unblocked.
    if (!held_->released)
        ::pthread_sigmask(SIG_SETMASK, &held_->before, nullptr);
    held_->released = true;
}

bool EndsHeld::pending() const
{
    sigset_t pending;
    if (::sigpending(&pending) != 0)
        return false;
    return std::any_of(std::begin(Held::Signals), std::end(Held::Signals), [this, &pending](int signal) {
        // A signal the caller had blocked already is not counted, as release would not let it
        // through: with SIGHUP blocked before, a waiting SIGHUP gives false and a waiting SIGINT
        // true.
        return ::sigismember(&pending, signal) == 1 && ::sigismember(&held_->before, signal) != 1;
    });
}

} // namespace checker::copysystem
