// SPDX-License-Identifier: GPL-3.0-or-later
#include "fixcopy.h"

#include "locate.h"
#include "utf8text.h"

#include <algorithm>
#include <cerrno>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <optional>
#include <random>
#include <string_view>
#include <vector>

#include <dirent.h>
#include <fcntl.h>
#include <pthread.h>
#include <sys/stat.h>
#include <unistd.h>

namespace checker {

namespace {

using Refusal = CopyOutcome::Refusal;
namespace fs = std::filesystem;

struct Identity {
    dev_t device = 0;
    ino_t inode = 0;
    friend bool operator==(const Identity &, const Identity &) = default;
};

Identity identityOf(const struct stat &status)
{
    return {status.st_dev, status.st_ino};
}

class Descriptor {
public:
    explicit Descriptor(int fd = -1) : fd_(fd) {}
    ~Descriptor()
    {
        if (fd_ >= 0)
            ::close(fd_);
    }
    Descriptor(const Descriptor &) = delete;
    Descriptor &operator=(const Descriptor &) = delete;

    void reset(int fd)
    {
        if (fd_ >= 0)
            ::close(fd_);
        fd_ = fd;
    }
    int get() const { return fd_; }
    bool valid() const { return fd_ >= 0; }
    // Closes now, for a written file whose close may still report a lost write.
    int close()
    {
        const int result = ::close(fd_);
        fd_ = -1;
        return result;
    }

private:
    int fd_;
};

// SIGINT, SIGTERM and SIGHUP wait while a write is under way: the writing looks between its
// pieces whether one came, and if so stops and takes away what it made; the signal is then
// delivered as the mask comes back, with the action it had (a plain process ends by it). No
// handler runs inside a write, so nothing needs to be safe in one.
class SignalsHeld {
public:
    SignalsHeld()
    {
        ::sigemptyset(&held_);
        for (const int signal : Held)
            ::sigaddset(&held_, signal);
        ::pthread_sigmask(SIG_BLOCK, &held_, &before_);
    }
    ~SignalsHeld() { release(); }
    SignalsHeld(const SignalsHeld &) = delete;
    SignalsHeld &operator=(const SignalsHeld &) = delete;

    // Once the copy is in place: a signal from now on finds it whole.
    void release()
    {
        if (!released_)
            ::pthread_sigmask(SIG_SETMASK, &before_, nullptr);
        released_ = true;
    }

    // A signal the caller had not held itself is waiting.
    bool arrived() const
    {
        sigset_t pending;
        if (::sigpending(&pending) != 0)
            return false;
        return std::any_of(std::begin(Held), std::end(Held), [&](int signal) {
            return ::sigismember(&pending, signal) == 1 && ::sigismember(&before_, signal) != 1;
        });
    }

private:
    static constexpr int Held[] = {SIGINT, SIGTERM, SIGHUP};
    sigset_t held_{};
    sigset_t before_{};
    bool released_ = false;
};

// The errno a write gives back when a held signal stopped it.
constexpr int StoppedBySignal = EINTR;

CopyOutcome failed(Refusal refusal, std::string path, int systemError)
{
    if (systemError == StoppedBySignal)
        return CopyOutcome::refused(Refusal::Interrupted);
    return CopyOutcome::refused(refusal, std::move(path), systemError);
}

// What the copy made on its way, taken away again, last made first, unless the copy is finished.
// Each entry is a name in a folder still open (or an absolute path, at AT_FDCWD).
class MadeSoFar {
public:
    MadeSoFar() = default;
    ~MadeSoFar()
    {
        if (finished_)
            return;
        for (auto entry = made_.rbegin(); entry != made_.rend(); ++entry)
            ::unlinkat(entry->folder, entry->name.c_str(), entry->isFolder ? AT_REMOVEDIR : 0);
    }
    MadeSoFar(const MadeSoFar &) = delete;
    MadeSoFar &operator=(const MadeSoFar &) = delete;

