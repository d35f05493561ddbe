// SPDX-License-Identifier: GPL-3.0-or-later
// Times a program from exec to the mapping of its window of a given name, then kills it.
// Without a window manager every top-level window is a child of the root, so watching the
// root's substructure sees each map as the server does it.
//
//   map_watch TITLE PROGRAM [ARGS...]    prints the milliseconds on stdout
#include <X11/Xatom.h>
#include <X11/Xlib.h>

#include <cerrno>
#include <chrono>
#include <cstdio>
#include <cstring>
#include <string>

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

namespace {

using Clock = std::chrono::steady_clock;
constexpr auto GiveUpAfter = std::chrono::seconds(60);

// A window may be gone before its name is asked for; that is no reason to stop watching.
int ignoreXError(Display *, XErrorEvent *)
{
    return 0;
}

std::string windowName(Display *display, Window window)
{
    const Atom netWmName = XInternAtom(display, "_NET_WM_NAME", False);
    const Atom utf8 = XInternAtom(display, "UTF8_STRING", False);
    Atom type = None;
    int format = 0;
    unsigned long count = 0;
    unsigned long after = 0;
    unsigned char *data = nullptr;
    std::string name;
    if (XGetWindowProperty(display, window, netWmName, 0, 1024, False, utf8, &type, &format, &count, &after, &data) ==
            Success &&
        data != nullptr) {
        name.assign(reinterpret_cast<const char *>(data), count);
    }
    if (data != nullptr)
        XFree(data);
    return name;
}

pid_t start(char *argv[])
{
    const pid_t child = fork();
    if (child == 0) {
        execvp(argv[0], argv);
        std::fprintf(stderr, "map_watch: cannot run %s: %s\n", argv[0], std::strerror(errno));
        _exit(127);
    }
    return child;
}

bool childEnded(pid_t child)
{
    int status = 0;
    return waitpid(child, &status, WNOHANG) == child;
}

} // namespace

int main(int argc, char *argv[])
{
    if (argc < 3) {
        std::fprintf(stderr, "usage: map_watch TITLE PROGRAM [ARGS...]\n");
        return 2;
    }
    const std::string title = argv[1];
    Display *display = XOpenDisplay(nullptr);
    if (display == nullptr) {
        std::fprintf(stderr, "map_watch: no X display\n");
        return 2;
    }
    XSetErrorHandler(ignoreXError);
    const int connection = ConnectionNumber(display);
    fcntl(connection, F_SETFD, FD_CLOEXEC); // the program gets a connection of its own
    XSelectInput(display, DefaultRootWindow(display), SubstructureNotifyMask);
    XSync(display, False); // the selection stands before the program can map anything

    const auto started = Clock::now();
    const pid_t child = start(argv + 2);
    if (child < 0) {
        std::perror("map_watch: fork");
        return 2;
    }

    int result = 1;
    while (Clock::now() - started < GiveUpAfter) {
        if (XPending(display) == 0) {
            pollfd ready{connection, POLLIN, 0};
            poll(&ready, 1, 100);
            if (XPending(display) == 0) {
                if (childEnded(child)) {
                    std::fprintf(stderr, "map_watch: %s ended before its window was mapped\n", argv[2]);
                    return 1;
                }
                continue;
            }
        }
        XEvent event;
        XNextEvent(display, &event);
        if (event.type != MapNotify)
            continue;
        const auto mapped = Clock::now();
        if (windowName(display, event.xmap.window) == title) {
            std::printf("%.2f\n", std::chrono::duration<double, std::milli>(mapped - started).count());
            result = 0;
            break;
        }
    }
    if (result != 0)
        std::fprintf(stderr, "map_watch: no window \"%s\" within %lld s\n", title.c_str(),
                     static_cast<long long>(GiveUpAfter.count()));
    kill(child, SIGKILL);
    waitpid(child, nullptr, 0);
    XCloseDisplay(display);
    return result;
}
