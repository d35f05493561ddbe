// Holds Wine's desktop open while the tests run. Wine closes a desktop a second after its last
// user leaves and makes a new one for the next program; a test that starts while the old one
// is closing cannot create even a message-only window, which Qt's event loop needs.
#include <windows.h>

int WINAPI WinMain(HINSTANCE instance, HINSTANCE, LPSTR, int)
{
    // A window makes this thread a user of the desktop.
    if (!CreateWindowExW(0, L"STATIC", L"", 0, 0, 0, 0, 0, HWND_MESSAGE, nullptr, instance, nullptr))
        return 1;
    MSG message;
    while (GetMessageW(&message, nullptr, 0, 0) > 0)
        DispatchMessageW(&message);
    return 0;
}
