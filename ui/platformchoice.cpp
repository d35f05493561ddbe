// SPDX-License-Identifier: GPL-3.0-or-later
#include "ui/platformchoice.h"

#include "ui/errorbox.h"
#include "ui/sessionbus.h"
#include "ui/startmemory.h"

#include <QApplication>
#include <QByteArray>
#include <QString>
#include <QtGlobal>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <new>
#include <string_view>

namespace ui {

#if defined(Q_OS_WIN)

std::unique_ptr<QApplication> startToolkit(int &argc, char **argv)
{
    return std::make_unique<QApplication>(argc, argv);
}

#else

namespace {

constexpr std::string_view defaultPlatforms = "xcb;wayland";
// More than a platform plugin and its libraries map.
constexpr std::size_t PluginNeed = std::size_t{16} << 20;

std::string environmentValue(const char *name)
{
    const char *value = std::getenv(name);
    return value ? std::string(value) : std::string();
}

// Where libwayland looks for the compositor: WAYLAND_DISPLAY (wayland-0 when unset), a name in
// XDG_RUNTIME_DIR or an absolute path.
bool waylandSocketIsThere()
{
    if (!environmentValue("WAYLAND_SOCKET").empty())
        return true;
    std::string name = environmentValue("WAYLAND_DISPLAY");
    if (name.empty())
        name = "wayland-0";
    std::string path = name;
    if (name.front() != '/') {
        const std::string runtimeDir = environmentValue("XDG_RUNTIME_DIR");
        if (runtimeDir.empty())
            return false;
        path = runtimeDir + '/' + name;
    }
    std::error_code error;
    return std::filesystem::is_socket(path, error);
}

bool canStart(std::string_view platform, const DisplayEnvironment &environment)
{
    const std::string_view plugin = platform.substr(0, platform.find(':')); // options follow a ':'
    if (plugin.empty())
        return false;
    if (plugin == "xcb")
        return environment.x11Display;
    if (plugin.starts_with("wayland"))
        return environment.waylandDisplay;
    return true; // offscreen, vnc, eglfs...: no display server to look for
}

template <typename Visit>
void forEachPlatform(std::string_view list, Visit visit)
{
    while (true) {
        const std::size_t end = list.find(';');
        visit(list.substr(0, end));
        if (end == std::string_view::npos)
            return;
        list.remove_prefix(end + 1);
    }
}

std::string askedPlatforms(const DisplayEnvironment &environment)
{
    return environment.chosenPlatforms.empty() ? std::string(defaultPlatforms) : environment.chosenPlatforms;
}

// What the handler below needs while QApplication is being made.
QtMessageHandler previousHandler = nullptr;
std::string platformsStarting;

[[noreturn]] void endStart(const std::string &message)
{
    std::fputs(message.c_str(), stderr);
    std::fflush(stderr);
    std::_Exit(1); // half made, nothing to clean up, and no core file
}

void endOnFailedStart(QtMsgType type, const QMessageLogContext &context, const QString &text)
{
    // Without its event reader thread the X11 connection never delivers an event: the
    // program would wait for its first window for ever.
    if (type == QtWarningMsg && text.startsWith(QLatin1String("QThread::start: Thread creation error")))
        endStart(std::string(OutOfMemoryAtStartMessage) + ".\n");
    if (type != QtFatalMsg) {
        previousHandler(type, context, text);
        return;
    }
    // Qt gives up on the whole list; its advice to reinstall the program does not fit. A
    // plugin that could not be mapped for want of memory says nothing of the display.
    if (!addressSpaceLeft(PluginNeed))
        endStart(std::string(OutOfMemoryAtStartMessage) + ".\n");
    endStart(noDisplayMessage(platformsStarting));
}

} // namespace

DisplayEnvironment currentDisplayEnvironment(int argc, const char *const *argv)
{
    DisplayEnvironment environment;
    environment.chosenPlatforms = environmentValue("QT_QPA_PLATFORM");
    // Qt takes the argument over the variable, the last one if given twice.
    for (int i = 1; i + 1 < argc; ++i) {
        if (std::strcmp(argv[i], "-platform") == 0 || std::strcmp(argv[i], "--platform") == 0)
            environment.chosenPlatforms = argv[++i];
    }
    environment.x11Display = !environmentValue("DISPLAY").empty();
    environment.waylandDisplay = waylandSocketIsThere();
    return environment;
}

std::string platformsToTry(const DisplayEnvironment &environment)
{
    std::string usable;
    forEachPlatform(askedPlatforms(environment), [&](std::string_view platform) {
        if (canStart(platform, environment))
            usable.append(usable.empty() ? "" : ";").append(platform);
    });
    // A user's list is tried as written, so that Qt reports on each entry that fails.
    if (usable.empty() || environment.chosenPlatforms.empty())
        return usable;
    return environment.chosenPlatforms;
}

std::string noDisplayMessage(const std::string &platforms)
{
    return "KVARTOL: немає дисплея, на якому програма може відкрити вікна (платформа Qt: " + platforms +
           "). Запустіть її в графічному сеансі X11 або Wayland.\n" +
           "KVARTOL: no display the program can open its windows on (Qt platform: " + platforms +
           "). Start it in an X11 or Wayland graphical session.\n";
}

std::unique_ptr<QApplication> startToolkit(int &argc, char **argv)
{
    const DisplayEnvironment environment = currentDisplayEnvironment(argc, argv);
    const std::string platforms = platformsToTry(environment);
    if (platforms.empty()) {
        std::fputs(noDisplayMessage(askedPlatforms(environment)).c_str(), stderr);
        return nullptr;
    }
    if (environment.chosenPlatforms.empty())
        qputenv("QT_QPA_PLATFORM", QByteArray::fromStdString(platforms));

    platformsStarting = platforms;
    previousHandler = qInstallMessageHandler(endOnFailedStart);
    auto application = std::make_unique<QApplication>(argc, argv);
    qInstallMessageHandler(previousHandler);
    return application;
}

#endif

int runWithToolkit(int &argc, char **argv, const std::function<int(QApplication &)> &run)
{
    std::unique_ptr<QApplication> application; // outlives a failed start, for the box
    try {
        keepOffAbsentSessionBus();
        if (!addressSpaceLeft(StartNeed))
            return outOfMemoryAtStart();
        application = startToolkit(argc, argv);
        if (!application)
            return 1; // no display; the reason is on standard error
        return run(*application);
    } catch (const std::bad_alloc &) {
        return outOfMemoryAtStart();
    }
}

} // namespace ui
