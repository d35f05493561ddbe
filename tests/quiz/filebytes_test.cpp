// SPDX-License-Identifier: GPL-3.0-or-later
#include "quiz/filebytes.h"

#include "quiz/error.h"

#include "tests/support/running_as_root.h"
#include "tests/support/scratch_folder.h"

#include <gtest/gtest.h>

#include <cerrno>
#include <filesystem>
#include <functional>
#include <string>

#include <sys/stat.h>

namespace {

using namespace std::string_literals;
using testsupport::ScratchFolder;

// Checks reading a whole file into memory and the message the user gets when that fails. One table
// maps error numbers to texts directly, and another provokes real failures on disk and expects the
// same texts through quiz::Error. Every test that needs files makes its own ScratchFolder, so the
// cases share nothing and may run in any order. The failure table relies on Linux behaviour and on
// paths such as /dev/null and /proc.
struct MessageCase {
    int systemError;
    std::string message;
};

void PrintTo(const MessageCase &c, std::ostream *os)
{
    *os << "errno " << c.systemError;
}

class IoErrorMessage : public ::testing::TestWithParam<MessageCase> {};

TEST_P(IoErrorMessage, MapsBySense)
{
    EXPECT_EQ(quiz::ioErrorMessage(GetParam().systemError), GetParam().message);
}

// Numbers without a text of their own are shown as they are, including 0 and negative ones. EIO
// and ELOOP go through to_string because their values differ between systems.
INSTANTIATE_TEST_SUITE_P(
    Errno, IoErrorMessage,
    ::testing::Values(MessageCase{ENOENT, "File not found"}, MessageCase{ENOTDIR, "Invalid filename"},
                      MessageCase{ENAMETOOLONG, "Invalid filename"}, MessageCase{EINVAL, "Invalid filename"},
                      MessageCase{EMFILE, "Too many open files"}, MessageCase{ENFILE, "Too many open files"},
                      MessageCase{EACCES, "File access denied"}, MessageCase{EPERM, "File access denied"},
                      MessageCase{EISDIR, "File access denied"}, MessageCase{ENOSPC, "Disk full"},
                      MessageCase{EIO, "I/O error " + std::to_string(EIO)},
                      MessageCase{ELOOP, "I/O error " + std::to_string(ELOOP)}, MessageCase{0, "I/O error 0"},
                      MessageCase{-1, "I/O error -1"}));

TEST(ReadFileBytes, ReturnsEveryByteUnchanged)
{
    const ScratchFolder folder;
    // The s suffix keeps the bytes after the zero. Line ends, 0x1A and 0xFF would show a reader
    // that works in text mode or stops at an end-of-file mark.
    std::string bytes = "a\r\n\0\x1A\xFF\r"s;
    // Past one read's buffer, so the loop has to go round.
    for (int i = 0; i < 20000; ++i)
        bytes += "0123456789"[i % 10];
    const auto file = folder.write("data.txt", bytes);
    EXPECT_EQ(quiz::readFileBytes(file.string()), bytes);
    EXPECT_EQ(quiz::readFileBytes(folder.write("empty.txt", "").string()), "");
}

struct FailureCase {
    const char *what;
    // A function rather than a path, because the folder it builds in does not exist until the test
    // body runs.
    std::function<std::string(const ScratchFolder &)> makePath;
    // May contain {path}, which the test replaces with the real path, known only at run time.
    std::string message;
    bool deniedToRootOnly = false; // root reads whatever the permissions say
};

void PrintTo(const FailureCase &c, std::ostream *os)
{
    *os << c.what;
}

class ReadFileBytesFails : public ::testing::TestWithParam<FailureCase> {};

TEST_P(ReadFileBytesFails, WithTheUsersMessage)
{
    // Permission bits do not stop root, so the read would succeed and the case would fail for no
    // fault of the reader.
    if (GetParam().deniedToRootOnly && testsupport::runningAsRoot())
        GTEST_SKIP() << "root may read a file without read permission";
    const ScratchFolder folder;
    const std::string path = GetParam().makePath(folder);
    std::string expected = GetParam().message;
    // Replaces the first {path} only, and 6 is its length. A message without the mark is compared
    // as written.
    if (const auto at = expected.find("{path}"); at != std::string::npos)
        expected.replace(at, 6, path);
    try {
        quiz::readFileBytes(path);
        // Reached only when nothing was thrown. An exception of another type is not caught here,
        // and googletest reports it as a failure.
        FAIL() << "read " << path;
    } catch (const quiz::Error &e) {
        EXPECT_EQ(std::string(e.what()), expected);
    }
}

INSTANTIATE_TEST_SUITE_P(
    Linux, ReadFileBytesFails,
    ::testing::Values(
        FailureCase{"missing file", [](const ScratchFolder &f) { return (f.path() / "kod.txt").string(); },
                    "File not found"},
        FailureCase{"missing folder on the way",
                    [](const ScratchFolder &f) { return (f.path() / "gone" / "kod.txt").string(); }, "File not found"},
        FailureCase{"empty name", [](const ScratchFolder &) { return std::string(); }, "File not found"},
        FailureCase{"directory in place of a file",
                    [](const ScratchFolder &f) {
                        // Opening a directory for reading can succeed on Linux, with the error
                        // coming only from the read, so a check of the open alone would miss this
                        // case.
                        std::filesystem::create_directory(f.path() / "vop.txt");
                        return (f.path() / "vop.txt").string();
                    },
                    "File access denied"},
        FailureCase{"a file used as a folder",
                    [](const ScratchFolder &f) { return (f.write("plain", "x") / "kod.txt").string(); },
                    "Invalid filename"},
        FailureCase{"name too long", [](const ScratchFolder &f) { return (f.path() / std::string(300, 'a')).string(); },
                    "Invalid filename"},
        FailureCase{"no read permission",
                    [](const ScratchFolder &f) {
                        const auto file = f.write("otv.txt", "a\r\n");
                        // Replaces all permission bits instead of adding one, which is what takes
                        // the read right away. The folder can still be cleared, since deleting a
                        // file depends on the folder's rights.
                        std::filesystem::permissions(file, std::filesystem::perms::owner_write);
                        return file.string();
                    },
                    "File access denied", true},
        // Opening a FIFO blocks until a writer comes and a device may never end: neither is read.
        FailureCase{"FIFO without a writer",
                    [](const ScratchFolder &f) {
                        const auto fifo = f.path() / "vop.txt";
                        // EXPECT rather than ASSERT, because ASSERT returns without a value and
                        // this function must return a path.
                        EXPECT_EQ(::mkfifo(fifo.c_str(), 0644), 0);
                        return fifo.string();
                    },
                    "Файл {path} не є звичайним файлом"},
        FailureCase{"character device", [](const ScratchFolder &) { return std::string("/dev/null"); },
                    "Файл /dev/null не є звичайним файлом"},
        FailureCase{"link to an endless device",
                    [](const ScratchFolder &f) {
                        // The type that counts is that of the link's target, while the message
                        // names the link, the path the user gave.
                        std::filesystem::create_symlink("/dev/zero", f.path() / "vop.txt");
                        return (f.path() / "vop.txt").string();
                    },
                    "Файл {path} не є звичайним файлом"}));

// Looks for one label only, as the rest of that text differs from process to process.
TEST(ReadFileBytes, ReadsPastTheSizeTheFileTells)
{
    // procfs files tell a size of 0 yet have text.
    EXPECT_NE(quiz::readFileBytes("/proc/self/status").find("Name:"), std::string::npos);
}

} // namespace
