// SPDX-License-Identifier: GPL-3.0-or-later
#include "windowstates.h"

#include "windowfocus.h"
#include "x11frame.h"

#include <QApplication>
#include <QEvent>
#include <QPointer>
#include <QWidget>
#include <QWindow>

#include <utility>

namespace {

constexpr Qt::WindowStates sizeStates = Qt::WindowMaximized | Qt::WindowFullScreen;

// A window manager that keeps moving the window elsewhere after this many corrections is
// left to it: better a window off its place than a fight without end.
constexpr int maxCorrections = 4;

class StateKeeper : public QObject {
public:
    StateKeeper(QWidget *window, std::function<bool()> mayMinimise)
        : QObject(window), m_window(window), m_mayMinimise(std::move(mayMinimise))
    {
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
    bool mustStayUp() const { return !(m_mayMinimise && m_mayMinimise()); }
    bool standsNormal() const
    {
        return m_window->isVisible() && !(m_window->windowState() & (sizeStates | Qt::WindowMinimized));
    }

    void stateChanged()
    {
        const Qt::WindowStates state = m_window->windowState();
        // Where the window manager's new figures have not come yet, the window still stands
        // where it stood.
        if (!m_restoring && sizeRight() && m_window->geometry().size() == m_window->minimumSize())
            m_normal = m_window->geometry();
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
        const bool atItsPlace = !m_restoring || m_window->geometry() == m_normal;
        if (m_corrections < maxCorrections && (!sizeRight() || !atItsPlace)) {
            queueRevert();
            return;
        }
        m_restoring = false;
        if (sizeRight()) {
            m_normal = m_window->geometry();
            m_corrections = 0;
        }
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
        const bool displaced = (state & sizeStates) || !sizeRight() || m_restoring;
        // Until it stands at its place again, where it moves meanwhile is not its place.
        m_restoring = m_restoring || (displaced && m_normal.isValid());
        dropSizeStates(m_window); // also those that Qt does not report, such as one direction
        Qt::WindowStates wanted = state & ~sizeStates;
        if (down)
            wanted &= ~Qt::WindowMinimized;
        if (wanted != state)
            m_window->setWindowState(wanted);
        if (wanted & Qt::WindowMinimized)
            return;
        if (displaced)
            restoreGeometry();
        if (down)
            comeBack();
    }

    // Back to the size and place it had. Where Qt still holds that place, the window manager's
    // own figures are yet to come and are corrected when they do.
    void restoreGeometry()
    {
        if (!m_normal.isValid()) {
            if (!sizeRight()) {
                ++m_corrections;
                m_window->resize(m_window->minimumSize());
            }
            return;
        }
        m_restoring = m_window->geometry() != m_normal;
        if (m_restoring) {
            ++m_corrections;
            m_window->setGeometry(m_normal);
        }
    }

    void comeBack()
    {
        const QWidget *active = WindowFocus::instance().lastWindow();
        m_window->raise();
        if (m_wasActive || active == m_window)
            m_window->activateWindow();
        // The windows kept above this one (the mark above the finished main window) come back
        // above it.
        for (QWidget *other : QApplication::topLevelWidgets()) {
            const QWindow *handle = other->windowHandle();
            if (other == m_window || !other->isVisible() || !handle
                || handle->transientParent() != m_window->windowHandle())
                continue;
            other->raise();
            if (other == active)
                other->activateWindow();
        }
    }

    QWidget *m_window;
    std::function<bool()> m_mayMinimise;
    QRect m_normal; // where the window last stood in its normal state, at its size
    bool m_queued = false;
    bool m_wasActive = false;
    bool m_restoring = false; // put back at m_normal, not yet seen there
    int m_corrections = 0;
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
