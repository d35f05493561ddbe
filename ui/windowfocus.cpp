// SPDX-License-Identifier: GPL-3.0-or-later
#include "ui/windowfocus.h"

#include <QEvent>
#include <QGuiApplication>
#include <QWidget>
#include <QWindow>

namespace ui {

WindowFocus::WindowFocus()
{
    connect(qGuiApp, &QGuiApplication::focusWindowChanged, this, &WindowFocus::focusMovedTo);
}

WindowFocus &WindowFocus::instance()
{
    static WindowFocus focus;
    return focus;
}

void WindowFocus::addWindow(QWidget *window)
{
    m_windows.append(window);
    window->installEventFilter(this);
}

void WindowFocus::clear()
{
    for (const QPointer<QWidget> &window : std::as_const(m_windows)) {
        if (window)
            window->removeEventFilter(this);
    }
    m_windows.clear();
    m_recent.clear();
    m_last = nullptr;
    m_passedTo = nullptr;
}

void WindowFocus::showWindow(QWidget *window)
{
    if (window->isVisible())
        return;
    window->show();
    window->raise();
    window->activateWindow();
    // The desktop activates the window later; the program counts it as active at once.
    enter(window);
}

void WindowFocus::focusMovedTo(QWindow *focusWindow)
{
    // The window manager may hand the focus to a window of its own choice as the hidden one goes,
    // even after it gave it to the one the program asked for; asked once more, that one holds.
    constexpr qint64 answerMilliseconds = 1000;
    if (!focusWindow || !m_passedTo || m_passedAt.hasExpired(answerMilliseconds))
        m_passedTo = nullptr; // another program's focus is never taken back
    if (!focusWindow)
        return; // another program or none: what was last stays last
    for (const QPointer<QWidget> &window : std::as_const(m_windows)) {
        if (window && window->windowHandle() == focusWindow) {
            if (m_passedTo && window != m_passedTo) {
                QWidget *passedTo = m_passedTo;
                m_passedTo = nullptr;
                if (passedTo->isVisible() && passedTo->isEnabled()) {
                    passedTo->activateWindow();
                    return;
                }
            }
            // Late news of a window hidden meanwhile: it no longer has the focus. A disabled
            // window takes no input, so a click on it or a raise does not count as entering it.
            if (window->isVisible() && window->isEnabled())
                enter(window);
            return;
        }
    }
    // A message box or a dialog of the program: it does not count as a window left.
}

bool WindowFocus::eventFilter(QObject *watched, QEvent *event)
{
    if (event->type() == QEvent::Hide && watched == m_last)
        passFocusOn(m_last);
    return QObject::eventFilter(watched, event);
}

void WindowFocus::passFocusOn(QWidget *hidden)
{
    for (const QPointer<QWidget> &window : std::as_const(m_recent)) {
        if (window && window != hidden && window->isVisible() && window->isEnabled()) {
            window->activateWindow();
            m_passedTo = window;
            m_passedAt.start();
            enter(window);
            return;
        }
    }
}

void WindowFocus::enter(QWidget *window)
{
    m_recent.removeAll(window);
    m_recent.prepend(window);
    if (m_last == window)
        return;
    m_last = window;
    emit entered(window);
}

} // namespace ui
