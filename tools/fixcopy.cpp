#include "fixcopy.h"

#include "utf8text.h"

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <optional>
#include <random>
#include <string_view>
#include <vector>

#include <dirent.h>
#include <fcntl.h>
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

// What the copy made on its way, taken away again unless the copy is finished.
class MadeSoFar {
public:
    MadeSoFar() = default;
    ~MadeSoFar()
    {
        if (finished_)
            return;
        for (const auto &name : files_)
            ::unlinkat(stage_, name.c_str(), 0);
        if (!stageName_.empty())
            ::unlinkat(parent_, stageName_.c_str(), AT_REMOVEDIR);
        for (auto folder = folders_.rbegin(); folder != folders_.rend(); ++folder)
            ::rmdir(folder->c_str());
    }
    MadeSoFar(const MadeSoFar &) = delete;
    MadeSoFar &operator=(const MadeSoFar &) = delete;

    void folder(fs::path path) { folders_.push_back(std::move(path)); }
    void stage(int parent, std::string name)
    {
        parent_ = parent;
        stageName_ = std::move(name);
    }
    void stageOpened(int stage) { stage_ = stage; }
    void file(std::string name) { files_.push_back(std::move(name)); }
    void finish() { finished_ = true; }

private:
    std::vector<fs::path> folders_;
    int parent_ = -1;
    std::string stageName_;
    int stage_ = -1;
    std::vector<std::string> files_;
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

// Writes all of bytes; gives 0 or the errno.
int writeAll(int fd, std::string_view bytes)
{
    while (!bytes.empty()) {
        const ssize_t written = ::write(fd, bytes.data(), bytes.size());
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

} // namespace

CopyOutcome writeFolder(const std::vector<FolderFile> &files, const Origin &origin, const fs::path &outDir,
                        Target rule)
{
    const auto shown = [&outDir](const std::string &name) { return (outDir / name).string(); };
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

    // Declared before what was made, which goes first at a failure, while they are still open.
    Descriptor parentFd;
    Descriptor stageFd;
    MadeSoFar made;
    // The folders on the way first: a path such as SRC/new/.. names the test's folder only once
    // SRC/new exists, and only the made path can be resolved.
    const fs::path wanted = fs::absolute(outDir);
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

    // From here on everything is relative to the parent folder's descriptor, checked by identity.
    parentFd.reset(::open(parent.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC));
    if (!parentFd.valid())
        return CopyOutcome::refused(Refusal::CannotCreate, parent.string(), errno);
    Identity target;
    if (existed) {
        if (::fstatat(parentFd.get(), name.c_str(), &status, AT_SYMLINK_NOFOLLOW) != 0)
            return CopyOutcome::refused(Refusal::CannotCreate, outDir.string(), errno);
        if (!S_ISDIR(status.st_mode))
            return CopyOutcome::refused(Refusal::NotAFolder);
        target = identityOf(status);
        if (source && target == *source)
            return CopyOutcome::refused(Refusal::IsSourceFolder);
        if (!isEmptyFolder(parentFd.get(), name))
            return CopyOutcome::refused(Refusal::NotEmpty);
    }

    std::string stage;
    for (int attempt = 0;; ++attempt) {
        stage = stageName();
        if (::mkdirat(parentFd.get(), stage.c_str(), 0777) == 0)
            break;
        if (errno != EEXIST || attempt == 100)
            return CopyOutcome::refused(Refusal::CannotCreate, outDir.string(), errno);
    }
    made.stage(parentFd.get(), stage);
    stageFd.reset(::openat(parentFd.get(), stage.c_str(), O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC));
    if (!stageFd.valid() || ::fstat(stageFd.get(), &status) != 0)
        return CopyOutcome::refused(Refusal::CannotCreate, outDir.string(), errno);
    made.stageOpened(stageFd.get());
    if ((source && identityOf(status) == *source) || (existed && identityOf(status) == target))
        return CopyOutcome::refused(Refusal::IsSourceFolder);

    for (const auto &file : files) {
        Descriptor out(::openat(stageFd.get(), file.name.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC,
                                0666));
        if (!out.valid())
            return CopyOutcome::refused(Refusal::CannotWrite, shown(file.name), errno);
        made.file(file.name);
        if (::fstat(out.get(), &status) != 0)
            return CopyOutcome::refused(Refusal::CannotWrite, shown(file.name), errno);
        if (std::find(sourceFiles.begin(), sourceFiles.end(), identityOf(status)) != sourceFiles.end())
            return CopyOutcome::refused(Refusal::HoldsSourceFile, shown(file.name));
        if (const int error = writeAll(out.get(), file.bytes); error != 0)
            return CopyOutcome::refused(Refusal::CannotWrite, shown(file.name), error);
        if (::fsync(out.get()) != 0 || out.close() != 0)
            return CopyOutcome::refused(Refusal::CannotWrite, shown(file.name), errno);
    }
    if (holdsAnyOf(stageFd.get(), sourceFiles))
        return CopyOutcome::refused(Refusal::HoldsSourceFile, outDir.string());
    if (::fsync(stageFd.get()) != 0)
        return CopyOutcome::refused(Refusal::CannotWrite, outDir.string(), errno);

    // rename(2) puts a folder in place of nothing or of an empty folder only, never of one with
    // files in it: the test's folder cannot be replaced, even if a path changed meanwhile.
    if (existed) {
        if (::fstatat(parentFd.get(), name.c_str(), &status, AT_SYMLINK_NOFOLLOW) != 0)
            return CopyOutcome::refused(Refusal::CannotFinish, outDir.string(), errno);
        if (identityOf(status) != target) // another folder was put there meanwhile
            return CopyOutcome::refused(Refusal::CannotFinish, outDir.string(), EEXIST);
        if (::renameat(parentFd.get(), stage.c_str(), parentFd.get(), name.c_str()) != 0)
            return CopyOutcome::refused(Refusal::CannotFinish, outDir.string(), errno);
    } else {
        int renamed = ::renameat2(parentFd.get(), stage.c_str(), parentFd.get(), name.c_str(), RENAME_NOREPLACE);
        if (renamed != 0 && errno == EINVAL) // a filesystem without the flag
            renamed = ::renameat(parentFd.get(), stage.c_str(), parentFd.get(), name.c_str());
        if (renamed != 0)
            return CopyOutcome::refused(Refusal::CannotFinish, outDir.string(), errno);
    }
    made.finish();
    // The copy is whole and in place; the folder entry reaches the disk with the next sync.
    ::fsync(parentFd.get());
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

CopyOutcome writeNewFile(std::string_view bytes, const fs::path &outFile)
{
    Descriptor parentFd;
    MadeSoFar made;
    const fs::path wanted = fs::absolute(outFile);
    fs::path failedAt;
    if (const int error = makeFoldersTo(wanted.parent_path(), made, failedAt); error != 0)
        return CopyOutcome::refused(Refusal::CannotCreate, failedAt.string(), error);
    struct stat status {};
    if (::lstat(wanted.c_str(), &status) == 0)
        return CopyOutcome::refused(Refusal::Exists);
    if (errno != ENOENT)
        return CopyOutcome::refused(Refusal::CannotCreate, outFile.string(), errno);
    const fs::path parent = realPath(wanted.parent_path());
    const std::string name = wanted.filename().string();
    if (parent.empty())
        return CopyOutcome::refused(Refusal::CannotCreate, outFile.string(), errno);
    if (name.empty() || name == "." || name == "..")
        return CopyOutcome::refused(Refusal::CannotCreate, outFile.string(), ENOENT);

    parentFd.reset(::open(parent.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC));
    if (!parentFd.valid())
        return CopyOutcome::refused(Refusal::CannotCreate, parent.string(), errno);
    made.stageOpened(parentFd.get());
    std::string stage;
    Descriptor out;
    for (int attempt = 0;; ++attempt) {
        stage = stageName();
        out.reset(::openat(parentFd.get(), stage.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0666));
        if (out.valid())
            break;
        if (errno != EEXIST || attempt == 100)
            return CopyOutcome::refused(Refusal::CannotCreate, outFile.string(), errno);
    }
    made.file(stage);
    if (const int error = writeAll(out.get(), bytes); error != 0)
        return CopyOutcome::refused(Refusal::CannotWrite, outFile.string(), error);
    if (::fsync(out.get()) != 0 || out.close() != 0)
        return CopyOutcome::refused(Refusal::CannotWrite, outFile.string(), errno);

    // Never in place of a file that turned up meanwhile: a link fails on a taken name too.
    if (::renameat2(parentFd.get(), stage.c_str(), parentFd.get(), name.c_str(), RENAME_NOREPLACE) != 0) {
        if (errno != EINVAL)
            return CopyOutcome::refused(Refusal::CannotFinish, outFile.string(), errno);
        if (::linkat(parentFd.get(), stage.c_str(), parentFd.get(), name.c_str(), 0) != 0)
            return CopyOutcome::refused(Refusal::CannotFinish, outFile.string(), errno);
        // the hidden name goes with the cleanup below
    } else {
        made.finish();
    }
    ::fsync(parentFd.get());
    return {Refusal::None, {}, 0, parent / name};
}

} // namespace checker
