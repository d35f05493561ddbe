// SPDX-License-Identifier: GPL-3.0-or-later
#include "checker/fixcopy.h"

#include "checker/copysteps.h"
#include "checker/fixcopy_system.h"
#include "checker/locate.h"
#include "checker/utf8path.h"
#include "checker/utf8text.h"

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <optional>
#include <random>
#include <string_view>
#include <vector>

namespace checker {

namespace {

using Refusal = CopyOutcome::Refusal;
namespace fs = std::filesystem;
namespace sys = copysystem;
using sys::Error;
using sys::Identity;

using copysteps::StoppedBySignal;
using copysteps::writeAll;

// Writes files into a new or empty folder, or one new file, without replacing what is already
// there. writeFolder and writeNewFile both hold back ending signals, make the missing parent
// folders, write under a hidden name, flush, and only then put the result at its final name.
// MadeSoFar lists what was made on the way and removes it at an early return, until finish() is
// called. Identities of open folders and files, rather than their paths, are compared to keep the
// test's own folder and files from being written to.
CopyOutcome failed(Refusal refusal, std::string path, Error systemError)
{
    if (systemError == StoppedBySignal)
        return CopyOutcome::refused(Refusal::Interrupted);
    return CopyOutcome::refused(refusal, std::move(path), systemError);
}

// What the copy made on its way, taken away again, last made first, unless the copy is finished.
// Each entry is a name in a folder still open.
class MadeSoFar {
public:
    MadeSoFar() = default;
    ~MadeSoFar()
    {
        if (finished_)
            return;
        // Files are listed after the folder that holds them, so going backwards empties a folder
        // before its own removal. Results are ignored: a staged file already moved on has nothing
        // left at its old name.
        for (auto entry = made_.rbegin(); entry != made_.rend(); ++entry)
            entry->in->remove(entry->name, entry->isFolder);
    }
    // A copy would remove the same entries a second time, or remove them although the other was
    // finished.
    MadeSoFar(const MadeSoFar &) = delete;
    MadeSoFar &operator=(const MadeSoFar &) = delete;

