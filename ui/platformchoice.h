// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <functional>
#include <memory>
#include <string>

class QApplication;

namespace ui {

#if !defined(_WIN32)
// What decides which window systems the program can open its windows on.
struct DisplayEnvironment {
    std::string chosenPlatforms; // the user's QT_QPA_PLATFORM or -platform; empty: no choice
    bool x11Display = false;     // DISPLAY names a display
    bool waylandDisplay = false; // the socket of a Wayland compositor is there
};

// Reads the environment and Qt's -platform argument.
DisplayEnvironment currentDisplayEnvironment(int argc, const char *const *argv);

// The platform list Qt is to try, in order. A user's choice stands as it is. Otherwise X11
// comes first, through XWayland on a Wayland desktop, because only there may a program place
// its windows; Wayland is the fallback. Only the entries whose display is there are kept. Empty
// when nothing on the list can start.
std::string platformsToTry(const DisplayEnvironment &environment);

// The text for standard error when the windows cannot be opened: Ukrainian, then English.
std::string noDisplayMessage(const std::string &platforms);
#endif

// Makes the application. On X11 and Wayland desktops it is made on the platforms chosen above;
// where no display is there it says so on standard error and gives nothing, before Qt starts,
// and should Qt still fail to start a platform (a display that does not answer, a missing
// plugin), the same message ends the process with status 1 instead of Qt's abort. Windows
// always has its desktop: there the application is simply made.
std::unique_ptr<QApplication> startToolkit(int &argc, char **argv);

// The start both programs share: off an absent session bus, refused where the address space
// cannot hold what the toolkit and windows take, the application made as above, then run with
// it. Running out of memory outside a handler (the windows being made) is said in the box, or
// on standard error, and ends it with status 1; so does a missing display.
int runWithToolkit(int &argc, char **argv, const std::function<int(QApplication &)> &run);

} // namespace ui
