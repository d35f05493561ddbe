// SPDX-License-Identifier: GPL-3.0-or-later
// The Windows side of reading a file: Windows error numbers, devices and pipes, UTF-8 names.
#include "quiz/filebytes.h"

#include "quiz/error.h"

#include "tests/support/scratch_folder.h"
#include "tests/support/utf8_names.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <string>

#include <windows.h>

namespace {

using namespace std::string_literals;
using testsupport::ScratchFolder;
using testsupport::utf8Of; // the core takes UTF-8 names, whatever the ANSI code page

struct MessageCase {
    int systemError;
    std::string message;
};

// GoogleTest picks this overload when it shows a parameter, so a failing case is named by its
// error number instead of a dump of the struct's bytes.
void PrintTo(const MessageCase &c, std::ostream *os)
{
    *os << "error " << c.systemError;
}

class IoErrorMessage : public ::testing::TestWithParam<MessageCase> {};

TEST_P(IoErrorMessage, IsTheWindowsNumbersOwn)
{
    EXPECT_EQ(quiz::ioErrorMessage(GetParam().systemError), GetParam().message);
}

// Zero is ERROR_SUCCESS, yet it takes the numbered form too, so even that value gives a message
// that is not empty.
INSTANTIATE_TEST_SUITE_P(WindowsErrors, IoErrorMessage,
                         ::testing::Values(MessageCase{ERROR_FILE_NOT_FOUND, "File not found"},
                                           MessageCase{ERROR_PATH_NOT_FOUND, "Invalid filename"},
                                           MessageCase{ERROR_TOO_MANY_OPEN_FILES, "Too many open files"},
                                           MessageCase{ERROR_ACCESS_DENIED, "File access denied"},
                                           // Only the four have words; the rest show their number, as they always did.
                                           MessageCase{ERROR_SHARING_VIOLATION, "I/O error 32"},
                                           MessageCase{ERROR_INVALID_NAME, "I/O error 123"},
                                           MessageCase{ERROR_DISK_FULL, "I/O error 112"},
                                           MessageCase{0, "I/O error 0"}));

TEST(ReadFileBytes, ReadsEveryByteUnderACyrillicName)
{
    const ScratchFolder folder;
    // The u8 literals reach the path as UTF-8 whatever the code page, and utf8Of turns the path
    // back into UTF-8 for the call under test.
    const auto tests = folder.path() / u8"Тести з історії";
    std::filesystem::create_directory(tests);
    // The s suffix keeps the NUL and what follows it; a plain literal would end there. The CR LF,
    // the Ctrl-Z and the lone CR are bytes that a text-mode read on Windows could change or stop
    // at.
    std::string bytes = "\xCF\xE8\xF2\xE0\xED\xED\xFF\r\n\0\x1A\r"s;
    // The 12 bytes above and these 70000 make 70012, so the result has to be joined from more than
    // one read.
    for (int i = 0; i < 70000; ++i) // past a read's buffer
        bytes += "0123456789"[i % 10];
    const auto file = tests / u8"питання.txt";
    // Binary mode keeps the LF from growing a CR. The temporary stream is closed at the end of
    // this statement, so the file is complete before it is read.
    std::ofstream(file, std::ios::binary) << bytes;
    EXPECT_EQ(quiz::readFileBytes(utf8Of(file)), bytes);
}

// Turns the outcome into one string to compare. If nothing is thrown the result is "read " and the
// path, which matches none of the expected messages, so a read that wrongly succeeds shows up as a
// plain mismatch.
std::string messageReading(const std::string &path)
{
    try {
        quiz::readFileBytes(path);
    } catch (const quiz::Error &e) {
        return e.what();
    }
    return "read " + path;
}

struct FailureCase {
    const char *what;
    // A function and not a string, because the scratch folder exists only once the test body runs,
    // long after the case is listed.
    std::function<std::string(const ScratchFolder &)> makePath;
    std::string message;
};

void PrintTo(const FailureCase &c, std::ostream *os)
{
    *os << c.what;
}

class ReadFileBytesFails : public ::testing::TestWithParam<FailureCase> {};

TEST_P(ReadFileBytesFails, WithTheUsersMessage)
{
    const ScratchFolder folder;
    EXPECT_EQ(messageReading(GetParam().makePath(folder)), GetParam().message);
}

// In the name that is no UTF-8, 0xCF opens a two-byte sequence but 0xE8 cannot continue one, hence
// 1113, ERROR_NO_UNICODE_TRANSLATION.
INSTANTIATE_TEST_SUITE_P(
    Windows, ReadFileBytesFails,
    ::testing::Values(FailureCase{"missing file", [](const ScratchFolder &f) { return utf8Of(f.path() / "kod.txt"); },
                                  "File not found"},
                      // Windows tells a missing folder on the way apart from a missing file.
                      FailureCase{"missing folder on the way",
                                  [](const ScratchFolder &f) { return utf8Of(f.path() / "gone" / "kod.txt"); },
                                  "Invalid filename"},
                      FailureCase{"directory in place of a file",
                                  [](const ScratchFolder &f) {
                                      std::filesystem::create_directory(f.path() / "vop.txt");
                                      return utf8Of(f.path() / "vop.txt");
                                  },
                                  "File access denied"},
                      FailureCase{"name that is no UTF-8",
                                  [](const ScratchFolder &f) { return utf8Of(f.path()) + "\\\xCF\xE8.txt"; },
                                  "I/O error 1113"},
                      // A device could block or never end: it is not read.
                      FailureCase{"the null device", [](const ScratchFolder &) { return "NUL"s; },
                                  "Файл NUL не є звичайним файлом"}));

// Closes its handle at the end of the scope, also when a check fails. It cannot be copied, since
// two owners would close the same handle twice.
class OwnedHandle {
public:
    explicit OwnedHandle(HANDLE handle) : handle_(handle) { EXPECT_NE(handle_, INVALID_HANDLE_VALUE); }
    ~OwnedHandle() { ::CloseHandle(handle_); }
    OwnedHandle(const OwnedHandle &) = delete;
    OwnedHandle &operator=(const OwnedHandle &) = delete;

private:
    HANDLE handle_;
};

TEST(ReadFileBytes, RefusesAFileAnotherProgramWrites)
{
    // An editor still saving holds the file with no sharing.
    const ScratchFolder folder;
    const auto file = folder.write("otv.txt", "a\r\n");
    // The third argument, 0, is the share mode: no other open succeeds while this handle lives. It
    // is declared after the folder, so it is closed before the folder object is destroyed.
    const OwnedHandle writer(
        ::CreateFileW(file.c_str(), GENERIC_WRITE, 0, nullptr, OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr));
    EXPECT_EQ(messageReading(utf8Of(file)), "I/O error 32");
}

TEST(ReadFileBytes, RefusesAPipe)
{
    const std::string name = R"(\\.\pipe\kvartol-filebytes-test)";
    // An outbound pipe can be opened for reading by a client, but nothing is written to it here,
    // so a reader that went on would wait.
    const OwnedHandle pipe(::CreateNamedPipeA(name.c_str(), PIPE_ACCESS_OUTBOUND, PIPE_TYPE_BYTE,
                                              PIPE_UNLIMITED_INSTANCES, 0, 0, 0, nullptr));
    EXPECT_EQ(messageReading(name), "Файл " + name + " не є звичайним файлом");
}

} // namespace
