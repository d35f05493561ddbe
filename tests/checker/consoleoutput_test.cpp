// SPDX-License-Identifier: GPL-3.0-or-later
// The checker's report on Windows: UTF-16 into a console, the UTF-8 bytes into a file.
// Pseudo consoles need the headers of Windows 10 1809.
#undef _WIN32_WINNT
#undef NTDDI_VERSION
// Both macros must stand before the first include, since the Windows headers read them to choose
// what they declare.
#define _WIN32_WINNT 0x0A00
#define NTDDI_VERSION 0x0A000006

#include "checker/consoleoutput.h"

#include <gtest/gtest.h>

#include <fstream>
#include <iterator>
#include <ostream>
#include <string>
#include <vector>

#include <windows.h>

namespace {

// Pieces as the report's writes may cut them: inside a two-byte and a three-byte character.
struct Pieces {
    const char *name;
    // Each piece is written and flushed by itself, so the buffer must keep an unfinished character
    // from one flush to the next.
    std::vector<std::string> writes;
    const wchar_t *shown;
};

// In the second row, D0 ends one write and B5 starts the next; together they are one letter. The
// numero sign is E2 84 96, cut after its second byte. The "1" is a literal of its own because
// "\x961" would be read as one longer hex escape.
const Pieces cases[] = {
    {"whole", {"Тест №1: 40 питань"}, L"Тест №1: 40 питань"},
    {"cut inside a letter", {"Т\xD0", "\xB5ст"}, L"Тест"},
    {"cut inside the numero sign",
     {"\xE2\x84", "\x96"
                  "1"},
     L"№1"},
};

class ConsoleOutputTest : public ::testing::TestWithParam<Pieces> {};

// Reads cells back from the screen buffer. A failed read gives a text that no row expects, so the
// comparison fails and names the call.
std::wstring shownAt(HANDLE console, COORD from, std::size_t length)
{
    std::wstring cells(length, L'\0');
    DWORD read = 0;
    if (!::ReadConsoleOutputCharacterW(console, cells.data(), static_cast<DWORD>(length), from, &read))
        return L"(ReadConsoleOutputCharacterW failed)";
    cells.resize(read);
    return cells;
}

// What a command shows in a console of its own, as run from a console window, and its exit
// status; the command line must hold no blanks but between its words.
struct ConsoleRun {
    // Starts as a failure, so a return before the command has run cannot pass for exit status 0.
    DWORD status = 1;
    std::string shown;
};

// Makes a pseudo console, starts the helper in it and lets the helper run commandLine. The helper
// writes the screen's text to a temporary file and passes on the command's exit status; both come
// back in the result. Failures of the setup are also reported to the running test.
ConsoleRun runInConsole(const std::wstring &commandLine)
{
    ConsoleRun run;
    SECURITY_ATTRIBUTES plain{sizeof plain, nullptr, FALSE};
    HANDLE inputRead = nullptr, inputWrite = nullptr, outputRead = nullptr, outputWrite = nullptr;
    // Nothing reads outputRead, so its pipe gets a buffer of 1 MiB (1 << 20) to take what the
    // console sends without blocking it.
    if (!::CreatePipe(&inputRead, &inputWrite, &plain, 0) ||
        !::CreatePipe(&outputRead, &outputWrite, &plain, 1 << 20)) {
        ADD_FAILURE() << "no pipes for the console";
        return run;
    }
    HPCON pseudoConsole = nullptr;
    // The helper ends a line at each screen row, so 200 columns keep longer report lines whole for
    // the searches.
    if (::CreatePseudoConsole(COORD{200, 50}, inputRead, outputWrite, 0, &pseudoConsole) != S_OK) {
        ADD_FAILURE() << "no pseudo console";
        return run;
    }
    // The first call only reports the size needed. The second sets up the list in the vector,
    // which must live until the list is deleted.
    SIZE_T size = 0;
    ::InitializeProcThreadAttributeList(nullptr, 1, 0, &size);
    std::vector<char> attributes(size);
    auto *list = reinterpret_cast<LPPROC_THREAD_ATTRIBUTE_LIST>(attributes.data());
    ::InitializeProcThreadAttributeList(list, 1, 0, &size);
    ::UpdateProcThreadAttribute(list, 0, PROC_THREAD_ATTRIBUTE_PSEUDOCONSOLE, pseudoConsole, sizeof pseudoConsole,
                                nullptr, nullptr);
    STARTUPINFOEXW startup{};
    // The size of the extended structure, as EXTENDED_STARTUPINFO_PRESENT requires; otherwise the
    // attribute list would not be accepted.
    startup.StartupInfo.cb = sizeof startup;
    startup.StartupInfo.dwFlags = STARTF_USESTDHANDLES; // none of this process's handles
    startup.lpAttributeList = list;

    wchar_t folder[MAX_PATH]{};
    wchar_t screen[MAX_PATH]{};
    ::GetTempPathW(MAX_PATH, folder);
    ::GetTempFileNameW(folder, L"kvs", 0, screen);
    // The outer quotes make commandLine a single argument for the helper, so it must hold no
    // quotes of its own. The string is not const because CreateProcessW may write into its buffer.
    std::wstring command =
        L"\"" KVARTOL_CONSOLE_SCREEN L"\" \"" + std::wstring(screen) + L"\" \"" + commandLine + L"\"";
    PROCESS_INFORMATION process{};
    if (::CreateProcessW(nullptr, command.data(), nullptr, nullptr, FALSE, EXTENDED_STARTUPINFO_PRESENT, nullptr,
                         nullptr, &startup.StartupInfo, &process)) {
        if (::WaitForSingleObject(process.hProcess, 60000) != WAIT_OBJECT_0) {
            ::TerminateProcess(process.hProcess, 1);
            ADD_FAILURE() << "the command did not end within a minute";
        }
        ::GetExitCodeProcess(process.hProcess, &run.status);
        ::CloseHandle(process.hThread);
        ::CloseHandle(process.hProcess);
    } else {
        ADD_FAILURE() << "the console's helper did not start: " << ::GetLastError();
    }
    ::ClosePseudoConsole(pseudoConsole);
    ::DeleteProcThreadAttributeList(list);
    for (HANDLE pipe : {inputRead, inputWrite, outputRead, outputWrite})
        ::CloseHandle(pipe);
    std::ifstream in(screen, std::ios::binary);
    run.shown.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    // Closed first, since Windows does not delete a file that this stream still holds open.
    in.close();
    ::DeleteFileW(screen);
    return run;
}

// Run again inside a console of its own (below), where the standard output is the console.
constexpr wchar_t insideConsole[] = L"KVARTOL_TEST_INSIDE_CONSOLE";

// Runs in two passes. The ordinary pass finds no environment variable, starts this program again
// in a pseudo console with a filter for this row alone, and checks its exit status. The inner pass
// inherits the variable and does the real check on its own standard output.
TEST_P(ConsoleOutputTest, ConsoleShowsTheCharacters)
{
    const Pieces &pieces = GetParam();
    HANDLE console = ::GetStdHandle(STD_OUTPUT_HANDLE);
    // With no buffer the call returns the size needed, which is 0 only when the variable is not
    // set.
    if (!::GetEnvironmentVariableW(insideConsole, nullptr, 0)) {
        wchar_t self[MAX_PATH]{};
        ASSERT_NE(::GetModuleFileNameW(nullptr, self, MAX_PATH), 0u);
        const ::testing::TestInfo *test = ::testing::UnitTest::GetInstance()->current_test_info();
        // The names hold the suite's prefix and the row's name, so the filter picks one row. They
        // are widened char by char below, which is right for ASCII only.
        const std::string filter = std::string(test->test_suite_name()) + "." + test->name();
        ::SetEnvironmentVariableW(insideConsole, L"1");
        const ConsoleRun run =
            runInConsole(std::wstring(self) + L" --gtest_filter=" + std::wstring(filter.begin(), filter.end()));
        ::SetEnvironmentVariableW(insideConsole, nullptr);
        EXPECT_EQ(run.status, 0u) << run.shown;
        return;
    }
    CONSOLE_SCREEN_BUFFER_INFO before{};
    ASSERT_TRUE(::GetConsoleScreenBufferInfo(console, &before));
    {
        // The block ends the stream and then the buffer before the cells are read back.
        checker::ConsoleOutput buffer(console);
        EXPECT_TRUE(buffer.toConsole());
        std::ostream out(&buffer);
        for (const std::string &write : pieces.writes)
            out << write << std::flush;
    }
    // Takes one cell per character from where the cursor stood, so the text must fit on the rest
    // of that row.
    const std::wstring expected = pieces.shown;
    EXPECT_EQ(shownAt(console, before.dwCursorPosition, expected.size()), expected);
    ::WriteConsoleW(console, L"\r\n", 2, nullptr, nullptr);
}

// With a file handle the pieces must arrive as the same bytes, cuts included, with no conversion
// to UTF-16.
TEST_P(ConsoleOutputTest, FileGetsTheBytes)
{
    const Pieces &pieces = GetParam();
    wchar_t folder[MAX_PATH]{};
    wchar_t path[MAX_PATH]{};
    ASSERT_NE(::GetTempPathW(MAX_PATH, folder), 0u);
    ASSERT_NE(::GetTempFileNameW(folder, L"kvc", 0, path), 0u);
    HANDLE file = ::CreateFileW(path, GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS, 0, nullptr);
    ASSERT_NE(file, INVALID_HANDLE_VALUE);
    std::string expected;
    {
        checker::ConsoleOutput buffer(file);
        EXPECT_FALSE(buffer.toConsole());
        std::ostream out(&buffer);
        for (const std::string &write : pieces.writes) {
            out << write << std::flush;
            expected += write;
        }
    }
    ::CloseHandle(file);
    std::ifstream in(path, std::ios::binary);
    const std::string written{std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
    in.close();
    ::DeleteFileW(path);
    EXPECT_EQ(written, expected);
}

// Blanks are not allowed in test names and would also split the filter in the inner pass's command
// line: "cut inside a letter" becomes "cut_inside_a_letter".
INSTANTIATE_TEST_SUITE_P(Report, ConsoleOutputTest, ::testing::ValuesIn(cases), [](const auto &row) {
    std::string name = row.param.name;
    for (char &c : name)
        if (c == ' ')
            c = '_';
    return name;
});

// The real checker with a console as its output, as a teacher runs it from a console window.
TEST(CheckerInAConsole, ShowsTheReportsCyrillic)
{
    const ConsoleRun run = runInConsole(KVARTOL_CHECK L" " KVARTOL_SAMPLE_DIR_W);
    EXPECT_EQ(run.status, 0u) << run.shown;
    EXPECT_NE(run.shown.find("Назва тесту: «Географія України: природа і населення»"), std::string::npos) << run.shown;
    EXPECT_NE(run.shown.find("Проблем не знайдено."), std::string::npos) << run.shown;
}

} // namespace
