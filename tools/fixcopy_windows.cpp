// SPDX-License-Identifier: GPL-3.0-or-later
// The fixed copy on Windows: the POSIX build has fixcopy.cpp in its place, with the same steps.
#include "fixcopy.h"

#include "locate.h"
#include "utf8path.h"

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <optional>
#include <random>
#include <string_view>
#include <vector>

#ifndef NOMINMAX
#define NOMINMAX
#endif
#ifndef WIN32_LEAN_AND_MEAN
#define WIN32_LEAN_AND_MEAN
#endif
#include <windows.h>

namespace checker {

namespace {

using Refusal = CopyOutcome::Refusal;
namespace fs = std::filesystem;

// The reasons are told by errno names on every platform.
int errnoOf(DWORD error)
{
    // Some Windows codes share one errno: a full disk comes as ERROR_DISK_FULL or
    // ERROR_HANDLE_DISK_FULL, and both give ENOSPC. A code not listed becomes EIO, so the result
    // is never 0 and callers can keep 0 for success.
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
        return EIO;
    }
}

// Reads the thread's last error, which a later Windows call may replace, so it belongs right after
// the call that failed.
int lastErrno()
{
    return errnoOf(::GetLastError());
}

// Owns one Windows handle and closes it when destroyed; a copy would close the same handle twice.
// The empty state is INVALID_HANDLE_VALUE, which is also what CreateFileW returns on failure, so a
// failed open can be wrapped as it is and then tested with valid().
class Handle {
public:
    explicit Handle(HANDLE handle = INVALID_HANDLE_VALUE) : handle_(handle) {}
    ~Handle()
    {
        if (valid())
            ::CloseHandle(handle_);
    }
    Handle(const Handle &) = delete;
    Handle &operator=(const Handle &) = delete;

    // Closes the old handle before taking the new one, so one object can serve a retry loop, as in
    // writeNewFile.
    void reset(HANDLE handle)
    {
        if (valid())
            ::CloseHandle(handle_);
        handle_ = handle;
    }
    HANDLE get() const { return handle_; }
    bool valid() const { return handle_ != INVALID_HANDLE_VALUE; }
    // Closes now, for a written file whose close may still report a lost write.
    bool close()
    {
        const bool closed = ::CloseHandle(handle_) != 0;
        // Emptied whatever CloseHandle said, or the destructor would close the same handle again.
        handle_ = INVALID_HANDLE_VALUE;
        return closed;
    }

private:
    HANDLE handle_;
};

// A file or folder as the volume knows it, whatever path leads there.
struct Identity {
    // A file index is unique only within its volume, so the serial number is compared along with
    // both halves of the index.
    DWORD volume = 0;
    DWORD indexHigh = 0;
    DWORD indexLow = 0;
    friend bool operator==(const Identity &, const Identity &) = default;
};

// Asks the open handle, not the path, so two hard links to one file give equal identities. A
// failed query gives nullopt, never an identity of zeros that could equal another.
std::optional<Identity> identityOf(HANDLE handle)
{
    BY_HANDLE_FILE_INFORMATION info{};
    if (!::GetFileInformationByHandle(handle, &info))
        return std::nullopt;
    return Identity{info.dwVolumeSerialNumber, info.nFileIndexHigh, info.nFileIndexLow};
}

// Opened only to be looked at; a folder needs the backup flag, a link is not followed.
Handle lookAt(const fs::path &path)
{
    // Access 0 asks for neither reading nor writing, and all three share flags are given, so
    // looking does not get in the way of others who use the file.
    return Handle(::CreateFileW(path.c_str(), 0, FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE, nullptr,
                                OPEN_EXISTING, FILE_FLAG_BACKUP_SEMANTICS | FILE_FLAG_OPEN_REPARSE_POINT, nullptr));
}

std::optional<Identity> identityAt(const fs::path &path)
{
    // The handle lives only for this call, so it is closed before the caller goes on to move or
    // remove anything.
    const Handle handle = lookAt(path);
    return handle.valid() ? identityOf(handle.get()) : std::nullopt;
}

// What the copy made on its way, taken away again unless the copy is finished.
class MadeSoFar {
public:
    MadeSoFar() = default;
    // The order matters, since RemoveDirectoryW takes only empty folders: files first, then the
    // stage, then the made folders from the deepest up, a\b before a. Failures are ignored: a file
    // already moved out of the stage is simply not found at its old path, and a folder that
    // something else was put into stays.
    ~MadeSoFar()
    {
        if (finished_)
            return;
        for (const auto &file : files_)
            ::DeleteFileW(file.c_str());
        if (!stage_.empty())
            ::RemoveDirectoryW(stage_.c_str());
        for (auto folder = folders_.rbegin(); folder != folders_.rend(); ++folder)
            ::RemoveDirectoryW(folder->c_str());
    }
    MadeSoFar(const MadeSoFar &) = delete;
    MadeSoFar &operator=(const MadeSoFar &) = delete;

