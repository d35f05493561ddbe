// SPDX-License-Identifier: GPL-3.0-or-later
#include "checker/testsave.h"

#include "checker/copysteps.h"
#include "checker/fixcopy_system.h"
#include "checker/locate.h"
#include "checker/utf8path.h"
#include "checker/utf8text.h"

#include "quiz/loader.h"

#include <algorithm>
#include <array>
#include <cerrno>
#include <optional>

namespace checker {

namespace {

namespace fs = std::filesystem;
namespace sys = copysystem;
using sys::Error;
using Result = SaveOutcome::Result;
using Found = Recovery::Found;

// A save, in the test's folder F whose title file is T:
//  1. What an earlier save left is recovered first (below).
//  2. The four files are read; those whose bytes differ, or that are missing, change. None
//     change: nothing is written.
//  3. In a new hidden folder F/.kvartol-save.part each changed file is written as NAME.new (the
//     title file as title.new) with the old file's mode, owner and group, and flushed; then T's
//     name into title-name, and the folder is flushed. A failure here (a full disk) takes the
//     folder away again: F was not touched. No staged name is one the program opens.
//  4. .kvartol-save.part is renamed .kvartol-save, F flushed: from here the save goes only
//     forward, now or at the next opening.
//  5. Where a data file changes, T is renamed to .kvartol-save/title.old: without its title
//     file F opens as no test at all while
//  6. each changed data file is renamed over its old one, F flushed after each;
//  7. then title.new, or else title.old, is renamed to T. F opens as the new test whole. Where
//     only the title file changes, steps 5 and 6 do nothing and this rename replaces it at once.
//  8. .kvartol-save is renamed .kvartol-save.done, emptied and removed.
// Recovery: a .part folder is removed (the old test stands); a .kvartol-save folder is taken
// through steps 5 to 8 again, each for what is still in it (the new test); a .done folder is
// removed (the new test was whole already).
constexpr const char *Writing = ".kvartol-save.part";
constexpr const char *Committed = ".kvartol-save";
constexpr const char *Done = ".kvartol-save.done";
constexpr const char *TitleNew = "title.new";
constexpr const char *TitleOld = "title.old";
constexpr const char *Journal = "title-name";
// In the order the program reads them.
const std::array<std::string, 3> DataFiles = {quiz::KeyFile, quiz::QuestionFile, quiz::AnswerFile};

std::string staged(const std::string &name)
{
    return name + ".new";
}

// Every name a staging folder can hold.
std::vector<std::string> stagedNames()
{
    std::vector<std::string> names = {Journal, TitleNew, TitleOld};
    for (const auto &name : DataFiles)
        names.push_back(staged(name));
    return names;
}

// What failed, and at which name (in F, or in the staging folder).
struct Step {
    Error error = 0;
    std::string name;
};

Error isThere(const sys::Folder &folder, const std::string &name, bool &there)
{
    bool isFolder = false;
    const Error error = folder.lookAt(name, isFolder);
    there = error == 0;
    return error == ENOENT ? 0 : error;
}

// The file's bytes, or none where it is missing.
Error readBytes(const sys::Folder &folder, const std::string &name, std::optional<std::string> &bytes)
{
    Error error = 0;
    const sys::File file = folder.openFile(name, error);
    if (error == ENOENT) {
        bytes.reset();
        return 0;
    }
    if (error != 0)
        return error;
    std::string all;
    std::string piece(std::size_t{1} << 16, '\0');
    for (;;) {
        std::size_t got = 0;
        if (error = file.read(piece.data(), piece.size(), got); error != 0)
            return error;
        if (got == 0)
            break;
        all.append(piece, 0, got);
    }
    bytes = std::move(all);
    return 0;
}

bool isTitleName(const std::string &name)
{
    if (name.empty() || name == "." || name == ".." || !isValidUtf8(name) || isSaveStaging(name) ||
        name.find_first_of("/\\") != std::string::npos)
        return false;
    return std::none_of(DataFiles.begin(), DataFiles.end(),
                        [&name](const auto &data) { return sameFileName(name, data); });
}

// Steps 5 to 7, each only where what it moves is still in the staging folder.
Step finishSave(const sys::Folder &test, const sys::Folder &stage, const std::string &title)
{
    std::vector<std::string> pending;
    for (const auto &name : DataFiles) {
        bool there = false;
        if (const Error error = isThere(stage, staged(name), there); error != 0)
            return {error, name};
        if (there)
            pending.push_back(name);
    }
    bool titleThere = false;
    if (const Error error = isThere(test, title, titleThere); error != 0)
        return {error, title};
    if (!pending.empty() && titleThere) {
        if (const Error error = sys::renameOver(test, title, stage, TitleOld, false); error != 0)
            return {error, title};
        test.flush();
        titleThere = false;
    }
    for (const auto &name : pending) {
        if (const Error error = sys::renameOver(stage, staged(name), test, name, false); error != 0)
            return {error, name};
        test.flush();
    }
    bool newTitle = false;
    bool oldTitle = false;
    if (const Error error = isThere(stage, TitleNew, newTitle); error != 0)
        return {error, title};
    if (const Error error = isThere(stage, TitleOld, oldTitle); error != 0)
        return {error, title};
    // The old title file comes back only where the new one did not take its place already.
    if (newTitle || (oldTitle && !titleThere)) {
        if (const Error error = sys::renameOver(stage, newTitle ? TitleNew : TitleOld, test, title, false); error != 0)
            return {error, title};
        test.flush();
    }
    return {};
}

Error removeStaging(const sys::Folder &test, const std::string &name)
{
    Error error = 0;
    {
        const sys::Folder stage = test.openFolder(name, error);
        if (error != 0)
            return error == ENOENT ? 0 : error;
        for (const auto &inside : stagedNames()) {
            if (error = stage.remove(inside, false); error != 0 && error != ENOENT)
                return error;
        }
    }
    if (error = test.remove(name, true); error != 0 && error != ENOENT)
        return error;
    test.flush();
    return 0;
}

// The title file's name the staging folder tells, where it tells a good one.
std::optional<std::string> journalIn(const sys::Folder &test, const std::string &name, Error &error)
{
    const sys::Folder stage = test.openFolder(name, error);
    std::optional<std::string> title;
    if (error == 0)
        error = readBytes(stage, Journal, title);
    if (title && !isTitleName(*title))
        title.reset();
    return title;
}

Recovery cannotFinish(std::string name, Error error, std::optional<std::string> title = {})
{
    return {Found::CannotFinish, title.value_or(std::string()), std::move(name), error};
}

Recovery recoverIn(const sys::Folder &test)
{
    Recovery recovery;
    bool there = false;
    if (const Error error = isThere(test, Committed, there); error != 0)
        return cannotFinish(Committed, error);
    if (there) {
        Error error = 0;
        const auto title = journalIn(test, Committed, error);
        if (error != 0 || !title)
            return cannotFinish(Journal, error == 0 ? EIO : error);
        {
            const sys::Folder stage = test.openFolder(Committed, error);
            if (error != 0)
                return cannotFinish(Committed, error, title);
            if (const Step step = finishSave(test, stage, *title); step.error != 0)
                return cannotFinish(step.name, step.error, title);
        }
        if (error = sys::renameOver(test, Committed, test, Done, true); error != 0)
            return cannotFinish(Committed, error, title);
        test.flush();
        recovery = {Found::NewFinished, *title, {}, 0};
    }
    for (const char *leftover : {Done, Writing}) {
        if (const Error error = isThere(test, leftover, there); error != 0 || !there) {
            if (error != 0)
                return cannotFinish(leftover, error);
            continue;
        }
        Error error = 0;
        const auto title = journalIn(test, leftover, error);
        if (error = removeStaging(test, leftover); error != 0)
            return cannotFinish(leftover, error, title);
        if (recovery.found == Found::Nothing)
            recovery = {leftover == Done ? Found::NewFinished : Found::OldKept, title.value_or(std::string()), {}, 0};
    }
    return recovery;
}

// One of the four files and what it is to hold.
struct Member {
    std::string name;
    const std::string *bytes;
    std::string stagedName;
    bool existed = false;
};

} // namespace

bool isSaveStaging(const std::string &name)
{
    return name == Writing || name == Committed || name == Done;
}

Recovery recoverSave(const fs::path &folder)
{
    const sys::EndsHeld held;
    Error error = 0;
    const sys::Folder test = sys::Folder::open(folder, error);
    if (error != 0)
        return cannotFinish(utf8Of(folder), error);
    return recoverIn(test);
}

SaveOutcome saveInPlace(const fs::path &folder, const SavedTest &test)
{
    // First, so that it goes last: an end comes through only once the folder is whole.
    sys::EndsHeld held;
    SaveOutcome outcome;
    const auto ended = [&outcome](Result result, std::string path = {}, Error error = 0) {
        outcome.result = result;
        outcome.path = std::move(path);
        outcome.systemError = error;
        return outcome;
    };
    if (!isTitleName(test.titleName))
        return ended(Result::BadTitleName, test.titleName);
    const std::string theFolder = utf8Of(folder); // what failed where no one file did
    Error error = 0;
    const sys::Folder dir = sys::Folder::open(folder, error);
    if (error != 0)
        return ended(Result::NotWritten, theFolder, error);
    outcome.recovered = recoverIn(dir);
    if (outcome.recovered.found == Found::CannotFinish)
        return ended(Result::RecoveryFailed, outcome.recovered.path, outcome.recovered.systemError);

    std::vector<Member> changes;
    std::vector<fs::path> existing;
    std::array<bool, 4> existed{};
    const std::array<Member, 4> members = {Member{test.titleName, &test.title, TitleNew},
                                           Member{DataFiles[0], &test.keys, staged(DataFiles[0])},
                                           Member{DataFiles[1], &test.questions, staged(DataFiles[1])},
                                           Member{DataFiles[2], &test.answers, staged(DataFiles[2])}};
    std::array<bool, 4> changing{};
    for (std::size_t i = 0; i < members.size(); ++i) {
        std::optional<std::string> old;
        if (error = readBytes(dir, members[i].name, old); error != 0)
            return ended(Result::NotWritten, members[i].name, error);
        existed[i] = old.has_value();
        if (old)
            existing.push_back(folder / pathFromUtf8(members[i].name));
        changing[i] = !old || *old != *members[i].bytes;
        if (changing[i]) {
            changes.push_back(members[i]);
            changes.back().existed = existed[i];
        }
    }
    if (changes.empty())
        return ended(Result::Unchanged);
    // Each file that will be replaced or moved aside must let itself be, before anything is
    // written: the title file also where only data files change.
    const bool dataChanges = std::any_of(changing.begin() + 1, changing.end(), [](bool change) { return change; });
    for (std::size_t i = 0; i < members.size(); ++i) {
        const bool moves = existed[i] && (changing[i] || (i == 0 && dataChanges));
        if (moves && (error = dir.canReplace(members[i].name)) != 0)
            return ended(Result::NotWritten, members[i].name, error);
    }

    // Step 3.
    if (error = dir.makeFolder(Writing, false); error != 0)
        return ended(Result::NotWritten, theFolder, error);
    dir.setHidden(Writing, true);
    const auto abandoned = [&](Result result, std::string path, Error failure) {
        removeStaging(dir, Writing);
        return ended(failure == copysteps::StoppedBySignal ? Result::Interrupted : result, std::move(path), failure);
    };
    const sys::Permissions permissions = sys::permissionsFrom(existing);
    {
        const sys::Folder stage = dir.openFolder(Writing, error);
        if (error != 0)
            return abandoned(Result::NotWritten, theFolder, error);
        const auto stageFile = [&](const std::string &name, const std::string &bytes, const Member *keeping) {
            sys::File out = stage.createFile(name, permissions, false, error);
            if (error == 0)
                error = copysteps::writeAll(out, bytes, held);
            if (error == 0 && keeping != nullptr && keeping->existed)
                error = out.takeAccessOf(dir, keeping->name);
            if (error == 0)
                error = out.flushAndClose();
            return error;
        };
        for (const auto &change : changes) {
            if (stageFile(change.stagedName, *change.bytes, &change) != 0)
                return abandoned(Result::NotWritten, change.name, error);
        }
        if (stageFile(Journal, test.titleName, nullptr) != 0 || (error = stage.flush()) != 0)
            return abandoned(Result::NotWritten, theFolder, error);
    }
    if (held.pending())
        return abandoned(Result::Interrupted, {}, 0);

    // Step 4: from here on forward only.
    if (error = sys::renameOver(dir, Writing, dir, Committed, true); error != 0)
        return abandoned(Result::NotWritten, theFolder, error);
    dir.flush();
    {
        const sys::Folder stage = dir.openFolder(Committed, error);
        if (error != 0)
            return ended(Result::Unfinished, theFolder, error);
        if (const Step step = finishSave(dir, stage, test.titleName); step.error != 0)
            return ended(Result::Unfinished, step.name, step.error);
    }
    // The test is whole; what is left of the staging the next opening removes.
    if (sys::renameOver(dir, Committed, dir, Done, true) == 0) {
        dir.flush();
        removeStaging(dir, Done);
    }
    held.release();
    for (const auto &change : changes)
        outcome.written.push_back(change.name);
    return ended(Result::Saved);
}

CopyOutcome saveAsNew(const fs::path &outDir, const SavedTest &test, const fs::path &from)
{
    const std::vector<FolderFile> files = {{test.titleName, test.title},
                                           {DataFiles[0], test.keys},
                                           {DataFiles[1], test.questions},
                                           {DataFiles[2], test.answers}};
    Origin origin;
    if (!from.empty()) {
        origin.folder = from;
        for (const auto &file : files)
            origin.files.push_back(from / pathFromUtf8(file.name));
    }
    return writeFolder(files, origin, outDir, Target::NewOrEmptyFolder);
}

} // namespace checker