    // To be called only after the folder was really made; listing one that was there before would
    // have a later failure remove it.
    void folder(const sys::Folder &in, std::string name) { made_.push_back({&in, std::move(name), true}); }
    void file(const sys::Folder &in, std::string name) { made_.push_back({&in, std::move(name), false}); }
    void finish() { finished_ = true; }

private:
    struct Entry {
        const sys::Folder *in;
        std::string name;
        bool isFolder;
    };
    std::vector<Entry> made_;
    bool finished_ = false;
};

// The folders on the way to target that do not exist yet, not target itself; gives the errno
// of a failure.
Error makeFoldersTo(const fs::path &target, MadeSoFar &made, fs::path &failedAt)
{
    fs::path prefix;
    // For /a/b/c the prefixes are /, /a and /a/b; the first has no relative part and is skipped.
    for (const auto &part : target.parent_path()) {
        prefix /= part;
        if (!prefix.has_relative_path())
            continue; // the root, the drive or the share itself
        const std::string name = utf8Of(prefix);
        // Making is tried without looking first. EEXIST counts as already there and is not listed
        // in made, so a failure later leaves that folder alone.
        if (const Error error = sys::Folder::paths().makeFolder(name, false); error == 0) {
            made.folder(sys::Folder::paths(), name);
        } else if (error != EEXIST) {
            failedAt = prefix;
            return error;
        }
    }
    return 0;
}

bool allUtf8(const fs::path &path)
{
    return std::all_of(path.begin(), path.end(), [](const fs::path &part) { return isValidUtf8(utf8Of(part)); });
}

// A folder that cannot be listed counts as not empty, so the caller refuses it.
bool isEmptyFolder(const sys::Folder &folder)
{
    std::vector<std::optional<Identity>> entries;
    return folder.list(entries) == 0 && entries.empty();
}

bool isOneOf(const Identity &identity, const std::vector<Identity> &files)
{
    return std::find(files.begin(), files.end(), identity) != files.end();
}

// Whether any entry of the folder is one of the test's own files, hard-linked in; what cannot
// be told is not taken as safe.
bool holdsAnyOf(const sys::Folder &folder, const std::vector<Identity> &files)
{
    std::vector<std::optional<Identity>> entries;
    if (folder.list(entries) != 0)
        return true;
    return std::any_of(entries.begin(), entries.end(),
                       [&files](const auto &entry) { return !entry || isOneOf(*entry, files); });
}

bool isPlainName(const std::string &name)
{
    // A path such as /a/.. ends in a name that stands for an existing folder, not for a new entry
    // in its parent.
    return !name.empty() && name != "." && name != "..";
}

// Makes something by make under a new hidden name, tried again where one is taken; gives 0 or
// the errno.
template <typename Make>
Error underHiddenName(std::string &name, Make make)
{
    std::random_device random;
    for (int attempt = 0;; ++attempt) {
        // The 15 characters of the prefix, 8 hexadecimal digits and the closing zero take 24 of
        // the 32 bytes.
        char hidden[32];
        std::snprintf(hidden, sizeof hidden, ".kvartol-check-%08x", static_cast<unsigned>(random()));
        name = hidden;
        // Only EEXIST leads to another try, and attempts run from 0 to 100, so the 101st is given
        // back as the error. On success name holds the name that was made.
        if (const Error error = make(name); error != EEXIST || attempt == 100)
            return error;
    }
}

Error copyAll(const sys::File &in, const sys::File &out, const sys::EndsHeld &held)
{
    std::string buffer(std::size_t{1} << 20, '\0');
    for (;;) {
        std::size_t got = 0;
        if (const Error error = in.read(buffer.data(), buffer.size(), got); error != 0)
            return error;
        // A read may fill only part of the buffer, so got bytes are written and not the whole of
        // it; no bytes and no error is the end of the file.
        if (got == 0)
            return 0;
        if (const Error error = writeAll(out, std::string_view(buffer.data(), got), held); error != 0)
            return error;
    }
}

// Moves the written file from at name, never in place of anything there; where the file system
// can neither rename nor link so (FAT), the bytes once more into a file that only this call can
// have made. Gives 0 or the errno; on failure nothing is at name.
Error placeFile(const sys::Folder &fromFolder, const std::string &from, const sys::Folder &toFolder,
                const std::string &name, sys::Permissions permissions, const sys::EndsHeld &held)
{
    // Only NotOffered leads on to the copying below; success and real failures, such as a name
    // already taken, are the final answer.
    if (const Error error = sys::moveFile(fromFolder, from, toFolder, name); error != sys::NotOffered)
        return error;
    Error error = 0;
    const sys::File in = fromFolder.openFile(from, error);
    if (error != 0)
        return error;
    sys::File out = toFolder.createFile(name, permissions, false, error);
    if (error != 0)
        return error;
    error = copyAll(in, out, held);
    if (error == 0)
        error = out.flushAndClose();
    if (error != 0) {
        // The caller lists the file in its MadeSoFar only after success, so a half-written one has
        // to be removed here.
        toFolder.remove(name, false);
        return error;
    }
    // The staged file goes only after flushAndClose has succeeded, so until then a full copy of
    // the bytes still exists.
    fromFolder.remove(from, false);
    return 0;
}

} // namespace

Error copysteps::writeAll(const sys::File &file, std::string_view bytes, const sys::EndsHeld &held)
{
    // Bytes go out at most 1 MiB at a time so that a held signal is noticed between pieces: 5 MiB
    // means at least five looks at pending().
    constexpr std::size_t Piece = std::size_t{1} << 20;
    while (!bytes.empty()) {
        if (held.pending())
            return StoppedBySignal;
        std::size_t written = 0;
        if (const Error error = file.write(bytes.substr(0, Piece), written); error != 0)
            return error;
        // No progress without an error would repeat this loop forever, so it is reported as a full
        // disk.
        if (written == 0)
            return ENOSPC;
        bytes.remove_prefix(written);
    }
    return 0;
}

// There are two endings. A new folder is the staged one renamed, so it appears whole; a folder
// that existed, or a file system without such a rename, gets the files moved in one by one, and a
// failure midway takes back those already placed.
CopyOutcome writeFolder(const std::vector<FolderFile> &files, const Origin &origin, const fs::path &outDir, Target rule)
{
    // First, so that it goes last: an end comes through only once what was made is gone.
    sys::EndsHeld held;
    // Messages name the file where the user asked for it, not in the hidden folder where it is
    // being written.
    const auto shown = [&outDir](const std::string &name) {
        return utf8Of(withoutTrailingSlash(outDir) / pathFromUtf8(name));
    };
    if (const auto *twice = sameNameTwice(files))
        return CopyOutcome::refused(Refusal::SameNameTwice, twice->name);
    std::optional<Identity> source;
    // An empty origin folder means there is no source to compare with. One that is given but
    // cannot be looked at refuses the copy, since the comparisons below would be impossible.
    if (!origin.folder.empty()) {
        const auto folder = sys::look(origin.folder);
        if (folder.error != 0)
            return CopyOutcome::refused(Refusal::CannotCreate, utf8Of(outDir), folder.error);
        source = folder.identity;
    }
    std::vector<Identity> sourceFiles;
    for (const auto &file : origin.files) {
        if (const auto there = sys::look(file); there.error == 0)
            sourceFiles.push_back(there.identity);
    }
    const sys::Permissions permissions = sys::permissionsFrom(origin.files);

    // Declared before what was made, which goes first at a failure, while they are still open.
    sys::Folder parentFolder;
    sys::Folder targetFolder;
    sys::Folder stageFolder;
    MadeSoFar made;
    // The folders on the way first: a path such as SRC/new/.. names the test's folder only once
    // SRC/new exists, and only the made path can be resolved.
    const fs::path wanted = withoutTrailingSlash(fs::absolute(outDir));
    fs::path failedAt;
    if (const Error error = makeFoldersTo(wanted, made, failedAt); error != 0)
        return CopyOutcome::refused(Refusal::CannotCreate, utf8Of(failedAt), error);

    bool existed = false;
    fs::path parent;
    std::string name;
    // The source folder is asked about before the target rule, so naming the test's own folder
    // gives that reason and not merely that it exists.
    if (const auto there = sys::look(wanted); there.error == 0) {
        if (source && there.identity == *source)
            return CopyOutcome::refused(Refusal::IsSourceFolder);
        if (rule == Target::New)
            return CopyOutcome::refused(Refusal::Exists);
        if (!there.isFolder)
            return CopyOutcome::refused(Refusal::NotAFolder);
        fs::path resolved;
        // The given path may end in .. or be a link; parent and name are taken from the resolved
        // path, so that the folder can be opened by name from its real parent.
        if (const Error error = sys::resolve(wanted, resolved); error != 0)
            return CopyOutcome::refused(Refusal::CannotCreate, utf8Of(outDir), error);
        if (!resolved.has_relative_path())
            return CopyOutcome::refused(Refusal::NotEmpty);
        existed = true;
        parent = resolved.parent_path();
        name = utf8Of(resolved.filename());
    } else if (there.error == ENOENT) {
        // The target does not exist and cannot be resolved itself, so its parent is resolved and
        // the last name is put after it.
        if (const Error error = sys::resolve(wanted.parent_path(), parent); error != 0)
            return CopyOutcome::refused(Refusal::CannotCreate, utf8Of(outDir), error);
        name = utf8Of(wanted.filename());
        if (!isPlainName(name))
            return CopyOutcome::refused(Refusal::CannotCreate, utf8Of(outDir), ENOENT);
    } else {
        return CopyOutcome::refused(Refusal::CannotCreate, utf8Of(outDir), there.error);
    }
    if (!allUtf8(parent / pathFromUtf8(name)))
        return CopyOutcome::refused(Refusal::NameNotUtf8);

    // From here on everything is relative to open folders, checked by identity.
    Error error = 0;
    parentFolder = sys::Folder::open(parent, error);
    if (error != 0)
        return CopyOutcome::refused(Refusal::CannotCreate, utf8Of(parent), error);
    Identity target;
    if (existed) {
        // An existing folder is filled, not replaced: its mode, owner, group and ACLs stay.
        targetFolder = parentFolder.openFolder(name, error);
        if (error == 0)
            error = targetFolder.identify(target);
        if (error != 0)
            return error == ENOTDIR || error == ELOOP
                       ? CopyOutcome::refused(Refusal::NotAFolder)
                       : CopyOutcome::refused(Refusal::CannotCreate, utf8Of(outDir), error);
        // Asked again on the open folder, because the name may have come to lead elsewhere since
        // it was looked at by path.
        if (source && target == *source)
            return CopyOutcome::refused(Refusal::IsSourceFolder);
        // This has to come before staging: the hidden folder is made inside the target and would
        // itself count as an entry.
        if (!isEmptyFolder(targetFolder))
            return CopyOutcome::refused(Refusal::NotEmpty);
    }

    // The files are written in a hidden folder: inside the folder to fill (the same disk, even
    // where it is a mount point) or beside the new one.
    const sys::Folder &stageIn = existed ? targetFolder : parentFolder;
    std::string stage;
    if (error = underHiddenName(stage, [&](const std::string &hidden) { return stageIn.makeFolder(hidden, existed); });
        error != 0)
        return CopyOutcome::refused(Refusal::CannotCreate, utf8Of(outDir), error);
    made.folder(stageIn, stage);
    stageIn.setHidden(stage, true);
    Identity staged;
    stageFolder = stageIn.openFolder(stage, error);
    if (error == 0)
        error = stageFolder.identify(staged);
    if (error != 0)
        return CopyOutcome::refused(Refusal::CannotCreate, utf8Of(outDir), error);
    if ((source && staged == *source) || (existed && staged == target))
        return CopyOutcome::refused(Refusal::IsSourceFolder);

    for (const auto &file : files) {
        sys::File out = stageFolder.createFile(file.name, permissions, false, error);
        if (error != 0)
            return CopyOutcome::refused(Refusal::CannotWrite, shown(file.name), error);
        // Listed as soon as it exists, so that each return below removes it.
        made.file(stageFolder, file.name);
        Identity written;
        if (error = out.identify(written); error != 0)
            return CopyOutcome::refused(Refusal::CannotWrite, shown(file.name), error);
        // Checked before the first byte is written, so a name that leads to one of the test's
        // files is refused with its contents untouched.
        if (isOneOf(written, sourceFiles))
            return CopyOutcome::refused(Refusal::HoldsSourceFile, shown(file.name));
        // writeAll can also give StoppedBySignal, which is no errno; failed() turns it into
        // Interrupted.
        if (error = writeAll(out, file.bytes, held); error != 0)
            return failed(Refusal::CannotWrite, shown(file.name), error);
        if (error = out.flushAndClose(); error != 0)
            return CopyOutcome::refused(Refusal::CannotWrite, shown(file.name), error);
    }
    if (holdsAnyOf(stageFolder, sourceFiles))
        return CopyOutcome::refused(Refusal::HoldsSourceFile, utf8Of(outDir));
    if (error = stageFolder.flush(); error != 0)
        return CopyOutcome::refused(Refusal::CannotWrite, utf8Of(outDir), error);
    if (held.pending())
        return CopyOutcome::refused(Refusal::Interrupted);
    // The rename below turns this very folder into the finished one, so the hidden mark must be
    // off before it.
    stageIn.setHidden(stage, false);

    if (!existed) {
        // Whole, at once, and only where nothing is.
        error = sys::moveFolder(parentFolder, stage, parentFolder, name);
        if (error == 0) {
            // The staged files are listed through stageFolder, which is still open on what is now
            // the finished folder; without finish() the destructor would remove them from it. The
            // held signals are released only after that.
            made.finish();
            held.release();
            // The folder entry reaches the disk with the next sync.
            parentFolder.flush();
            return {Refusal::None, {}, 0, parent / pathFromUtf8(name)};
        }
        if (error != sys::NotOffered)
            return CopyOutcome::refused(Refusal::CannotFinish, utf8Of(outDir), error);
        // No such rename here: the folder is made now, where nothing is, and filled.
        if (error = parentFolder.makeFolder(name, false); error != 0)
            return CopyOutcome::refused(Refusal::CannotFinish, utf8Of(outDir), error);
        made.folder(parentFolder, name);
        targetFolder = parentFolder.openFolder(name, error);
        if (error != 0)
            return CopyOutcome::refused(Refusal::CannotFinish, utf8Of(outDir), error);
    }
    for (const auto &file : files) {
        if (held.pending())
            return CopyOutcome::refused(Refusal::Interrupted);
        if (error = placeFile(stageFolder, file.name, targetFolder, file.name, permissions, held); error != 0)
            return failed(Refusal::CannotFinish, shown(file.name), error);
        // Placed files are listed too: if the third of four fails, the first two are removed
        // again, and a folder that existed is left as empty as it was.
        made.file(targetFolder, file.name);
    }
    // The hidden folder has to be empty by now. If it cannot be removed, finish() is not reached
    // and the placed files are taken back as well.
    if (error = stageIn.remove(stage, true); error != 0)
        return CopyOutcome::refused(Refusal::CannotFinish, utf8Of(outDir), error);
    made.finish();
    held.release();
    targetFolder.flush();
    return {Refusal::None, {}, 0, parent / pathFromUtf8(name)};
}

CopyOutcome writeFixedCopy(const FixPlan &plan, const fs::path &sourceFolder, const fs::path &outDir)
{
    std::vector<FolderFile> files;
    Origin origin{sourceFolder, {}};
    for (const auto &file : plan.files) {
        files.push_back({file.name, file.bytes});
        // The origin takes the name the file has in the source folder, which may differ from the
        // name it gets in the copy; the identities to protect are looked up by it.
        origin.files.push_back(sourceFolder / pathFromUtf8(file.sourceName));
    }
    return writeFolder(files, origin, outDir, Target::NewOrEmptyFolder);
}

CopyOutcome writeNewFile(const std::function<void(Sink &)> &write, const fs::path &outFile, const Origin &origin)
{
    sys::EndsHeld held;
    // A path that ends in a slash, such as out/, has no file name.
    if (!outFile.has_filename())
        return CopyOutcome::refused(Refusal::NamesAFolder);
    const sys::Permissions permissions = sys::permissionsFrom(origin.files);
    sys::Folder parentFolder;
    MadeSoFar made;
    const fs::path wanted = fs::absolute(outFile);
    fs::path failedAt;
    if (const Error error = makeFoldersTo(wanted, made, failedAt); error != 0)
        return CopyOutcome::refused(Refusal::CannotCreate, utf8Of(failedAt), error);
    fs::path parent;
    if (const Error error = sys::resolve(wanted.parent_path(), parent); error != 0)
        return CopyOutcome::refused(Refusal::CannotCreate, utf8Of(outFile), error);
    const std::string name = utf8Of(wanted.filename());
    if (!isPlainName(name))
        return CopyOutcome::refused(Refusal::CannotCreate, utf8Of(outFile), ENOENT);

    Error error = 0;
    parentFolder = sys::Folder::open(parent, error);
    if (error != 0)
        return CopyOutcome::refused(Refusal::CannotCreate, utf8Of(parent), error);
    // Told before "exists": the file there may be the test's own, in another case.
    if (!origin.folder.empty() && opensWithTest(name)) {
        Identity folder;
        const auto test = sys::look(origin.folder);
        if (parentFolder.identify(folder) == 0 && test.error == 0 && folder == test.identity)
            return CopyOutcome::refused(Refusal::ChangesTest, name);
    }
    bool isFolder = false;
    // Success means the name is taken, by a file or a folder. Only ENOENT lets the writing begin.
    if (error = parentFolder.lookAt(name, isFolder); error == 0)
        return CopyOutcome::refused(isFolder ? Refusal::IsAFolder : Refusal::Exists);
    if (error != ENOENT)
        return CopyOutcome::refused(Refusal::CannotCreate, utf8Of(outFile), error);
    std::string stage;
    sys::File out;
    if (error = underHiddenName(stage,
                                [&](const std::string &hidden) {
                                    Error created = 0;
                                    // The open file is handed out through out, because
                                    // underHiddenName passes on nothing but the name and the
                                    // error.
                                    out = parentFolder.createFile(hidden, permissions, true, created);
                                    return created;
                                });
        error != 0)
        return CopyOutcome::refused(Refusal::CannotCreate, utf8Of(outFile), error);
    made.file(parentFolder, stage);
    BufferedSink sink([&](std::string_view bytes) { return writeAll(out, bytes, held); });
    try {
        write(sink);
        // The last buffered bytes are written here, so the flush belongs inside the try: it can
        // stop like any write before it. Another exception from write passes through to the
        // caller, and made removes the hidden file on the way.
        sink.flush();
    } catch (const BufferedSink::Stopped &) {
        return failed(Refusal::CannotWrite, utf8Of(outFile), sink.error());
    }
    if (error = out.flushAndClose(); error != 0)
        return CopyOutcome::refused(Refusal::CannotWrite, utf8Of(outFile), error);
    // The last point at which a held signal is asked about before the file is put at its name.
    if (held.pending())
        return CopyOutcome::refused(Refusal::Interrupted);
    parentFolder.setHidden(stage, false);
    if (error = placeFile(parentFolder, stage, parentFolder, name, permissions, held); error != 0)
        return failed(Refusal::CannotFinish, utf8Of(outFile), error);
    made.finish();
    held.release();
    parentFolder.flush();
    return {Refusal::None, {}, 0, parent / pathFromUtf8(name)};
}

const FolderFile *sameNameTwice(const std::vector<FolderFile> &files)
{
    // Each name is compared with those before it, so for x, y, x the third entry is given. The
    // pointer leads into files and is good only while that vector is unchanged.
    for (auto file = files.begin(); file != files.end(); ++file) {
        for (auto other = files.begin(); other != file; ++other) {
            if (sameFileName(file->name, other->name))
                return &*file;
        }
    }
    return nullptr;
}

} // namespace checker
