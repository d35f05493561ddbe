// SPDX-License-Identifier: GPL-3.0-or-later
#include "ui/x11frame.h"
#include "ui/windowsframe.h"
#include "ui/x11client.h"

#include <QAbstractNativeEventFilter>
#include <QEvent>
#include <QGuiApplication>
#include <QPointer>
#include <QWidget>
#include <QWindow>

#if QT_CONFIG(xcb) && defined(KVARTOL_HAS_XCB)

#include <xcb/xcb.h>

#include <algorithm>
#include <array>
#include <chrono>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <thread>
#endif

namespace ui {

#if QT_CONFIG(xcb) && defined(KVARTOL_HAS_XCB)

namespace {

using x11::atom;
using x11::x11Connection;

template <typename T>
using Reply = std::unique_ptr<T, decltype(&std::free)>;

xcb_window_t rootOf(xcb_connection_t *connection)
{
    return xcb_setup_roots_iterator(xcb_get_setup(connection)).data->root;
}

Reply<xcb_get_property_reply_t> property(xcb_connection_t *connection, xcb_window_t window, xcb_atom_t name,
                                         xcb_atom_t type, uint32_t longs)
{
    const auto cookie = xcb_get_property(connection, 0, window, name, type, 0, longs);
    return {xcb_get_property_reply(connection, cookie, nullptr), &std::free};
}

bool windowManagerSupports(xcb_connection_t *connection, xcb_atom_t feature)
{
    const auto supported =
        property(connection, rootOf(connection), atom(connection, "_NET_SUPPORTED"), XCB_ATOM_ATOM, 4096);
    if (!supported || supported->format != 32)
        return false;
    const auto *atoms = static_cast<const xcb_atom_t *>(xcb_get_property_value(supported.get()));
    const int count = xcb_get_property_value_length(supported.get()) / 4;
    return std::find(atoms, atoms + count, feature) != atoms + count;
}

constexpr const char *frameExtentsName = "_NET_FRAME_EXTENTS";

std::optional<QMargins> frameExtentsOf(xcb_connection_t *connection, xcb_window_t id, xcb_atom_t extents)
{
    const auto reply = property(connection, id, extents, XCB_ATOM_CARDINAL, 4);
    if (!reply || reply->format != 32 || xcb_get_property_value_length(reply.get()) != 16)
        return std::nullopt;
    const auto *sides = static_cast<const uint32_t *>(xcb_get_property_value(reply.get()));
    // left, right, top, bottom
    return QMargins(int(sides[0]), int(sides[2]), int(sides[1]), int(sides[3]));
}

} // namespace

std::optional<QMargins> frameExtentsBeforeMap(QWidget *window)
{
    xcb_connection_t *connection = x11Connection();
    if (!connection)
        return std::nullopt;
    const xcb_atom_t request = atom(connection, "_NET_REQUEST_FRAME_EXTENTS");
    if (!windowManagerSupports(connection, request))
        return std::nullopt;
    const auto id = static_cast<xcb_window_t>(window->winId());
    const xcb_atom_t extents = atom(connection, frameExtentsName);

    x11::askWindowManager(connection, id, request, {});

    // The window manager answers at once when it is well; a busy or broken one costs a short
    // wait, then the window is placed without its frame.
    using namespace std::chrono;
    const auto deadline = steady_clock::now() + milliseconds(250);
    for (;;) {
        if (const std::optional<QMargins> frame = frameExtentsOf(connection, id, extents))
            return frame;
        if (steady_clock::now() > deadline)
            return std::nullopt;
        std::this_thread::sleep_for(milliseconds(2));
    }
}

namespace {

void writeFrameButtons(QWidget *window, FrameButtons buttons)
{
    xcb_connection_t *connection = x11Connection();
    if (!connection)
        return;
    enum : uint32_t {
        Functions = 1,
        Decorations = 2,
        FunctionMove = 4,
        FunctionMinimise = 8,
        FunctionClose = 32,
        DecorBorder = 2,
        DecorTitle = 8,
        DecorMenu = 16,
        DecorMinimise = 32,
    };
    uint32_t functions = FunctionMove;
    uint32_t decorations = DecorBorder | DecorTitle;
    if (buttons != FrameButtons::None) {
        functions |= FunctionClose;
        decorations |= DecorMenu; // the close box lives with the system menu
    }
    if (buttons == FrameButtons::MinimiseAndClose) {
        functions |= FunctionMinimise;
        decorations |= DecorMinimise;
    }
    const std::array<uint32_t, 5> hints{Functions | Decorations, functions, decorations, 0, 0};
    const xcb_atom_t motif = atom(connection, "_MOTIF_WM_HINTS");
    xcb_change_property(connection, XCB_PROP_MODE_REPLACE, static_cast<xcb_window_t>(window->winId()), motif, motif, 32,
                        hints.size(), hints.data());
    xcb_flush(connection);
}

// Qt gives every window the application's icon as it makes the native window and whenever
// the icon changes.
void removeIcon(QWidget *window)
{
    if (xcb_connection_t *connection = x11Connection()) {
        xcb_delete_property(connection, static_cast<xcb_window_t>(window->winId()), atom(connection, "_NET_WM_ICON"));
        xcb_flush(connection);
    }
}

// Everything that could give a window beside the main one an entry or an icon of its own,
// written before each map: Qt merges its own _NET_WM_STATE with what it finds there.
void writeSecondaryHints(QWidget *window, const QEvent &show)
{
    if (show.spontaneous()) { // back from minimised: the window manager knows it already
        keepOffTaskbarOnShow(window, show);
        return;
    }
    xcb_connection_t *connection = x11Connection();
    if (!connection)
        return;
    const auto id = static_cast<xcb_window_t>(window->winId());
    QWindow *handle = window->windowHandle();
    // A window transient for the client leader, or a dialog transient for nothing, is taken as
    // transient for the whole program and kept above the main window; one without a transient
    // parent may lie behind it, so it is a normal window to the window manager (the Motif hints
    // and the fixed size still give it a dialog's frame).
    const bool transient = handle->transientParent();
    if (!transient && handle->type() == Qt::Dialog)
        handle->setFlags((handle->flags() & ~Qt::WindowType_Mask) | Qt::Window);

    const xcb_atom_t type = atom(connection, "_NET_WM_WINDOW_TYPE");
    const xcb_atom_t kind = atom(connection, transient ? "_NET_WM_WINDOW_TYPE_DIALOG" : "_NET_WM_WINDOW_TYPE_NORMAL");
    xcb_change_property(connection, XCB_PROP_MODE_REPLACE, id, type, XCB_ATOM_ATOM, 32, 1, &kind);

    keepOffTaskbarOnShow(window, show);
    removeIcon(window);
}

class FrameExtentsWatch : public QObject, public QAbstractNativeEventFilter {
public:
    FrameExtentsWatch(QObject *owner, QWidget *window, std::function<void(QMargins, QPoint)> told)
        : QObject(owner), m_window(window), m_told(std::move(told))
    {
        xcb_connection_t *connection = x11Connection();
        if (!connection)
            return;
        m_extents = atom(connection, frameExtentsName);
        m_id = static_cast<xcb_window_t>(window->winId());
        qApp->installNativeEventFilter(this);
    }
    ~FrameExtentsWatch() override { qApp->removeNativeEventFilter(this); }

