// SPDX-License-Identifier: GPL-3.0-or-later
// Holds Wine's desktop open while the tests run. Wine closes a desktop a second after its last
// user leaves and makes a new one for the next program; a test that starts while the old one
// is closing cannot create even a message-only window, which Qt's event loop needs.
//
// Usage: kvartol-wine-desktop-keeper READY_FILE
// Creates READY_FILE once it holds the desktop, so that no test starts before that.
#include <windows.h>
#include <shellapi.h>

int WINAPI WinMain(HINSTANCE instance, HINSTANCE, LPSTR, int)
{
    int count = 0;
    wchar_t **arguments = CommandLineToArgvW(GetCommandLineW(), &count);
    if (!arguments || count != 2)
        return 2;
    // A window makes this thread a user of the desktop. Wine starts the desktop with the first
    // window and gives up on it after ten seconds, which a loaded machine can take: then a
    // later try finds it started.
    HWND window = nullptr;
    for (int attempt = 0; !window && attempt < 120; ++attempt) {
        window = CreateWindowExW(0, L"STATIC", L"", 0, 0, 0, 0, 0, HWND_MESSAGE, nullptr, instance, nullptr);
        if (!window)
            Sleep(1000);
    }
    if (!window)
        return 1;
    const HANDLE ready =
        CreateFileW(arguments[1], GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS, FILE_ATTRIBUTE_NORMAL, nullptr);
    if (ready == INVALID_HANDLE_VALUE)
        return 3;
    CloseHandle(ready);
    LocalFree(arguments);
    MSG message;
    while (GetMessageW(&message, nullptr, 0, 0) > 0)
        DispatchMessageW(&message);
    return 0;
}
