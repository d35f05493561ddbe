// SPDX-License-Identifier: GPL-3.0-or-later
#include "ui/windowstates.h"

#include "ui/windowfocus.h"
#include "ui/x11client.h"
#include "ui/x11frame.h"

#include <QApplication>
#include <QEvent>
#include <QPointer>
#include <QTimer>
#include <QWidget>
#include <QWindow>

#include <chrono>
#include <utility>

namespace ui {

namespace {

constexpr Qt::WindowStates sizeStates = Qt::WindowMaximized | Qt::WindowFullScreen;

// A window manager takes a state back in steps (some move the window once more after it stood
// at its place again): for this long after a correction, wherever it moves the window is its
// doing, not the pupil's.
constexpr std::chrono::milliseconds settling{400};
// A window manager that keeps moving the window elsewhere after this many corrections is left
// to it: better a window off its place than a fight without end.
constexpr int maxCorrections = 6;
// After a correction the window is looked at this many times more, this far apart.
constexpr int lateChecks = 3;
constexpr std::chrono::milliseconds lateCheck{1000};

class StateKeeper : public QObject {
public:
    StateKeeper(QWidget *window, std::function<bool()> mayMinimise)
        : QObject(window), m_window(window), m_mayMinimise(std::move(mayMinimise))
    {
        m_settling.setSingleShot(true);
        m_settling.setInterval(settling);
        connect(&m_settling, &QTimer::timeout, this, &StateKeeper::settled);
        m_lateCheck.setSingleShot(true);
        m_lateCheck.setInterval(lateCheck);
        connect(&m_lateCheck, &QTimer::timeout, this, &StateKeeper::checkLate);
        window->installEventFilter(this);
        geometryChanged(); // a window already on screen stands at its place
    }

protected:
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        if (watched == m_window) {
            switch (event->type()) {
            case QEvent::WindowStateChange:
                stateChanged();
                break;
            case QEvent::Show:
            case QEvent::Move:
            case QEvent::Resize:
                geometryChanged();
                break;
            default:
                break;
            }
        }
        return QObject::eventFilter(watched, event);
    }

private:
    bool sizeRight() const
    {
        const QSize fixed = m_window->minimumSize();
        return fixed != m_window->maximumSize() || m_window->size() == fixed;
    }
    bool atItsPlace() const { return sizeRight() && (!m_normal.isValid() || m_window->geometry() == m_normal); }
    bool mustStayUp() const { return !(m_mayMinimise && m_mayMinimise()); }
    bool standsNormal() const
    {
        return m_window->isVisible() && !(m_window->windowState() & (sizeStates | Qt::WindowMinimized));
    }

    void stateChanged()
    {
        const Qt::WindowStates state = m_window->windowState();
        const bool down = (state & Qt::WindowMinimized) && mustStayUp();
        // Asked now: the window manager moves the focus on once the window is down.
        if (down && !m_queued)
            m_wasActive = WindowFocus::instance().lastWindow() == m_window;
        if (down || (state & sizeStates))
            queueRevert();
    }

    void geometryChanged()
    {
        if (!standsNormal())
            return;
        if (m_settling.isActive() || !sizeRight()) {
            if (!atItsPlace() && m_corrections < maxCorrections)
                queueRevert();
            return;
        }
        m_normal = m_window->geometry();
    }

    // After the event in hand: Qt is still delivering the window manager's change.
    void queueRevert()
    {
        if (m_queued)
            return;
        m_queued = true;
        QMetaObject::invokeMethod(this, &StateKeeper::revert, Qt::QueuedConnection);
    }

    void revert()
    {
        m_queued = false;
        if (!m_window->isVisible())
            return;
        const Qt::WindowStates state = m_window->windowState();
        const bool down = (state & Qt::WindowMinimized) && mustStayUp();
        const bool displaced = (state & sizeStates) || !atItsPlace();
        if (displaced)
            m_settling.start();   // from here on, moves are the window manager's
        dropSizeStates(m_window); // also those that Qt does not report, such as one direction
        Qt::WindowStates wanted = state & ~sizeStates;
        const bool keptMapped = down && keptMappedWhileMinimised(m_window); // asked before Qt maps it
        if (down)
            wanted &= ~Qt::WindowMinimized;
        if (wanted != state)
            m_window->setWindowState(wanted);
        if (wanted & Qt::WindowMinimized)
            return;
        if (displaced)
            restoreGeometry();
        if (down)
            comeBack(keptMapped);
    }

