// SPDX-License-Identifier: GPL-3.0-or-later
#include "ui/windowplacement.h"

#include "ui/windowsframe.h"
#include "ui/x11frame.h"

#include "quiz/placement.h"

#include <QElapsedTimer>
#include <QEvent>
#include <QGuiApplication>
#include <QScreen>
#include <QWindow>
#include <QWidget>

#include <functional>
#include <vector>

namespace ui {

namespace {

quiz::Box boxOf(const QRect &rect)
{
    return {rect.left(), rect.top(), rect.width(), rect.height()};
}

QPoint pointOf(quiz::Point point)
{
    return {point.x, point.y};
}

quiz::Point pointOf(QPoint point)
{
    return {point.x(), point.y()};
}

quiz::Margins marginsOf(QMargins margins)
{
    return {margins.left(), margins.top(), margins.right(), margins.bottom()};
}

// Keeps a window the program placed where it belongs once the window manager has framed it.
// A window manager may keep a dialog on one monitor when it is first mapped, though the window
// asked for its place; asked again once mapped, it lets the window stand there. One that tells
// the frame only as it maps the window (or later than the program waited) has placed it with a
// frame the program did not reckon with: the window moves once, when the frame is told shortly
// after the map, unless it was moved meanwhile.
class SettlePlace : public QObject {
public:
    using WantedCorner = std::function<QPoint(QMargins frame)>;

    SettlePlace(QWidget *window, QPoint asked, QMargins assumed, WantedCorner wanted, bool askAgainWhenMapped)
        : QObject(window), m_window(window), m_asked(asked), m_assumed(assumed), m_wanted(std::move(wanted)),
          m_askAgain(askAgainWhenMapped)
    {
        if (window->testAttribute(Qt::WA_WState_Created))
            watch();
        else
            window->installEventFilter(this); // the native window comes with the first show
    }

protected:
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        if (watched == m_window && event->type() == QEvent::Show) {
            m_window->removeEventFilter(this);
            watch();
        } else if (watched != m_window && event->type() == QEvent::Expose && m_window->windowHandle()->isExposed() &&
                   !m_mapped.isValid()) {
            QWindow *handle = m_window->windowHandle();
            handle->removeEventFilter(this);
            m_mapped.start();
            if (m_askAgain && handle->position() != m_asked)
                handle->setPosition(m_asked);
        }
        return QObject::eventFilter(watched, event);
    }

private:
    void watch()
    {
        m_window->windowHandle()->installEventFilter(this);
        onFrameExtents(this, m_window, [this](QMargins frame, QPoint client) { settle(frame, client); });
    }

    void settle(QMargins frame, QPoint client)
    {
        constexpr qint64 settlingMilliseconds = 2000;
        if (m_mapped.isValid() && m_mapped.hasExpired(settlingMilliseconds)) {
            deleteLater(); // a later change is the desktop's own affair
            return;
        }
        const std::optional<quiz::Point> moved = quiz::settledClient(
            pointOf(m_asked), marginsOf(m_assumed), marginsOf(frame), pointOf(client), pointOf(m_wanted(frame)));
        if (!moved)
            return;
        m_asked = pointOf(*moved);
        m_assumed = frame;
        m_window->windowHandle()->setPosition(m_asked);
        if (m_mapped.isValid())
            deleteLater(); // once
    }

    QWidget *m_window;
    QPoint m_asked;
    QMargins m_assumed;
    WantedCorner m_wanted;
    bool m_askAgain;
    QElapsedTimer m_mapped;
};

} // namespace

void centreOnDesktop(QWidget *window)
{
    const QScreen *screen = QGuiApplication::primaryScreen();
    if (!screen)
        return;
    const quiz::Box desktop = boxOf(screen->virtualGeometry());
    const QSize client = window->size();
    const auto centred = [desktop, client](QMargins frame) {
        const quiz::Box box = quiz::centredOn(desktop, client.width() + frame.left() + frame.right(),
                                              client.height() + frame.top() + frame.bottom());
        return QPoint(box.left, box.top);
    };
    std::optional<QMargins> frame = frameExtentsBeforeMap(window);
    if (!frame)
        frame = windowsFrameMargins(window);
    if (frame) {
        // The native window exists now, so the position is the client area's; the window
        // manager puts the frame around it where it was asked to, and nothing jumps.
        const QPoint position = centred(*frame) + QPoint(frame->left(), frame->top());
        window->setGeometry(QRect(position, client));
        new SettlePlace(window, position, *frame, centred, true);
    } else {
        // Qt moves the frame as far as it knows it (not at all before the first map here).
        const QRect outer = window->frameGeometry();
        const QRect inner = window->geometry();
        const QMargins known(inner.left() - outer.left(), inner.top() - outer.top(), outer.right() - inner.right(),
                             outer.bottom() - inner.bottom());
        const QPoint corner = centred(known);
        window->move(corner);
        new SettlePlace(window, corner + QPoint(known.left(), known.top()), known, centred, false);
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
    if (const std::optional<QMargins> frame = windowsFrameMargins(window)) {
        window->setGeometry(QRect(corner + QPoint(frame->left(), frame->top()), window->size()));
    } else {
        window->move(corner); // Qt puts the frame there once it knows the frame
        new SettlePlace(
            window, corner, QMargins(), [corner](QMargins) { return corner; }, false);
    }
}

} // namespace ui