    // Record a path only once it has been created here. The destructor deletes whatever is listed,
    // so a path that was there before must not get in.
    void folder(fs::path path) { folders_.push_back(std::move(path)); }
    void stage(fs::path path) { stage_ = std::move(path); }
    void file(fs::path path) { files_.push_back(std::move(path)); }
    void finish() { finished_ = true; }

private:
    std::vector<fs::path> folders_;
    fs::path stage_;
    std::vector<fs::path> files_;
    bool finished_ = false;
};

bool isFolder(DWORD attributes)
{
    // INVALID_FILE_ATTRIBUTES has every bit set, so without the first test a failed query would
    // pass for a folder.
    return attributes != INVALID_FILE_ATTRIBUTES && (attributes & FILE_ATTRIBUTE_DIRECTORY) != 0;
}

// The folders on the way to the target that do not exist yet; gives the errno of a failure.
// Windows says only "path not found" below a file: that is told as POSIX does, ENOTDIR for
// the name right below it, which may be the target itself.
int makeFoldersTo(const fs::path &target, MadeSoFar &made, fs::path &failedAt)
{
    // The prefix grows by one part a turn. For C:\a\b\out it becomes C:, C:\, C:\a and C:\a\b: the
    // first two are skipped, the others are created if need be, and out is left to the caller. The
    // target must be absolute.
    fs::path prefix;
    bool belowAFile = false;
    for (const auto &part : target.parent_path()) {
        prefix /= part;
        // The flag was set by the part before this one. With a file C:\a.txt and the target
        // C:\a.txt\b\out, it is set at C:\a.txt and told here for C:\a.txt\b.
        if (belowAFile) {
            failedAt = prefix;
            return ENOTDIR;
        }
        if (!prefix.has_relative_path())
            continue; // the drive or share itself
        if (::CreateDirectoryW(prefix.c_str(), nullptr)) {
            // Only a folder created by this call is recorded; one that existed is never removed
            // again.
            made.folder(prefix);
        } else if (::GetLastError() == ERROR_ALREADY_EXISTS) {
            belowAFile = !isFolder(::GetFileAttributesW(prefix.c_str()));
        } else {
            failedAt = prefix;
            return lastErrno();
        }
    }
    // The file was the last parent, as in C:\a.txt\out, so the name right below it is the target.
    // Callers compare failedAt with their absolute path and then show the path as it was given.
    if (belowAFile) {
        failedAt = target;
        return ENOTDIR;
    }
    return 0;
}

bool isEmptyFolder(const fs::path &folder)
{
    // The error_code form does not throw when the folder cannot be opened; such a folder counts as
    // not empty, and the copy is refused.
    std::error_code error;
    fs::directory_iterator entries(folder, error);
    return !error && entries == fs::directory_iterator();
}

// Whether any entry of the folder is one of the test's own files, hard-linked in.
bool holdsAnyOf(const fs::path &folder, const std::vector<Identity> &files)
{
    std::error_code error;
    for (const auto &entry : fs::directory_iterator(folder, error)) {
        const auto identity = identityAt(entry.path());
        if (!identity || std::find(files.begin(), files.end(), *identity) != files.end())
            return true; // what cannot be told is not taken as safe
    }
    // A folder that cannot be opened for listing also counts as holding one.
    return static_cast<bool>(error);
}

std::wstring stageName()
{
    std::random_device random;
    wchar_t name[32];
    // Fifteen characters, eight hex digits and the NUL take 24 of the 32 places. A random name may
    // still be taken, so both callers try again with another.
    std::swprintf(name, sizeof name / sizeof name[0], L".kvartol-check-%08x", static_cast<unsigned>(random()));
    return name;
}

// Writes all of bytes; gives 0 or the errno.
int writeAll(HANDLE file, std::string_view bytes)
{
    while (!bytes.empty()) {
        // WriteFile takes a 32-bit length, so a longer text goes in pieces of at most 1 GiB: 2.5
        // GiB takes at least three calls. Only what was really written is dropped from the front,
        // so a short write goes on where it stopped.
        const auto chunk = static_cast<DWORD>(std::min<std::size_t>(bytes.size(), 1U << 30));
        DWORD written = 0;
        if (!::WriteFile(file, bytes.data(), chunk, &written, nullptr))
            return lastErrno();
        // Success with nothing written would keep the loop turning for ever, so it is told as a
        // full disk.
        if (written == 0)
            return ENOSPC;
        bytes.remove_prefix(written);
    }
    return 0;
}

} // namespace

