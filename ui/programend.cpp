// SPDX-License-Identifier: GPL-3.0-or-later
#include "ui/programend.h"
#include "ui/programend_system.h"

#include <QCoreApplication>
#include <QEvent>
#include <QGuiApplication>
#include <QPointer>
#include <QSessionManager>

#include <atomic>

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
    connectTerminationSignals(endNow);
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

} // namespace ui
