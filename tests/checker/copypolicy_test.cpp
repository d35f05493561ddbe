// SPDX-License-Identifier: GPL-3.0-or-later
// The copy's policy over a disk in memory whose calls fail where a real one here would not: a
// move refused at the end (on Windows, a file held open by another program), a lost write, a file
// system with neither a rename that refuses to replace nor links.
#include "tests/checker/copysystem_fake.h"
#include "checker/fixcopy.h"

#include <gtest/gtest.h>

#include <cerrno>
#include <map>
#include <string>
#include <utility>

namespace {

using checker::CopyOutcome;
using Refusal = CopyOutcome::Refusal;
using copyfake::disk;
using Failures = std::map<std::string, copyfake::Failure>;
// What a reader of the disk sees: every path, and a file's bytes.
using Seen = std::map<std::string, std::string>;

constexpr auto NotOffered = checker::copysystem::NotOffered;
const char *const FolderMark = "<folder>";

Seen seen()
{
    Seen all;
    for (const auto &[key, node] : disk().nodes)
        all[key] = node.isFolder ? FolderMark : node.bytes;
    return all;
}

void lay(const Failures &failing)
{
    disk() = {};
    for (const char *folder : {"/disk", "/disk/test", "/disk/empty"})
        disk().nodes[folder] = {true, {}, disk().nextIndex++};
    disk().nodes["/disk/test/vop.txt"] = {false, "Q\r\n", disk().nextIndex++};
    disk().nodes["/disk/test/kod.txt"] = {false, "1\r\n", disk().nextIndex++};
    disk().failing = failing;
}

const std::vector<checker::FolderFile> Files = {{"vop.txt", "Q\r\n"}, {"kod.txt", "3\r\n1\r\n"}};
const checker::Origin FromTheTest{"/disk/test", {"/disk/test/vop.txt", "/disk/test/kod.txt"}};

struct Row {
    const char *name;
    const char *target; // a folder, or with "gift" a new file
    Failures failing;
    Refusal refusal;
    const char *path = "";
    int systemError = 0;
};

const Row Rows[] = {
    {"MoveOfTheFinishedFolderRefused",
     "/disk/a/b/copy",
     {{"moveFolder", {EACCES}}},
     Refusal::CannotFinish,
     "/disk/a/b/copy",
     EACCES},
    {"LostWriteOfTheSecondFile",
     "/disk/a/b/copy",
     {{"flushAndClose", {EIO, 1}}},
     Refusal::CannotWrite,
     "/disk/a/b/copy/kod.txt",
     EIO},
    {"FileRefusedByTheFolderToFill",
     "/disk/empty",
     {{"moveFile", {EACCES, 1}}},
     Refusal::CannotFinish,
     "/disk/empty/kod.txt",
     EACCES},
    // The two files are written in the hidden folder; the copy of the first into place fails.
    {"NoRefusingMoveAndTheDiskFull",
     "/disk/a/b/copy",
     {{"moveFolder", {NotOffered}}, {"moveFile", {NotOffered}}, {"write", {ENOSPC, 2}}},
     Refusal::CannotFinish,
     "/disk/a/b/copy/vop.txt",
     ENOSPC},
    {"NewFileMoveRefused",
     "/disk/out/test.gift",
     {{"moveFile", {EACCES}}},
     Refusal::CannotFinish,
     "/disk/out/test.gift",
     EACCES},
    {"NoRefusingMoveForTheNewFileAndTheDiskFull",
     "/disk/out/test.gift",
     {{"moveFile", {NotOffered}}, {"write", {ENOSPC, 1}}},
     Refusal::CannotFinish,
     "/disk/out/test.gift",
     ENOSPC},
};

void PrintTo(const Row &row, std::ostream *out)
{
    *out << row.name;
}

CopyOutcome copyInto(const std::string &target)
{
    if (target.ends_with(".gift"))
        return checker::writeNewFile([](checker::Sink &sink) { sink.put("::Q:: A {=1 ~2}\n"); }, target, FromTheTest);
    return checker::writeFolder(Files, FromTheTest, target, checker::Target::NewOrEmptyFolder);
}

class CopyFailing : public ::testing::TestWithParam<Row> {};

TEST_P(CopyFailing, LeavesTheDiskAsItWasAndSaysWhere)
{
    const auto &row = GetParam();
    lay(row.failing);
    const Seen before = seen();
    const auto outcome = copyInto(row.target);
    EXPECT_EQ(outcome.refusal, row.refusal);
    EXPECT_EQ(outcome.path, row.path);
    EXPECT_EQ(outcome.systemError, row.systemError);
    EXPECT_EQ(seen(), before);
}

INSTANTIATE_TEST_SUITE_P(Rows, CopyFailing, ::testing::ValuesIn(Rows),
                         [](const auto &row) { return std::string(row.param.name); });

// FAT: the folder is made where nothing is and filled, each file copied into a name only the
// copy can have made.
TEST(CopyWithoutRefusingMove, MakesTheFolderAndCopiesTheFiles)
{
    lay({{"moveFolder", {NotOffered}}, {"moveFile", {NotOffered}}});
    Seen expected = seen();
    expected.insert({{"/disk/a", FolderMark},
                     {"/disk/a/b", FolderMark},
                     {"/disk/a/b/copy", FolderMark},
                     {"/disk/a/b/copy/vop.txt", "Q\r\n"},
                     {"/disk/a/b/copy/kod.txt", "3\r\n1\r\n"}});
    const auto outcome = copyInto("/disk/a/b/copy");
    EXPECT_EQ(outcome.refusal, Refusal::None);
    EXPECT_EQ(outcome.target, "/disk/a/b/copy");
    EXPECT_EQ(seen(), expected);
}

} // namespace
