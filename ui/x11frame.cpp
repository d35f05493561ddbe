// SPDX-License-Identifier: GPL-3.0-or-later
#include "x11frame.h"
#include "windowsframe.h"
#include "x11client.h"

#include <QEvent>
#include <QGuiApplication>
#include <QWidget>

#if QT_CONFIG(xcb) && defined(KVARTOL_HAS_XCB)

#include <xcb/xcb.h>

#include <algorithm>
#include <array>
#include <chrono>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <thread>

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
    const xcb_atom_t extents = atom(connection, "_NET_FRAME_EXTENTS");

    xcb_client_message_event_t message = {};
    message.response_type = XCB_CLIENT_MESSAGE;
    message.format = 32;
    message.window = id;
    message.type = request;
    xcb_send_event(connection, 0, rootOf(connection),
                   XCB_EVENT_MASK_SUBSTRUCTURE_NOTIFY | XCB_EVENT_MASK_SUBSTRUCTURE_REDIRECT,
                   reinterpret_cast<const char *>(&message));
    xcb_flush(connection);

    // The window manager answers at once when it is well; a busy or broken one costs a short
    // wait, then the window is placed without its frame.
    using namespace std::chrono;
    const auto deadline = steady_clock::now() + milliseconds(250);
    for (;;) {
        const auto reply = property(connection, id, extents, XCB_ATOM_CARDINAL, 4);
        if (reply && reply->format == 32 && xcb_get_property_value_length(reply.get()) == 16) {
            const auto *sides = static_cast<const uint32_t *>(xcb_get_property_value(reply.get()));
            // left, right, top, bottom
            return QMargins(int(sides[0]), int(sides[2]), int(sides[1]), int(sides[3]));
        }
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
    xcb_change_property(connection, XCB_PROP_MODE_REPLACE, static_cast<xcb_window_t>(window->winId()), motif, motif,
                        32, hints.size(), hints.data());
    xcb_flush(connection);
}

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
    for (const char *name : {"_NET_WM_STATE_MAXIMIZED_VERT", "_NET_WM_STATE_MAXIMIZED_HORZ",
                             "_NET_WM_STATE_FULLSCREEN"}) {
        const xcb_atom_t state = atom(connection, name);
        if (std::find(held, held + count, state) == held + count)
            continue;
        xcb_client_message_event_t message = {};
        message.response_type = XCB_CLIENT_MESSAGE;
        message.format = 32;
        message.window = id;
        message.type = netState;
        message.data.data32[0] = 0; // remove
        message.data.data32[1] = state;
        message.data.data32[3] = 1; // from an application
        xcb_send_event(connection, 0, rootOf(connection),
                       XCB_EVENT_MASK_SUBSTRUCTURE_NOTIFY | XCB_EVENT_MASK_SUBSTRUCTURE_REDIRECT,
                       reinterpret_cast<const char *>(&message));
    }
    xcb_flush(connection);
}

#else

std::optional<QMargins> frameExtentsBeforeMap(QWidget *)
{
    return std::nullopt;
}

void dropSizeStates(QWidget *) {}

namespace {
void writeFrameButtons(QWidget *, FrameButtons) {}
} // namespace

#endif

namespace {

// Qt rewrites its hints when it makes the native window; the show comes after that and before
// the window is mapped, which is when the window manager reads them.
class FrameButtonsKeeper : public QObject {
public:
    FrameButtonsKeeper(QWidget *window, FrameButtons buttons)
        : QObject(window), m_buttons(buttons)
    {
    }

protected:
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        if (event->type() == QEvent::Show)
            writeFrameButtons(static_cast<QWidget *>(watched), m_buttons);
        return QObject::eventFilter(watched, event);
    }

private:
    FrameButtons m_buttons;
};

} // namespace

void keepFrameButtons(QWidget *window, FrameButtons buttons)
{
    setWindowsFrame(window, buttons);
    window->installEventFilter(new FrameButtonsKeeper(window, buttons));
}
