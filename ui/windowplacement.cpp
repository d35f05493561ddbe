// SPDX-License-Identifier: GPL-3.0-or-later
#include "windowplacement.h"

#include "windowsframe.h"
#include "x11frame.h"

#include "quiz/placement.h"

#include <QGuiApplication>
#include <QEvent>
#include <QScreen>
#include <QWindow>
#include <QWidget>

#include <vector>

namespace {

quiz::Box boxOf(const QRect &rect)
{
    return {rect.left(), rect.top(), rect.width(), rect.height()};
}

// A window manager may keep a dialog on one monitor when it is first mapped, though the
// window asked for its place; asked again once mapped, it lets the window stand there.
class PlaceOnceMapped : public QObject {
public:
    PlaceOnceMapped(QWindow *window, QPoint clientPosition)
        : QObject(window), m_position(clientPosition)
    {
        window->installEventFilter(this);
    }

protected:
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        auto *window = static_cast<QWindow *>(watched);
        if (event->type() == QEvent::Expose && window->isExposed()) {
            if (window->position() != m_position)
                window->setPosition(m_position);
            deleteLater();
        }
        return QObject::eventFilter(watched, event);
    }

private:
    QPoint m_position;
};

} // namespace

void centreOnDesktop(QWidget *window)
{
    const QScreen *screen = QGuiApplication::primaryScreen();
    if (!screen)
        return;
    std::optional<QMargins> frame = frameExtentsBeforeMap(window);
    if (!frame)
        frame = windowsFrameMargins(window);
    const QSize size = frame ? window->size().grownBy(*frame) : window->frameGeometry().size();
    const quiz::Box place = quiz::centredOn(boxOf(screen->virtualGeometry()), size.width(), size.height());
    if (frame) {
        // The native window exists now, so the position is the client area's; the window
        // manager puts the frame around it where it was asked to, and nothing jumps.
        const QPoint client(place.left + frame->left(), place.top + frame->top());
        window->setGeometry(QRect(client, window->size()));
        new PlaceOnceMapped(window->windowHandle(), client);
    } else {
        window->move(place.left, place.top);
    }
}

void bringToMonitorOf(QWidget *window, const QWidget *other)
{
    std::vector<quiz::Box> monitors;
    for (const QScreen *screen : QGuiApplication::screens())
        monitors.push_back(boxOf(screen->geometry()));
    if (monitors.size() < 2)
        return;
    const quiz::Box box = boxOf(window->frameGeometry());
    const std::size_t from = quiz::monitorOf(box, monitors);
    const std::size_t to = quiz::monitorOf(boxOf(other->frameGeometry()), monitors);
    if (from == to)
        return;
    const quiz::Box moved = quiz::movedToMonitor(box, monitors[from], monitors[to]);
    window->move(moved.left, moved.top);
}

void placeFrameAt(QWidget *window, QPoint corner)
{
    if (const std::optional<QMargins> frame = windowsFrameMargins(window))
        window->setGeometry(QRect(corner + QPoint(frame->left(), frame->top()), window->size()));
    else
        window->move(corner); // Qt puts the frame there once it knows the frame
}
