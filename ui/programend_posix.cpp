// SPDX-License-Identifier: GPL-3.0-or-later
#include "ui/programend_system.h"

#include <QCoreApplication>
#include <QSocketNotifier>

#include <cerrno>
#include <csignal>
#include <sys/socket.h>
#include <unistd.h>

namespace ui {

namespace {

// Index 0 is the end the event loop reads, index 1 the end the handler writes; -1 means the pair
// is not made yet.
int wakeFds[2] = {-1, -1};
void (*endOnSignal)() = nullptr;

extern "C" void onTerminationSignal(int)
{
    // The signal may land between a failed call and its check of errno, which write can overwrite.
    const int saved = errno;
    const char byte = 1;
    [[maybe_unused]] const ssize_t written = ::write(wakeFds[1], &byte, 1);
    errno = saved;
}

} // namespace

void connectTerminationSignals(void (*end)())
{
    // Set before the handlers are installed; a later call only replaces the target and reuses the
    // pair.
    endOnSignal = end;
    if (wakeFds[0] < 0) {
        // Non-blocking, so a full buffer cannot stall the handler and the draining read below
        // stops once empty.
        if (::socketpair(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC | SOCK_NONBLOCK, 0, wakeFds) != 0)
            return; // the signals keep their default action
        auto *notifier = new QSocketNotifier(wakeFds[0], QSocketNotifier::Read, QCoreApplication::instance());
        QObject::connect(notifier, &QSocketNotifier::activated, notifier, [] {
            char bytes[16];
            // Signals that arrived together, say three bytes, are drained here and give one call
            // of the end.
            while (::read(wakeFds[0], bytes, sizeof bytes) > 0) {
            }
            endOnSignal();
        });
    }

    struct sigaction action = {};
    action.sa_handler = onTerminationSignal;
    sigemptyset(&action.sa_mask);
    action.sa_flags = SA_RESTART;
    for (const int signal : {SIGTERM, SIGHUP, SIGINT})
        ::sigaction(signal, &action, nullptr);
}

} // namespace ui