    bool nativeEventFilter(const QByteArray &eventType, void *message, qintptr *) override
    {
        if (eventType != "xcb_generic_event_t")
            return false;
        const auto *event = static_cast<const xcb_generic_event_t *>(message);
        if ((event->response_type & 0x7f) != XCB_PROPERTY_NOTIFY)
            return false;
        const auto *notify = reinterpret_cast<const xcb_property_notify_event_t *>(event);
        if (notify->window == m_id && notify->atom == m_extents && notify->state == XCB_PROPERTY_NEW_VALUE)
            QMetaObject::invokeMethod(this, &FrameExtentsWatch::tell, Qt::QueuedConnection);
        return false; // Qt marks its own frame margins stale from the same event
    }

private:
    void tell()
    {
        xcb_connection_t *connection = x11Connection();
        if (!connection || !m_window)
            return;
        const std::optional<QMargins> frame = frameExtentsOf(connection, m_id, m_extents);
        const auto cookie = xcb_translate_coordinates(connection, m_id, rootOf(connection), 0, 0);
        const Reply<xcb_translate_coordinates_reply_t> where(
            xcb_translate_coordinates_reply(connection, cookie, nullptr), &std::free);
        if (frame && where)
            m_told(*frame, QPoint(where->dst_x, where->dst_y));
    }

