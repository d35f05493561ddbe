// SPDX-License-Identifier: GPL-3.0-or-later
// Runs a command with the console as its standard output and error, as from a console window,
// and writes what the console then shows, as UTF-8 lines, into a file:
//   kvartol_console_screen OUTPUT-FILE COMMAND-LINE
// It must run attached to a console (the test starts it in a pseudo console of its own).
// Exit status: the command's, or 125 when the command or the console could not be had.
#include <windows.h>

#include <string>

namespace {

std::string utf8(const std::wstring &text)
{
    const int size =
        ::WideCharToMultiByte(CP_UTF8, 0, text.data(), static_cast<int>(text.size()), nullptr, 0, nullptr, nullptr);
    std::string bytes(static_cast<std::size_t>(size > 0 ? size : 0), '\0');
    ::WideCharToMultiByte(CP_UTF8, 0, text.data(), static_cast<int>(text.size()), bytes.data(), size, nullptr, nullptr);
    return bytes;
}

std::string screenText(HANDLE console)
{
    CONSOLE_SCREEN_BUFFER_INFO info{};
    if (!::GetConsoleScreenBufferInfo(console, &info))
        return {};
    std::string text;
    const SHORT width = info.dwSize.X;
    std::wstring row(static_cast<std::size_t>(width), L' ');
    for (SHORT y = 0; y <= info.dwCursorPosition.Y; ++y) {
        DWORD read = 0;
        if (!::ReadConsoleOutputCharacterW(console, row.data(), static_cast<DWORD>(width), COORD{0, y}, &read))
            break;
        std::wstring line = row.substr(0, read);
        line.erase(line.find_last_not_of(L' ') + 1);
        text += utf8(line) + '\n';
    }
    return text;
}

} // namespace

int wmain(int argc, wchar_t **argv)
{
    if (argc != 3)
        return 125;
    SECURITY_ATTRIBUTES inheritable{sizeof inheritable, nullptr, TRUE};
    HANDLE console = ::CreateFileW(L"CONOUT$", GENERIC_READ | GENERIC_WRITE, FILE_SHARE_READ | FILE_SHARE_WRITE,
                                   &inheritable, OPEN_EXISTING, 0, nullptr);
    if (console == INVALID_HANDLE_VALUE)
        return 125;
    STARTUPINFOW startup{};
    startup.cb = sizeof startup;
    startup.dwFlags = STARTF_USESTDHANDLES;
    startup.hStdOutput = console;
    startup.hStdError = console;
    PROCESS_INFORMATION process{};
    std::wstring command = argv[2];
    if (!::CreateProcessW(nullptr, command.data(), nullptr, nullptr, TRUE, 0, nullptr, nullptr, &startup, &process))
        return 125;
    ::WaitForSingleObject(process.hProcess, INFINITE);
    DWORD status = 125;
    ::GetExitCodeProcess(process.hProcess, &status);
    const std::string text = screenText(console);
    HANDLE file = ::CreateFileW(argv[1], GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS, 0, nullptr);
    DWORD written = 0;
    if (file == INVALID_HANDLE_VALUE ||
        !::WriteFile(file, text.data(), static_cast<DWORD>(text.size()), &written, nullptr))
        status = 125;
    if (file != INVALID_HANDLE_VALUE)
        ::CloseHandle(file);
    return static_cast<int>(status);
}
