// SPDX-License-Identifier: GPL-3.0-or-later
#include "ui/x11client.h"

#include <QEvent>
#include <QGuiApplication>
#include <QWidget>
#include <QWindow>

#if QT_CONFIG(xcb) && defined(KVARTOL_HAS_XCB)

#include <QtGui/qguiapplication_platform.h>

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <vector>
#endif

namespace ui {

#if QT_CONFIG(xcb) && defined(KVARTOL_HAS_XCB)

namespace x11 {

// The connection stays Qt's own: callers borrow it, take null as a reason to do nothing, and must
// not close it.
xcb_connection_t *x11Connection()
{
    if (QGuiApplication::platformName() != QLatin1String("xcb"))
        return nullptr;
    auto *x11 = qGuiApp->nativeInterface<QNativeInterface::QX11Application>();
    return x11 ? x11->connection() : nullptr;
}

// Each call is a blocking round trip to the X server, as nothing is cached here. The 0 asks the
// server to create an atom it does not know yet, so XCB_ATOM_NONE comes back only when the request
// itself fails.
xcb_atom_t atom(xcb_connection_t *connection, const char *name)
{
    const auto cookie = xcb_intern_atom(connection, 0, static_cast<uint16_t>(strlen(name)), name);
    // xcb hands a reply over as malloc memory the caller must release, hence std::free as the
    // deleter here and for the other replies below.
    const std::unique_ptr<xcb_intern_atom_reply_t, decltype(&std::free)> reply(
        xcb_intern_atom_reply(connection, cookie, nullptr), &std::free);
    return reply ? reply->atom : xcb_atom_t(XCB_ATOM_NONE);
}

void askWindowManager(xcb_connection_t *connection, xcb_window_t window, xcb_atom_t type,
                      const std::array<uint32_t, 5> &data)
{
    // Zeroed first, so that no stray stack bytes go out: xcb_send_event sends a full 32-byte
    // event, of which the five data values fill the last 20.
    xcb_client_message_event_t message = {};
    message.response_type = XCB_CLIENT_MESSAGE;
    message.format = 32;
    message.window = window;
    message.type = type;
    std::copy(data.begin(), data.end(), message.data.data32);
    const xcb_window_t root = xcb_setup_roots_iterator(xcb_get_setup(connection)).data->root;
    // A window manager listens for these substructure events on the root window; the mask is what
    // makes the server pass the message on to it.
    xcb_send_event(connection, 0, root, XCB_EVENT_MASK_SUBSTRUCTURE_NOTIFY | XCB_EVENT_MASK_SUBSTRUCTURE_REDIRECT,
                   reinterpret_cast<const char *>(&message));
    xcb_flush(connection);
}

} // namespace x11

// Before the map the window manager has not seen the window: the states are the client's to
// write, and Qt adds its own (modal, above...) to what it finds there rather than replace it.
namespace {

// An empty result stands for a failed read as well as for a property that is not set, since the
// server reports format 0 for the latter. At most 64 atoms are read.
std::vector<xcb_atom_t> statesOf(xcb_connection_t *connection, xcb_window_t id, xcb_atom_t state)
{
    const auto cookie = xcb_get_property(connection, 0, id, state, XCB_ATOM_ATOM, 0, 64);
    const std::unique_ptr<xcb_get_property_reply_t, decltype(&std::free)> reply(
        xcb_get_property_reply(connection, cookie, nullptr), &std::free);
    if (!reply || reply->format != 32)
        return {};
    const auto *atoms = static_cast<const xcb_atom_t *>(xcb_get_property_value(reply.get()));
    // The length is in bytes and an atom takes four: 12 bytes give three atoms.
    return {atoms, atoms + xcb_get_property_value_length(reply.get()) / 4};
}

// The skip states the window does not hold yet.
std::vector<xcb_atom_t> missingSkips(xcb_connection_t *connection, const std::vector<xcb_atom_t> &states)
{
    // Holds two atoms at most, task bar before pager; askOffTaskbar counts on that to fit them
    // into one message.
    std::vector<xcb_atom_t> missing;
    for (const char *name : {"_NET_WM_STATE_SKIP_TASKBAR", "_NET_WM_STATE_SKIP_PAGER"}) {
        const xcb_atom_t skip = x11::atom(connection, name);
        if (std::find(states.begin(), states.end(), skip) == states.end())
            missing.push_back(skip);
    }
    return missing;
}

} // namespace

// Reads the list, appends what is missing and writes it all back, so a second call changes
// nothing. A window holding only a modal state ends up with three: modal, skip task bar, skip
// pager. winId() makes the native window if there is none yet.
void writeOffTaskbar(QWidget *window)
{
    xcb_connection_t *connection = x11::x11Connection();
    if (!connection)
        return;
    const auto id = static_cast<xcb_window_t>(window->winId());
    const xcb_atom_t state = x11::atom(connection, "_NET_WM_STATE");
    std::vector<xcb_atom_t> states = statesOf(connection, id, state);
    const std::vector<xcb_atom_t> missing = missingSkips(connection, states);
    states.insert(states.end(), missing.begin(), missing.end());
    xcb_change_property(connection, XCB_PROP_MODE_REPLACE, id, state, XCB_ATOM_ATOM, 32,
                        static_cast<uint32_t>(states.size()), states.data());
    xcb_flush(connection);
}

// Once mapped, the states are the window manager's: rewriting the property from an earlier
// read would put back what it took away meanwhile (kwin's HIDDEN after un-minimising), and
// mutter reads the property only at the map. A request is what they all honour then, made
// only for what the window manager dropped: fluxbox redoes its window's state on each one.
void askOffTaskbar(QWidget *window)
{
    xcb_connection_t *connection = x11::x11Connection();
    if (!connection)
        return;
    const auto id = static_cast<xcb_window_t>(window->winId());
    const xcb_atom_t state = x11::atom(connection, "_NET_WM_STATE");
    const std::vector<xcb_atom_t> missing = missingSkips(connection, statesOf(connection, id, state));
    if (missing.empty())
        return;
    // One message can carry two states. If only the pager state was dropped, it moves into the
    // first slot and the second is XCB_ATOM_NONE.
    x11::askWindowManager(connection, id, state,
                          {1 /* add */, missing[0], missing.size() > 1 ? missing[1] : xcb_atom_t(XCB_ATOM_NONE),
                           1 /* from an application */});
}

bool keptMappedWhileMinimised(QWidget *window)
{
    xcb_connection_t *connection = x11::x11Connection();
    // The handle is tested before winId() is called, because winId() would create a native window
    // merely to answer the question.
    if (!connection || !window->windowHandle())
        return false;
    const auto id = static_cast<xcb_window_t>(window->winId());
    const xcb_atom_t wmState = x11::atom(connection, "WM_STATE");
    // WM_STATE is both the name and the type of this property. One 32-bit unit is enough, as the
    // state comes first. Both requests go out before either reply is awaited, which saves a round
    // trip.
    const auto stateCookie = xcb_get_property(connection, 0, id, wmState, wmState, 0, 1);
    const auto mapCookie = xcb_get_window_attributes(connection, id);
    const std::unique_ptr<xcb_get_property_reply_t, decltype(&std::free)> state(
        xcb_get_property_reply(connection, stateCookie, nullptr), &std::free);
    const std::unique_ptr<xcb_get_window_attributes_reply_t, decltype(&std::free)> attributes(
        xcb_get_window_attributes_reply(connection, mapCookie, nullptr), &std::free);
    constexpr uint32_t iconic = 3;
    // The checks on the reply must come before its value is read. Any failed read gives false. A
    // window that is mapped inside an unmapped parent still counts as mapped, since only
    // XCB_MAP_STATE_UNMAPPED is ruled out.
    return state && state->format == 32 && xcb_get_property_value_length(state.get()) >= 4 &&
           *static_cast<const uint32_t *>(xcb_get_property_value(state.get())) == iconic && attributes &&
           attributes->map_state != XCB_MAP_STATE_UNMAPPED;
}

void activateAtOnce(QWidget *window)
{
    xcb_connection_t *connection = x11::x11Connection();
    if (!connection)
        return;
    x11::askWindowManager(connection, static_cast<xcb_window_t>(window->winId()),
                          x11::atom(connection, "_NET_ACTIVE_WINDOW"), {1 /* from an application */, XCB_CURRENT_TIME});
}

void correctStalePosition(QWidget *window)
{
    xcb_connection_t *connection = x11::x11Connection();
    QWindow *handle = window->windowHandle();
    if (!connection || !handle)
        return;
    const auto id = static_cast<xcb_window_t>(window->winId());
    const auto cookie = xcb_get_geometry(connection, id);
    const std::unique_ptr<xcb_get_geometry_reply_t, decltype(&std::free)> geometry(
        xcb_get_geometry_reply(connection, cookie, nullptr), &std::free);
    if (!geometry)
        return;
    // Translating the window's own corner gives root coordinates whatever frame surrounds it. The
    // x and y in the geometry reply are relative to the parent, which may be that frame, so only
    // its root and size are used.
    const auto where = xcb_translate_coordinates(connection, id, geometry->root, 0, 0);
    const std::unique_ptr<xcb_translate_coordinates_reply_t, decltype(&std::free)> origin(
        xcb_translate_coordinates_reply(connection, where, nullptr), &std::free);
    // Qt's position is in device-independent pixels and the server's in native ones: at a ratio of
    // 2, (100, 50) is compared as (200, 100). Where they agree nothing is sent.
    if (!origin ||
        (QPointF(handle->position()) * handle->devicePixelRatio()).toPoint() == QPoint(origin->dst_x, origin->dst_y))
        return;
    xcb_configure_notify_event_t moved = {};
    moved.response_type = XCB_CONFIGURE_NOTIFY;
    moved.event = id;
    moved.window = id;
    moved.above_sibling = XCB_NONE;
    moved.x = origin->dst_x;
    moved.y = origin->dst_y;
    moved.width = geometry->width;
    moved.height = geometry->height;
    // Sent to the window itself, so it comes back to Qt as an ordinary event. Qt's position
    // changes only once that event is processed, not by the time this returns.
    xcb_send_event(connection, 0, id, XCB_EVENT_MASK_STRUCTURE_NOTIFY, reinterpret_cast<const char *>(&moved));
    xcb_flush(connection);
}

#else

// Empty versions for builds without xcb, so that callers need no platform checks of their own.
void writeOffTaskbar(QWidget *) {}
void askOffTaskbar(QWidget *) {}

bool keptMappedWhileMinimised(QWidget *)
{
    return false;
}
void activateAtOnce(QWidget *) {}
void correctStalePosition(QWidget *) {}

#endif

void keepOffTaskbarOnShow(QWidget *window, const QEvent &show)
{
    // Qt's own show comes before the map; a spontaneous one tells of a window back from
    // minimised, still mapped or mapped again.
    if (show.spontaneous())
        askOffTaskbar(window);
    else
        writeOffTaskbar(window);
}

namespace {

class OffTaskbar : public QObject {
public:
    using QObject::QObject;

protected:
    // Works on the Show event before the widget itself gets it, then lets it through. The cast
    // holds because keepOffTaskbar installs this filter on widgets only.
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        if (event->type() == QEvent::Show)
            keepOffTaskbarOnShow(static_cast<QWidget *>(watched), *event);
        return QObject::eventFilter(watched, event);
    }
};

} // namespace

void keepOffTaskbar(QWidget *window)
{
    // The window is the filter's parent and deletes it. Install it before the first show, as an
    // earlier Show event is not made up for; each further call would add another filter.
    window->installEventFilter(new OffTaskbar(window));
}

} // namespace ui