    // Back to the size and place it had. Where Qt still holds that place, the window manager's
    // own figures are yet to come and are corrected when they do.
    void restoreGeometry()
    {
        if (atItsPlace())
            return;
        if (!m_normal.isValid()) {
            ++m_corrections;
            m_window->resize(m_window->minimumSize());
            return;
        }
        // A window manager that put the window at its size but a few pixels off where it was
        // asked to (fluxbox, by its border) is asked for as much the other way.
        QPoint asked = m_normal.topLeft();
        if (m_corrections > 0 && sizeRight())
            asked = m_asked + m_normal.topLeft() - m_window->geometry().topLeft();
        ++m_corrections;
        m_asked = asked;
        m_window->setGeometry(QRect(asked, m_normal.size()));
    }

    // The window manager is done: where it left the window off its place, once more.
    void settled()
    {
        if (standsNormal() && !atItsPlace() && m_corrections < maxCorrections) {
            m_settling.start();
            restoreGeometry();
            return;
        }
        // Off its place after all those corrections is the window manager's to keep; off its
        // size is not: it gets a few more rounds.
        if (standsNormal() && !sizeRight() && m_staleRounds < maxCorrections) {
            ++m_staleRounds;
            m_corrections = 0;
            m_settling.start();
            restoreGeometry();
            return;
        }
        // A resize the window manager dropped while it took its state back leaves no event:
        // the window then has the size it asked for, its native window another.
        if (standsNormal() && m_staleRounds < maxCorrections && askSizeAgain()) {
            ++m_staleRounds;
            m_corrections = 0;
            m_settling.start();
            return;
        }
        m_staleRounds = 0;
        if (m_corrections > 0 && m_checksLeft == 0)
            m_checksLeft = lateChecks;
        m_corrections = 0;
        if (m_checksLeft > 0)
            m_lateCheck.start();
    }

    // A window manager that acts late, as one under load does, may still resize the window
    // after it settled, and Qt may not hear of it: looked at once more a little later.
    void checkLate()
    {
        --m_checksLeft;
        if (standsNormal() && askSizeAgain()) {
            m_settling.start();
            return;
        }
        if (m_checksLeft > 0)
            m_lateCheck.start();
    }

    // Asks the native window for the fixed size where it holds another: the widget took its
    // size when it was asked, the native window only when the window manager agrees.
    bool askSizeAgain()
    {
        QWindow *handle = m_window->windowHandle();
        const QSize fixed = m_window->minimumSize();
        if (!handle || fixed != m_window->maximumSize() || handle->size() == fixed)
            return false;
        handle->resize(fixed);
        return true;
    }

    void comeBack(bool keptMapped)
    {
        const QWidget *active = WindowFocus::instance().lastWindow();
        // After an activation of ours Qt's own, with an older time, would be refused.
        const auto activate = [keptMapped](QWidget *window) {
            if (keptMapped)
                activateAtOnce(window);
            else
                window->activateWindow();
        };
        m_window->raise();
        if (m_wasActive || active == m_window || keptMapped)
            activate(m_window);
        // The windows kept above this one (the mark above the finished main window) come back
        // above it.
        for (QWidget *other : QApplication::topLevelWidgets()) {
            const QWindow *handle = other->windowHandle();
            if (other == m_window || !other->isVisible() || !handle ||
                handle->transientParent() != m_window->windowHandle())
                continue;
            other->raise();
            if (other == active)
                activate(other);
        }
    }

    QWidget *m_window;
    std::function<bool()> m_mayMinimise;
    QRect m_normal; // where the window last stood in its normal state, at its size
    QPoint m_asked; // where it was last asked to stand
    QTimer m_settling;
    QTimer m_lateCheck;
    int m_checksLeft = 0;
    bool m_queued = false;
    bool m_wasActive = false;
    int m_corrections = 0; // since the window manager last left the window at its place
    int m_staleRounds = 0; // rounds past the corrections' limit since the window last settled
};

} // namespace

void keepWindowStates(QWidget *window, std::function<bool()> mayMinimise)
{
    // On Windows the native frame refuses these itself, and a minimised program comes back
    // from its task-bar entry with all its windows.
    if (QGuiApplication::platformName() == QLatin1String("windows"))
        return;
    new StateKeeper(window, std::move(mayMinimise));
}

bool isOnScreen(const QWidget *window)
{
    return window->isVisible() && !window->isMinimized();
}

void bringForward(QWidget *window)
{
    window->raise();
    window->activateWindow();
}

} // namespace ui