    void folder(const fs::path &path) { made_.push_back({AT_FDCWD, path.string(), true}); }
    void folder(int in, std::string name) { made_.push_back({in, std::move(name), true}); }
    void file(int in, std::string name) { made_.push_back({in, std::move(name), false}); }
    void finish() { finished_ = true; }

private:
    struct Entry {
        int folder;
        std::string name;
        bool isFolder;
    };
    std::vector<Entry> made_;
    bool finished_ = false;
};

// The folders on the way to the target that do not exist yet; gives the errno of a failure.
int makeFoldersTo(const fs::path &folder, MadeSoFar &made, fs::path &failedAt)
{
    fs::path prefix;
    for (const auto &part : folder) {
        prefix /= part;
        if (::mkdir(prefix.c_str(), 0777) == 0) {
            made.folder(prefix);
        } else if (errno != EEXIST) {
            failedAt = prefix;
            return errno;
        }
    }
    return 0;
}

std::string realPath(const fs::path &path)
{
    char *real = ::realpath(path.c_str(), nullptr);
    if (real == nullptr)
        return {};
    std::string resolved(real);
    std::free(real);
    return resolved;
}

bool allUtf8(const fs::path &path)
{
    for (const auto &part : path) {
        if (!isValidUtf8(part.string()))
            return false;
    }
    return true;
}

bool isEmptyFolder(int parent, const std::string &name)
{
    const int fd = ::openat(parent, name.c_str(), O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC);
    if (fd < 0)
        return false;
    DIR *dir = ::fdopendir(fd);
    if (dir == nullptr) {
        ::close(fd);
        return false;
    }
    bool empty = true;
    while (const dirent *entry = ::readdir(dir)) {
        const std::string_view entryName = entry->d_name;
        if (entryName != "." && entryName != "..") {
            empty = false;
            break;
        }
    }
    ::closedir(dir);
    return empty;
}

// Whether any entry of the folder is one of the test's own files, hard-linked in.
bool holdsAnyOf(int folder, const std::vector<Identity> &files)
{
    const int fd = ::dup(folder);
    DIR *dir = fd < 0 ? nullptr : ::fdopendir(fd);
    if (dir == nullptr) {
        if (fd >= 0)
            ::close(fd);
        return true; // cannot tell: not taken as safe
    }
    ::rewinddir(dir);
    bool holds = false;
    while (const dirent *entry = ::readdir(dir)) {
        struct stat status {};
        if (::fstatat(folder, entry->d_name, &status, AT_SYMLINK_NOFOLLOW) == 0 &&
            std::find(files.begin(), files.end(), identityOf(status)) != files.end())
            holds = true;
    }
    ::closedir(dir);
    return holds;
}

std::string stageName()
{
    std::random_device random;
    char name[32];
    std::snprintf(name, sizeof name, ".kvartol-check-%08x", static_cast<unsigned>(random()));
    return name;
}

// Writes all of bytes, a piece at a time so that a signal is heard soon; gives 0 or the errno.
int writeAll(int fd, std::string_view bytes, const SignalsHeld &held)
{
    constexpr std::size_t Piece = std::size_t{1} << 20;
    while (!bytes.empty()) {
        if (held.arrived())
            return StoppedBySignal;
        const ssize_t written = ::write(fd, bytes.data(), std::min(bytes.size(), Piece));
        if (written < 0) {
            if (errno == EINTR)
                continue;
            return errno;
        }
        if (written == 0)
            return ENOSPC;
        bytes.remove_prefix(static_cast<std::size_t>(written));
    }
    return 0;
}

// The permissions the files written get: read and write where every file they come from has
// them (the user who writes keeps both); rw-rw-rw- before the umask where they come from none.
mode_t permissionsFrom(const std::vector<fs::path> &files)
{
    mode_t mode = 0666;
    for (const auto &file : files) {
        struct stat status {};
        if (::stat(file.c_str(), &status) == 0)
            mode &= status.st_mode;
    }
    return (mode & 0666) | S_IRUSR | S_IWUSR;
}

// What a file system answers when it has no rename that refuses to replace, or no hard links.
bool notOffered(int error)
{
    return error == EINVAL || error == ENOSYS || error == EPERM || error == EOPNOTSUPP;
}

// Gives 0 or the errno.
int copyAll(int in, int out, const SignalsHeld &held)
{
    std::string buffer(std::size_t{1} << 20, '\0');
    for (;;) {
        const ssize_t got = ::read(in, buffer.data(), buffer.size());
        if (got < 0 && errno == EINTR)
            continue;
        if (got < 0)
            return errno;
        if (got == 0)
            return 0;
        if (const int error = writeAll(out, std::string_view(buffer.data(), static_cast<std::size_t>(got)), held))
            return error;
    }
}

// Moves the written file from at name, never in place of anything there: a rename that refuses
// to replace; where there is none, a hard link, which fails on a taken name too; where there are
// no links either (FAT), the bytes once more into a file that only this call can have made.
// Gives 0 or the errno; on failure nothing is at name.
int placeFile(int fromFolder, const std::string &from, int toFolder, const std::string &name, mode_t mode,
              const SignalsHeld &held)
{
    if (::renameat2(fromFolder, from.c_str(), toFolder, name.c_str(), RENAME_NOREPLACE) == 0)
        return 0;
    if (!notOffered(errno))
        return errno;
    if (::linkat(fromFolder, from.c_str(), toFolder, name.c_str(), 0) == 0) {
        ::unlinkat(fromFolder, from.c_str(), 0);
        return 0;
    }
    if (!notOffered(errno))
        return errno;
    const Descriptor in(::openat(fromFolder, from.c_str(), O_RDONLY | O_NOFOLLOW | O_CLOEXEC));
    if (!in.valid())
        return errno;
    Descriptor out(::openat(toFolder, name.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, mode));
    if (!out.valid())
        return errno;
    int error = copyAll(in.get(), out.get(), held);
    if (error == 0 && (::fsync(out.get()) != 0 || out.close() != 0))
        error = errno;
    if (error != 0) {
        ::unlinkat(toFolder, name.c_str(), 0);
        return error;
    }
    ::unlinkat(fromFolder, from.c_str(), 0);
    return 0;
}

} // namespace

CopyOutcome writeFolder(const std::vector<FolderFile> &files, const Origin &origin, const fs::path &outDir,
                        Target rule)
{
    // First, so that it goes last: a signal comes through only once what was made is gone.
    SignalsHeld held;
    const auto shown = [&outDir](const std::string &name) { return (withoutTrailingSlash(outDir) / name).string(); };
    if (const auto *twice = sameNameTwice(files))
        return CopyOutcome::refused(Refusal::SameNameTwice, twice->name);
    struct stat status {};
    std::optional<Identity> source;
    if (!origin.folder.empty()) {
        if (::stat(origin.folder.c_str(), &status) != 0)
            return CopyOutcome::refused(Refusal::CannotCreate, outDir.string(), errno);
        source = identityOf(status);
    }
    std::vector<Identity> sourceFiles;
    for (const auto &file : origin.files) {
        if (::stat(file.c_str(), &status) == 0)
            sourceFiles.push_back(identityOf(status));
    }
    const mode_t mode = permissionsFrom(origin.files);

    // Declared before what was made, which goes first at a failure, while they are still open.
    Descriptor parentFd;
    Descriptor targetFd;
    Descriptor stageFd;
    MadeSoFar made;
    // The folders on the way first: a path such as SRC/new/.. names the test's folder only once
    // SRC/new exists, and only the made path can be resolved.
    const fs::path wanted = withoutTrailingSlash(fs::absolute(outDir));
    fs::path failedAt;
    if (const int error = makeFoldersTo(wanted.parent_path(), made, failedAt); error != 0)
        return CopyOutcome::refused(Refusal::CannotCreate, failedAt.string(), error);

    bool existed = false;
    fs::path parent;
    std::string name;
    if (::stat(wanted.c_str(), &status) == 0) {
        if (source && identityOf(status) == *source)
            return CopyOutcome::refused(Refusal::IsSourceFolder);
        if (rule == Target::New)
            return CopyOutcome::refused(Refusal::Exists);
        if (!S_ISDIR(status.st_mode))
            return CopyOutcome::refused(Refusal::NotAFolder);
        const fs::path resolved = realPath(wanted);
        if (resolved.empty())
            return CopyOutcome::refused(Refusal::CannotCreate, outDir.string(), errno);
        if (resolved == resolved.root_path())
            return CopyOutcome::refused(Refusal::NotEmpty);
        existed = true;
        parent = resolved.parent_path();
        name = resolved.filename().string();
    } else if (errno == ENOENT) {
        parent = realPath(wanted.parent_path());
        name = wanted.filename().string();
        if (parent.empty())
            return CopyOutcome::refused(Refusal::CannotCreate, outDir.string(), errno);
        if (name.empty() || name == "." || name == "..")
            return CopyOutcome::refused(Refusal::CannotCreate, outDir.string(), ENOENT);
    } else {
        return CopyOutcome::refused(Refusal::CannotCreate, outDir.string(), errno);
    }
    if (!allUtf8(parent / name))
        return CopyOutcome::refused(Refusal::NameNotUtf8);

    // From here on everything is relative to open folders, checked by identity.
    parentFd.reset(::open(parent.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC));
    if (!parentFd.valid())
        return CopyOutcome::refused(Refusal::CannotCreate, parent.string(), errno);
    Identity target;
    if (existed) {
        // An existing folder is filled, not replaced: its mode, owner, group and ACLs stay.
        targetFd.reset(::openat(parentFd.get(), name.c_str(), O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC));
        if (!targetFd.valid() || ::fstat(targetFd.get(), &status) != 0)
            return errno == ENOTDIR || errno == ELOOP ? CopyOutcome::refused(Refusal::NotAFolder)
                                                      : CopyOutcome::refused(Refusal::CannotCreate, outDir.string(), errno);
        target = identityOf(status);
        if (source && target == *source)
            return CopyOutcome::refused(Refusal::IsSourceFolder);
        if (!isEmptyFolder(targetFd.get(), "."))
            return CopyOutcome::refused(Refusal::NotEmpty);
    }

    // The files are written in a hidden folder: inside the folder to fill (the same disk, even
    // where it is a mount point) or beside the new one.
    const int stageIn = existed ? targetFd.get() : parentFd.get();
    std::string stage;
    for (int attempt = 0;; ++attempt) {
        stage = stageName();
        if (::mkdirat(stageIn, stage.c_str(), existed ? 0700 : 0777) == 0)
            break;
        if (errno != EEXIST || attempt == 100)
            return CopyOutcome::refused(Refusal::CannotCreate, outDir.string(), errno);
    }
    made.folder(stageIn, stage);
    stageFd.reset(::openat(stageIn, stage.c_str(), O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC));
    if (!stageFd.valid() || ::fstat(stageFd.get(), &status) != 0)
        return CopyOutcome::refused(Refusal::CannotCreate, outDir.string(), errno);
    if ((source && identityOf(status) == *source) || (existed && identityOf(status) == target))
        return CopyOutcome::refused(Refusal::IsSourceFolder);

    for (const auto &file : files) {
        Descriptor out(::openat(stageFd.get(), file.name.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC,
                                mode));
        if (!out.valid())
            return CopyOutcome::refused(Refusal::CannotWrite, shown(file.name), errno);
        made.file(stageFd.get(), file.name);
        if (::fstat(out.get(), &status) != 0)
            return CopyOutcome::refused(Refusal::CannotWrite, shown(file.name), errno);
        if (std::find(sourceFiles.begin(), sourceFiles.end(), identityOf(status)) != sourceFiles.end())
            return CopyOutcome::refused(Refusal::HoldsSourceFile, shown(file.name));
        if (const int error = writeAll(out.get(), file.bytes, held); error != 0)
            return failed(Refusal::CannotWrite, shown(file.name), error);
        if (::fsync(out.get()) != 0 || out.close() != 0)
            return CopyOutcome::refused(Refusal::CannotWrite, shown(file.name), errno);
    }
    if (holdsAnyOf(stageFd.get(), sourceFiles))
        return CopyOutcome::refused(Refusal::HoldsSourceFile, outDir.string());
    if (::fsync(stageFd.get()) != 0)
        return CopyOutcome::refused(Refusal::CannotWrite, outDir.string(), errno);
    if (held.arrived())
        return CopyOutcome::refused(Refusal::Interrupted);

    if (!existed) {
        // Whole, at once, and only where nothing is.
        if (::renameat2(parentFd.get(), stage.c_str(), parentFd.get(), name.c_str(), RENAME_NOREPLACE) == 0) {
            made.finish();
            held.release();
            // The folder entry reaches the disk with the next sync.
            ::fsync(parentFd.get());
            return {Refusal::None, {}, 0, parent / name};
        }
        if (!notOffered(errno))
            return CopyOutcome::refused(Refusal::CannotFinish, outDir.string(), errno);
        // No such rename here: the folder is made now, where nothing is, and filled.
        if (::mkdirat(parentFd.get(), name.c_str(), 0777) != 0)
            return CopyOutcome::refused(Refusal::CannotFinish, outDir.string(), errno);
        made.folder(parentFd.get(), name);
        targetFd.reset(::openat(parentFd.get(), name.c_str(), O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC));
        if (!targetFd.valid())
            return CopyOutcome::refused(Refusal::CannotFinish, outDir.string(), errno);
    }
    for (const auto &file : files) {
        if (held.arrived())
            return CopyOutcome::refused(Refusal::Interrupted);
        if (const int error = placeFile(stageFd.get(), file.name, targetFd.get(), file.name, mode, held); error != 0)
            return failed(Refusal::CannotFinish, shown(file.name), error);
        made.file(targetFd.get(), file.name);
    }
    if (::unlinkat(stageIn, stage.c_str(), AT_REMOVEDIR) != 0)
        return CopyOutcome::refused(Refusal::CannotFinish, outDir.string(), errno);
    made.finish();
    held.release();
    ::fsync(targetFd.get());
    return {Refusal::None, {}, 0, parent / name};
}

CopyOutcome writeFixedCopy(const FixPlan &plan, const fs::path &sourceFolder, const fs::path &outDir)
{
    std::vector<FolderFile> files;
    Origin origin{sourceFolder, {}};
    for (const auto &file : plan.files) {
        files.push_back({file.name, file.bytes});
        origin.files.push_back(sourceFolder / file.sourceName);
    }
    return writeFolder(files, origin, outDir, Target::NewOrEmptyFolder);
}

CopyOutcome writeNewFile(const std::function<void(Sink &)> &write, const fs::path &outFile, const Origin &origin)
{
    SignalsHeld held;
    if (!outFile.has_filename())
        return CopyOutcome::refused(Refusal::NamesAFolder);
    const mode_t mode = permissionsFrom(origin.files);
    Descriptor parentFd;
    MadeSoFar made;
    const fs::path wanted = fs::absolute(outFile);
    fs::path failedAt;
    if (const int error = makeFoldersTo(wanted.parent_path(), made, failedAt); error != 0)
        return CopyOutcome::refused(Refusal::CannotCreate, failedAt.string(), error);
    const fs::path parent = realPath(wanted.parent_path());
    const std::string name = wanted.filename().string();
    if (parent.empty())
        return CopyOutcome::refused(Refusal::CannotCreate, outFile.string(), errno);
    if (name.empty() || name == "." || name == "..")
        return CopyOutcome::refused(Refusal::CannotCreate, outFile.string(), ENOENT);

    parentFd.reset(::open(parent.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC));
    if (!parentFd.valid())
        return CopyOutcome::refused(Refusal::CannotCreate, parent.string(), errno);
    struct stat status {};
    // Told before "exists": the file there may be the test's own, in another case.
    if (!origin.folder.empty() && opensWithTest(name)) {
        struct stat folder {};
        if (::fstat(parentFd.get(), &status) == 0 && ::stat(origin.folder.c_str(), &folder) == 0 &&
            identityOf(status) == identityOf(folder))
            return CopyOutcome::refused(Refusal::ChangesTest, name);
    }
    if (::fstatat(parentFd.get(), name.c_str(), &status, AT_SYMLINK_NOFOLLOW) == 0)
        return CopyOutcome::refused(S_ISDIR(status.st_mode) ? Refusal::IsAFolder : Refusal::Exists);
    if (errno != ENOENT)
        return CopyOutcome::refused(Refusal::CannotCreate, outFile.string(), errno);
    std::string stage;
    Descriptor out;
    for (int attempt = 0;; ++attempt) {
        stage = stageName();
        out.reset(::openat(parentFd.get(), stage.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, mode));
        if (out.valid())
            break;
        if (errno != EEXIST || attempt == 100)
            return CopyOutcome::refused(Refusal::CannotCreate, outFile.string(), errno);
    }
    made.file(parentFd.get(), stage);
    BufferedSink sink([&](std::string_view bytes) { return writeAll(out.get(), bytes, held); });
    try {
        write(sink);
        sink.flush();
    } catch (const BufferedSink::Stopped &) {
        return failed(Refusal::CannotWrite, outFile.string(), sink.error());
    }
    if (::fsync(out.get()) != 0 || out.close() != 0)
        return CopyOutcome::refused(Refusal::CannotWrite, outFile.string(), errno);
    if (held.arrived())
        return CopyOutcome::refused(Refusal::Interrupted);
    if (const int error = placeFile(parentFd.get(), stage, parentFd.get(), name, mode, held); error != 0)
        return failed(Refusal::CannotFinish, outFile.string(), error);
    made.finish();
    held.release();
    ::fsync(parentFd.get());
    return {Refusal::None, {}, 0, parent / name};
}

} // namespace checker
