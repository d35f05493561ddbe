// SPDX-License-Identifier: GPL-3.0-or-later
// The save into the test's own folder on the real disk, through the system's own calls: what
// it writes loads, what it does not change stays the very same file, and the folders a stopped
// save leaves are found and made whole again.
#include "checker/check.h"
#include "checker/exitstatus.h"
#include "checker/testsave.h"
#include "checker/utf8path.h"

#include "tests/support/read_back.h"
#include "tests/support/scratch_folder.h"
#include "tests/support/test_files.h"

#include "quiz/loader.h"

#include <gtest/gtest.h>

#include <cerrno>
#include <filesystem>
#include <set>
#include <string>

#ifndef _WIN32
#include <sys/stat.h>
#else
#ifndef NOMINMAX
#define NOMINMAX
#endif
#ifndef WIN32_LEAN_AND_MEAN
#define WIN32_LEAN_AND_MEAN
#endif
#include <windows.h>
#endif

namespace {

namespace fs = std::filesystem;
using checker::Recovery;
using checker::SavedTest;
using checker::SaveOutcome;
using testsupport::fileBytes;
using testsupport::ScratchFolder;
using Found = Recovery::Found;
using Result = SaveOutcome::Result;

const testsupport::TestFiles Written;
const std::set<std::string> Entries = {"test.tst", "kod.txt", "vop.txt", "otv.txt", "notes.txt"};

SavedTest asWritten()
{
    return {testsupport::TitleName, *Written.title, *Written.kod, *Written.vop, *Written.otv};
}

SavedTest withThirdQuestion()
{
    SavedTest test = asWritten();
    test.title = "\xCD\xEE\xE2\xE8\xE9\r\n"; // "Новий"
    test.keys += "5\r\n";
    test.questions = testsupport::crlfLines(testsupport::Question, 3);
    test.answers = testsupport::crlfLines("A", 15);
    return test;
}

fs::path writeTest(const ScratchFolder &scratch)
{
    const fs::path title = scratch.writeTest(Written);
    scratch.write("test/notes.txt", "kept");
    return title.parent_path();
}

void expectLoadsThreeQuestions(const fs::path &folder)
{
    quiz::TestBank bank;
    quiz::RunCounters counters;
    quiz::LoadReport report;
    ASSERT_NO_THROW(quiz::loadTest(checker::utf8Of(folder), testsupport::TitleName, bank, counters, report));
    EXPECT_EQ(bank.QuestionCount, 3);
    EXPECT_EQ(bank.Keys[3], 5);
    EXPECT_EQ(bank.Answers[3][5], "A15");
    EXPECT_EQ(report.title, "\xCD\xEE\xE2\xE8\xE9");
    EXPECT_EQ(checker::exitStatusOf(checker::checkTest(folder / testsupport::TitleName)), checker::Clean);
}

TEST(SaveInPlaceOnDisk, WritesTheNewTestAndLeavesNothingElse)
{
    const ScratchFolder scratch;
    const fs::path folder = writeTest(scratch);
    const SaveOutcome outcome = checker::saveInPlace(folder, withThirdQuestion());
    ASSERT_EQ(outcome.result, Result::Saved);
    EXPECT_EQ(outcome.written.size(), 4U);
    expectLoadsThreeQuestions(folder);
    EXPECT_EQ(testsupport::entriesOf(folder), Entries);
    EXPECT_EQ(fileBytes(folder / "notes.txt"), "kept");
}

TEST(SaveInPlaceOnDisk, WithoutAChangeTouchesNoFile)
{
    const ScratchFolder scratch;
    const fs::path folder = writeTest(scratch);
    const auto before = fs::last_write_time(folder / "vop.txt");
    fs::last_write_time(folder / "vop.txt", before - std::chrono::hours(1));
    const auto backdated = fs::last_write_time(folder / "vop.txt");
    EXPECT_EQ(checker::saveInPlace(folder, asWritten()).result, Result::Unchanged);
    EXPECT_EQ(fs::last_write_time(folder / "vop.txt"), backdated);
    EXPECT_EQ(testsupport::entriesOf(folder), Entries);
}

#ifndef _WIN32
// The replaced file keeps its mode; the one whose bytes stay is the same file.
TEST(SaveInPlaceOnDisk, KeepsTheModeAndTheUnchangedFiles)
{
    const ScratchFolder scratch;
    const fs::path folder = writeTest(scratch);
    ASSERT_EQ(::chmod((folder / "vop.txt").c_str(), 0640), 0);
    struct stat keys {};
    ASSERT_EQ(::stat((folder / "kod.txt").c_str(), &keys), 0);
    SavedTest test = asWritten();
    test.questions = testsupport::crlfLines("Q", 2);
    const SaveOutcome outcome = checker::saveInPlace(folder, test);
    ASSERT_EQ(outcome.result, Result::Saved);
    EXPECT_EQ(outcome.written, std::vector<std::string>{"vop.txt"});
    struct stat questions {};
    ASSERT_EQ(::stat((folder / "vop.txt").c_str(), &questions), 0);
    EXPECT_EQ(questions.st_mode & 07777, 0640U);
    struct stat keysAfter {};
    ASSERT_EQ(::stat((folder / "kod.txt").c_str(), &keysAfter), 0);
    EXPECT_EQ(keysAfter.st_ino, keys.st_ino);
    EXPECT_EQ(fileBytes(folder / "vop.txt"), test.questions);
}
#else
// Windows refuses to replace a read-only file: told before anything is written.
TEST(SaveInPlaceOnDisk, RefusesAReadOnlyFileBeforeWriting)
{
    const ScratchFolder scratch;
    const fs::path folder = writeTest(scratch);
    fs::permissions(folder / "otv.txt", fs::perms::owner_write | fs::perms::group_write | fs::perms::others_write,
                    fs::perm_options::remove);
    const SaveOutcome outcome = checker::saveInPlace(folder, withThirdQuestion());
    fs::permissions(folder / "otv.txt", fs::perms::owner_write, fs::perm_options::add);
    EXPECT_EQ(outcome.result, Result::NotWritten);
    EXPECT_EQ(outcome.path, "otv.txt");
    EXPECT_EQ(outcome.systemError, EACCES);
    EXPECT_EQ(testsupport::entriesOf(folder), Entries);
    EXPECT_EQ(fileBytes(folder / "otv.txt"), *Written.otv);
}

// A program that holds the title file open and does not let it be moved: refused before
// writing, since the title file goes aside while the data files are replaced.
TEST(SaveInPlaceOnDisk, RefusesATitleFileHeldOpenBeforeWriting)
{
    const ScratchFolder scratch;
    const fs::path folder = writeTest(scratch);
    const HANDLE held = ::CreateFileW((folder / testsupport::TitleName).c_str(), GENERIC_READ, FILE_SHARE_READ, nullptr,
                                      OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr);
    ASSERT_NE(held, INVALID_HANDLE_VALUE);
    SavedTest test = asWritten();
    test.keys = "2\r\n2\r\n";
    const SaveOutcome outcome = checker::saveInPlace(folder, test);
    ::CloseHandle(held);
    EXPECT_EQ(outcome.result, Result::NotWritten);
    EXPECT_EQ(outcome.path, testsupport::TitleName);
    EXPECT_EQ(outcome.systemError, EBUSY);
    EXPECT_EQ(testsupport::entriesOf(folder), Entries);
    EXPECT_EQ(fileBytes(folder / "kod.txt"), *Written.kod);
}
#endif

// What a save killed at two of its steps leaves, made by hand: the next opening makes the test whole.
TEST(SaveInPlaceOnDisk, RecoveryFinishesACommittedSaveAndDropsAnUncommittedOne)
{
    const ScratchFolder scratch;
    const fs::path folder = writeTest(scratch);
    const SavedTest saved = withThirdQuestion();

    // Stopped while the new files were written: the old test stands.
    scratch.write("test/.kvartol-save.part/vop.txt.new", saved.questions);
    Recovery recovery = checker::recoverSave(folder);
    EXPECT_EQ(recovery.found, Found::OldKept);
    EXPECT_EQ(testsupport::entriesOf(folder), Entries);
    EXPECT_EQ(fileBytes(folder / "vop.txt"), *Written.vop);

    // Stopped with the title file away and two data files replaced.
    scratch.write("test/.kvartol-save/title-name", testsupport::TitleName);
    scratch.write("test/.kvartol-save/title.new", saved.title);
    scratch.write("test/.kvartol-save/otv.txt.new", saved.answers);
    fs::rename(folder / testsupport::TitleName, folder / ".kvartol-save/title.old");
    scratch.write("test/kod.txt", saved.keys);
    scratch.write("test/vop.txt", saved.questions);
    recovery = checker::recoverSave(folder);
    EXPECT_EQ(recovery.found, Found::NewFinished);
    EXPECT_EQ(recovery.titleName, testsupport::TitleName);
    EXPECT_EQ(testsupport::entriesOf(folder), Entries);
    expectLoadsThreeQuestions(folder);

    EXPECT_EQ(checker::recoverSave(folder).found, Found::Nothing);
}

// "Зберегти як" goes through the new-folder writer: a new folder gets the whole test, the
// test's own folder is refused there.
TEST(SaveAsNewOnDisk, WritesANewFolderAndNotTheTestsOwn)
{
    const ScratchFolder scratch;
    const fs::path folder = writeTest(scratch);
    const fs::path copy = scratch.path() / "copy";
    EXPECT_EQ(checker::saveAsNew(copy, withThirdQuestion(), folder).refusal, checker::CopyOutcome::Refusal::None);
    expectLoadsThreeQuestions(copy);
    EXPECT_EQ(checker::saveAsNew(folder, withThirdQuestion(), folder).refusal,
              checker::CopyOutcome::Refusal::IsSourceFolder);
    EXPECT_EQ(fileBytes(folder / "vop.txt"), *Written.vop);
}

} // namespace
