// SPDX-License-Identifier: GPL-3.0-or-later
#include "programend.h"

#include <QCoreApplication>
#include <QEvent>
#include <QGuiApplication>
#include <QPointer>
#include <QSessionManager>

#include <atomic>

#if defined(Q_OS_UNIX)
#include <QSocketNotifier>

#include <cerrno>
#include <csignal>
#include <sys/socket.h>
#include <unistd.h>
#endif

namespace ui {

namespace {

std::atomic<bool> ending{false};
bool endQueued = false; // an end from an earlier run of the windows must not end this one

void endNow()
{
    ending = true;
    // Not quit(): that asks every window first, and the main window refuses while the
    // results window shows the mark.
    QCoreApplication::exit(0);
}

// Qt turns the session's "die" message and the desktop's quit into a Quit event.
class QuitRequests : public QObject {
public:
    using QObject::QObject;

protected:
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        if (watched == QCoreApplication::instance() && event->type() == QEvent::Quit) {
            endNow();
            return true;
        }
        return QObject::eventFilter(watched, event);
    }
};

void connectSignals();

} // namespace

bool programEnding()
{
    return ending;
}

void endProgram()
{
    endQueued = true;
    QMetaObject::invokeMethod(
        QCoreApplication::instance(),
        [] {
            if (endQueued)
                endNow();
        },
        Qt::QueuedConnection);
}

void connectProgramEnd()
{
    ending = false;
    endQueued = false;
    connectSignals();
    static QPointer<QuitRequests> quitRequests;
    if (quitRequests)
        return;
    QCoreApplication *application = QCoreApplication::instance();
    quitRequests = new QuitRequests(application);
    application->installEventFilter(quitRequests);
#if QT_CONFIG(sessionmanager)
    // Nothing to save and nothing to restart at the next log-in.
    QObject::connect(qApp, &QGuiApplication::saveStateRequest, application,
                     [](QSessionManager &manager) { manager.setRestartHint(QSessionManager::RestartNever); });
#endif
}

#if defined(Q_OS_UNIX)

namespace {

int wakeFds[2] = {-1, -1};

extern "C" void onTerminationSignal(int)
{
    const int saved = errno;
    const char byte = 1;
    [[maybe_unused]] const ssize_t written = ::write(wakeFds[1], &byte, 1);
    errno = saved;
}

void connectSignals()
{
    if (wakeFds[0] < 0) {
        if (::socketpair(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC | SOCK_NONBLOCK, 0, wakeFds) != 0)
            return; // the signals keep their default action
        auto *notifier = new QSocketNotifier(wakeFds[0], QSocketNotifier::Read, QCoreApplication::instance());
        QObject::connect(notifier, &QSocketNotifier::activated, notifier, [] {
            char bytes[16];
            while (::read(wakeFds[0], bytes, sizeof bytes) > 0) {
            }
            endNow();
        });
    }

    struct sigaction action = {};
    action.sa_handler = onTerminationSignal;
    sigemptyset(&action.sa_mask);
    action.sa_flags = SA_RESTART;
    for (const int signal : {SIGTERM, SIGHUP, SIGINT})
        ::sigaction(signal, &action, nullptr);
}

} // namespace

#else

namespace {
// Windows ends a windowed program through its session messages, which Qt turns into closes.
void connectSignals() {}
} // namespace

#endif

} // namespace ui