    QPointer<QWidget> m_window;
    std::function<void(QMargins, QPoint)> m_told;
    xcb_window_t m_id = XCB_WINDOW_NONE;
    xcb_atom_t m_extents = XCB_ATOM_NONE;
};

} // namespace

void dropSizeStates(QWidget *window)
{
    xcb_connection_t *connection = x11Connection();
    if (!connection || !window->windowHandle())
        return;
    const auto id = static_cast<xcb_window_t>(window->winId());
    const xcb_atom_t netState = atom(connection, "_NET_WM_STATE");
    const auto states = property(connection, id, netState, XCB_ATOM_ATOM, 64);
    if (!states || states->format != 32)
        return;
    const auto *held = static_cast<const xcb_atom_t *>(xcb_get_property_value(states.get()));
    const int count = xcb_get_property_value_length(states.get()) / 4;
    for (const char *name :
         {"_NET_WM_STATE_MAXIMIZED_VERT", "_NET_WM_STATE_MAXIMIZED_HORZ", "_NET_WM_STATE_FULLSCREEN"}) {
        const xcb_atom_t state = atom(connection, name);
        if (std::find(held, held + count, state) == held + count)
            continue;
        x11::askWindowManager(connection, id, netState, {0 /* remove */, state, 0, 1 /* from an application */});
    }
}

void onFrameExtents(QObject *owner, QWidget *window, std::function<void(QMargins frame, QPoint client)> told)
{
    new FrameExtentsWatch(owner, window, std::move(told));
}

#else

std::optional<QMargins> frameExtentsBeforeMap(QWidget *)
{
    return std::nullopt;
}

void dropSizeStates(QWidget *) {}
void onFrameExtents(QObject *, QWidget *, std::function<void(QMargins, QPoint)>) {}

namespace {
void writeFrameButtons(QWidget *, FrameButtons) {}
void writeSecondaryHints(QWidget *, const QEvent &) {}
void removeIcon(QWidget *) {}
} // namespace

#endif

namespace {

// Qt rewrites its hints when it makes the native window; the show comes after that and before
// the window is mapped, which is when the window manager reads them.
class FrameHintsKeeper : public QObject {
public:
    FrameHintsKeeper(QWidget *window, FrameButtons buttons, bool secondary)
        : QObject(window), m_buttons(buttons), m_secondary(secondary)
    {}

protected:
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        auto *window = static_cast<QWidget *>(watched);
        if (event->type() == QEvent::Show) {
            if (m_secondary)
                writeSecondaryHints(window, *event); // first: a new window type rewrites Qt's hints
            writeFrameButtons(window, m_buttons);
        } else if (event->type() == QEvent::WindowIconChange && m_secondary &&
                   window->testAttribute(Qt::WA_WState_Created)) {
            removeIcon(window);
        }
        return QObject::eventFilter(watched, event);
    }

private:
    FrameButtons m_buttons;
    bool m_secondary;
};

} // namespace

void keepFrameButtons(QWidget *window, FrameButtons buttons)
{
    setWindowsFrame(window, buttons);
    window->installEventFilter(new FrameHintsKeeper(window, buttons, false));
}

void keepSecondaryWindow(QWidget *window, FrameButtons buttons)
{
    setWindowsFrame(window, buttons);
    window->installEventFilter(new FrameHintsKeeper(window, buttons, true));
}

} // namespace ui