CopyOutcome writeFolder(const std::vector<FolderFile> &files, const Origin &origin, const fs::path &outDir,
                        Target rule)
{
    // Messages name the file in the output folder as the caller gave it, not in the hidden stage,
    // which is removed on a refusal.
    const auto shown = [&outDir](const std::string &name) { return utf8Of(outDir / pathFromUtf8(name)); };
    // Tested before anything is created, so this refusal leaves nothing to undo.
    if (const auto *twice = sameNameTwice(files))
        return CopyOutcome::refused(Refusal::SameNameTwice, twice->name);
    std::optional<Identity> source;
    // An empty origin folder means there is no source to compare with. One that is named but
    // cannot be identified refuses the copy, since the test for the source folder below could not
    // be made.
    if (!origin.folder.empty()) {
        source = identityAt(origin.folder);
        if (!source)
            return CopyOutcome::refused(Refusal::CannotCreate, utf8Of(outDir), lastErrno());
    }
    std::vector<Identity> sourceFiles;
    for (const auto &file : origin.files) {
        if (const auto identity = identityAt(file))
            sourceFiles.push_back(*identity);
    }

    MadeSoFar made;
    // With a trailing slash, filename() would be empty and parent_path() would be the target
    // itself; both are used below.
    const fs::path wanted = withoutTrailingSlash(fs::absolute(outDir));
    fs::path failedAt;
    if (const int error = makeFoldersTo(wanted, made, failedAt); error != 0)
        return CopyOutcome::refused(Refusal::CannotCreate, utf8Of(failedAt == wanted ? outDir : failedAt), error);

    // Stays empty when the folder is still to be made. Later it decides between filling an
    // existing folder and renaming the stage into place.
    std::optional<Identity> target;
    fs::path resolved;
    const DWORD attributes = ::GetFileAttributesW(wanted.c_str());
    if (attributes != INVALID_FILE_ATTRIBUTES) {
        // source is tested first because two empty optionals compare equal. This comes before the
        // other refusals, so the test's own folder is told as such and not merely as existing or
        // not empty.
        if (source && identityAt(wanted) == source)
            return CopyOutcome::refused(Refusal::IsSourceFolder);
        if (rule == Target::New)
            return CopyOutcome::refused(Refusal::Exists);
        if (!isFolder(attributes))
            return CopyOutcome::refused(Refusal::NotAFolder);
        std::error_code error;
        resolved = fs::canonical(wanted, error);
        target = identityAt(wanted);
        if (error || !target)
            return CopyOutcome::refused(Refusal::CannotCreate, utf8Of(outDir), lastErrno());
        // The root of a drive or share has no relative path and is refused even when empty.
        if (!resolved.has_relative_path() || !isEmptyFolder(resolved))
            return CopyOutcome::refused(Refusal::NotEmpty);
    } else if (const DWORD error = ::GetLastError(); error == ERROR_FILE_NOT_FOUND) {
        std::error_code canonicalError;
        // canonical() needs a path that exists, so only the parent is resolved and the new name is
        // added to it.
        resolved = fs::canonical(wanted.parent_path(), canonicalError) / wanted.filename();
        const auto name = wanted.filename();
        if (canonicalError)
            return CopyOutcome::refused(Refusal::CannotCreate, utf8Of(outDir), lastErrno());
        // None of these names a new folder that the stage could be renamed to.
        if (name.empty() || name == "." || name == "..")
            return CopyOutcome::refused(Refusal::CannotCreate, utf8Of(outDir), ENOENT);
    } else {
        // With any other error it is not known whether the name is free, so nothing is written.
        return CopyOutcome::refused(Refusal::CannotCreate, utf8Of(outDir), errnoOf(error));
    }

    // An existing folder is filled, not replaced: its ACL stays. Its files are written hidden
    // inside it first (the same volume, even where it is a mounted one).
    const fs::path stageIn = target ? resolved : resolved.parent_path();
    fs::path stage;
    // Only a taken name is worth another try; any other error ends the loop at once. attempt runs
    // from 0 to 100, so at most 101 names are tried.
    for (int attempt = 0;; ++attempt) {
        stage = stageIn / stageName();
        if (::CreateDirectoryW(stage.c_str(), nullptr))
            break;
        if (::GetLastError() != ERROR_ALREADY_EXISTS || attempt == 100)
            return CopyOutcome::refused(Refusal::CannotCreate, utf8Of(outDir), lastErrno());
    }
    made.stage(stage);
    // Hidden the Windows way too, as the dot hides it elsewhere.
    ::SetFileAttributesW(stage.c_str(), FILE_ATTRIBUTE_HIDDEN);
    const auto staged = identityAt(stage);
    if (!staged)
        return CopyOutcome::refused(Refusal::CannotCreate, utf8Of(outDir), lastErrno());
    // A folder just created has an identity of its own. If it equals the source's or the target's,
    // the comparisons here prove nothing and the copy is refused.
    if ((source && *staged == *source) || (target && *staged == *target))
        return CopyOutcome::refused(Refusal::IsSourceFolder);

    for (const auto &file : files) {
        const fs::path path = stage / pathFromUtf8(file.name);
        // CREATE_NEW fails on a name that exists, so no existing file is opened for writing, and
        // share mode 0 keeps others out until it is closed.
        Handle out(::CreateFileW(path.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_NEW, FILE_ATTRIBUTE_NORMAL, nullptr));
        if (!out.valid())
            return CopyOutcome::refused(Refusal::CannotWrite, shown(file.name), lastErrno());
        made.file(path);
        const auto identity = identityOf(out.get());
        if (!identity)
            return CopyOutcome::refused(Refusal::CannotWrite, shown(file.name), lastErrno());
        // Compared before the first byte is written.
        if (std::find(sourceFiles.begin(), sourceFiles.end(), *identity) != sourceFiles.end())
            return CopyOutcome::refused(Refusal::HoldsSourceFile, shown(file.name));
        if (const int error = writeAll(out.get(), file.bytes); error != 0)
            return CopyOutcome::refused(Refusal::CannotWrite, shown(file.name), error);
        // Closed by hand because the destructor drops the result of CloseHandle, and a lost write
        // has to be reported before any file is moved to its final place.
        if (!::FlushFileBuffers(out.get()) || !out.close())
            return CopyOutcome::refused(Refusal::CannotWrite, shown(file.name), lastErrno());
    }
    if (holdsAnyOf(stage, sourceFiles))
        return CopyOutcome::refused(Refusal::HoldsSourceFile, utf8Of(outDir));
    ::SetFileAttributesW(stage.c_str(), FILE_ATTRIBUTE_NORMAL);

    if (target) {
        // Without MOVEFILE_REPLACE_EXISTING a file that turned up meanwhile is never replaced.
        for (const auto &file : files) {
            const auto name = pathFromUtf8(file.name);
            if (!::MoveFileExW((stage / name).c_str(), (resolved / name).c_str(), MOVEFILE_WRITE_THROUGH))
                return CopyOutcome::refused(Refusal::CannotFinish, shown(file.name), lastErrno());
            // Recorded only after the move. If the second of three files fails, the first is
            // deleted from the target, the other two from the stage, and then the stage itself
            // goes.
            made.file(resolved / name);
        }
        // All files have been moved out, so the stage is empty and can be removed.
        if (!::RemoveDirectoryW(stage.c_str()))
            return CopyOutcome::refused(Refusal::CannotFinish, utf8Of(outDir), lastErrno());
    } else if (!::MoveFileExW(stage.c_str(), resolved.c_str(), MOVEFILE_WRITE_THROUGH)) {
        // Windows moves a folder only to a name that is free.
        return CopyOutcome::refused(Refusal::CannotFinish, utf8Of(outDir), lastErrno());
    }
    // Must come last: until here each return undoes what was made.
    made.finish();
    return {Refusal::None, {}, 0, resolved};
}

