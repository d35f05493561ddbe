// SPDX-License-Identifier: GPL-3.0-or-later
#include "ui/windowsframe.h"

#include <QEvent>
#include <QGuiApplication>
#include <QWidget>
#include <QWindow>

#include <windows.h>

namespace ui {

namespace {

// Only the Windows platform's windows are the system's; the offscreen one's ids are its own.
bool systemWindows()
{
    return QGuiApplication::platformName() == QLatin1String("windows");
}

HWND handleOf(QWidget *window)
{
    return reinterpret_cast<HWND>(window->winId());
}

// Qt hands every window the application's icon as it makes the native one.
class NoTitleBarIcon : public QObject {
public:
    explicit NoTitleBarIcon(QWidget *window) : QObject(window) { window->installEventFilter(this); }

protected:
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        if (event->type() == QEvent::Show || event->type() == QEvent::WindowIconChange) {
            const HWND window = handleOf(static_cast<QWidget *>(watched));
            ::SendMessageW(window, WM_SETICON, ICON_SMALL, 0);
            ::SendMessageW(window, WM_SETICON, ICON_BIG, 0);
        }
        return QObject::eventFilter(watched, event);
    }
};

// The platform enables a window again on WindowUnblocked before anyone else sees the event.
class NativeEnabledState : public QObject {
public:
    explicit NativeEnabledState(QWidget *window) : QObject(window), m_window(window)
    {
        window->installEventFilter(this);
        window->winId();
        window->windowHandle()->installEventFilter(this);
        apply();
    }

protected:
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        const QEvent::Type type = event->type();
        if ((watched == m_window && type == QEvent::EnabledChange) ||
            (watched != m_window && type == QEvent::WindowUnblocked))
            apply();
        return QObject::eventFilter(watched, event);
    }

private:
    void apply() { ::EnableWindow(handleOf(m_window), m_window->isEnabled()); }

    QWidget *m_window;
};

} // namespace

void setWindowsFrame(QWidget *window, FrameButtons buttons)
{
    if (!systemWindows())
        return;
    Qt::WindowFlags flags = window->windowFlags() | Qt::MSWindowsFixedSizeDialogHint;
    // A dialog with a close box but no system menu flag gets the modal dialog frame, whose
    // title bar has no icon; the system menu is there all the same.
    if (buttons == FrameButtons::Close)
        flags &= ~Qt::WindowSystemMenuHint;
    if (window->testAttribute(Qt::WA_WState_Created))
        window->setWindowFlags(flags);
    else
        window->overrideWindowFlags(flags); // read when the native window is made
    if (buttons != FrameButtons::MinimiseAndClose)
        new NoTitleBarIcon(window);
}

void followEnabledNatively(QWidget *window)
{
    if (!systemWindows())
        return;
    new NativeEnabledState(window);
}

std::optional<QMargins> windowsFrameMargins(QWidget *window)
{
    if (!systemWindows())
        return std::nullopt;
    const HWND handle = handleOf(window);
    RECT frame{};
    RECT client{};
    POINT corner{0, 0};
    if (!::GetWindowRect(handle, &frame) || !::GetClientRect(handle, &client) || !::ClientToScreen(handle, &corner))
        return std::nullopt;
    return QMargins(corner.x - frame.left, corner.y - frame.top, frame.right - (corner.x + client.right),
                    frame.bottom - (corner.y + client.bottom));
}

} // namespace ui