CopyOutcome writeFixedCopy(const FixPlan &plan, const fs::path &sourceFolder, const fs::path &outDir)
{
    std::vector<FolderFile> files;
    Origin origin{sourceFolder, {}};
    for (const auto &file : plan.files) {
        files.push_back({file.name, file.bytes});
        origin.files.push_back(sourceFolder / pathFromUtf8(file.sourceName));
    }
    // This rule accepts an existing empty folder, which Target::New would refuse.
    return writeFolder(files, origin, outDir, Target::NewOrEmptyFolder);
}

// Takes the same steps as writeFolder for a single file: makes the parents, refuses a taken name,
// writes a hidden file beside the target and renames it. The write callback runs only after the
// name has been accepted.
CopyOutcome writeNewFile(const std::function<void(Sink &)> &write, const fs::path &outFile, const Origin &origin)
{
    if (!outFile.has_filename())
        return CopyOutcome::refused(Refusal::NamesAFolder);
    // Declared before out and so destroyed after it. The stage is opened without sharing, and
    // DeleteFileW would fail while out still held it.
    MadeSoFar made;
    const fs::path wanted = fs::absolute(outFile);
    fs::path failedAt;
    if (const int error = makeFoldersTo(wanted, made, failedAt); error != 0)
        return CopyOutcome::refused(Refusal::CannotCreate, utf8Of(failedAt == wanted ? outFile : failedAt), error);
    std::error_code canonicalError;
    const fs::path resolved = fs::canonical(wanted.parent_path(), canonicalError) / wanted.filename();
    if (canonicalError)
        return CopyOutcome::refused(Refusal::CannotCreate, utf8Of(outFile), lastErrno());
    // Told before "exists": the file there may be the test's own, in another case.
    if (const auto name = utf8Of(wanted.filename()); !origin.folder.empty() && opensWithTest(name)) {
        const auto folder = identityAt(origin.folder);
        if (folder && identityAt(resolved.parent_path()) == folder)
            return CopyOutcome::refused(Refusal::ChangesTest, name);
    }
    if (const DWORD attributes = ::GetFileAttributesW(wanted.c_str()); attributes != INVALID_FILE_ATTRIBUTES)
        return CopyOutcome::refused(isFolder(attributes) ? Refusal::IsAFolder : Refusal::Exists);
    if (const DWORD error = ::GetLastError(); error != ERROR_FILE_NOT_FOUND)
        return CopyOutcome::refused(Refusal::CannotCreate, utf8Of(outFile), errnoOf(error));

    fs::path stage;
    Handle out;
    for (int attempt = 0;; ++attempt) {
        stage = resolved.parent_path() / stageName();
        out.reset(::CreateFileW(stage.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_NEW, FILE_ATTRIBUTE_HIDDEN, nullptr));
        if (out.valid())
            break;
        // CreateFileW reports a taken name as ERROR_FILE_EXISTS, where CreateDirectoryW in
        // writeFolder gives ERROR_ALREADY_EXISTS.
        if (::GetLastError() != ERROR_FILE_EXISTS || attempt == 100)
            return CopyOutcome::refused(Refusal::CannotCreate, utf8Of(outFile), lastErrno());
    }
    made.file(stage);
    BufferedSink sink([&](std::string_view bytes) { return writeAll(out.get(), bytes); });
    try {
        write(sink);
        // Inside the try, since the last buffered bytes are written here and that can fail too. An
        // exception other than Stopped passes on to the caller, and made removes the stage on the
        // way.
        sink.flush();
    } catch (const BufferedSink::Stopped &) {
        return CopyOutcome::refused(Refusal::CannotWrite, utf8Of(outFile), sink.error());
    }
    // The file must be closed before the move, which its unshared handle would block.
    if (!::FlushFileBuffers(out.get()) || !out.close())
        return CopyOutcome::refused(Refusal::CannotWrite, utf8Of(outFile), lastErrno());
    ::SetFileAttributesW(stage.c_str(), FILE_ATTRIBUTE_NORMAL);
    // Without MOVEFILE_REPLACE_EXISTING a file that turned up meanwhile is never replaced.
    if (!::MoveFileExW(stage.c_str(), resolved.c_str(), MOVEFILE_WRITE_THROUGH))
        return CopyOutcome::refused(Refusal::CannotFinish, utf8Of(outFile), lastErrno());
    made.finish();
    return {Refusal::None, {}, 0, resolved};
}

} // namespace checker
