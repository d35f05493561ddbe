// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QtGui/qtguiglobal.h>

#if QT_CONFIG(xcb) && defined(KVARTOL_HAS_XCB)
#include <xcb/xcb.h>

#include <array>
#endif

class QEvent;
class QWidget;

namespace ui {

// What both programs tell an X11 window manager themselves. On other platforms, and where no
// window manager reads it, this does nothing.

// A window that belongs with another one (a dialog, a box) stays off the task bar and the
// pager, where a window manager would list it all the same (icewm lists transient windows).
// Written on every show, before the window is mapped.
void keepOffTaskbar(QWidget *window);
// The same, written once now, for a window about to be mapped.
void writeOffTaskbar(QWidget *window);
// The same on a window's show: written before its map, asked of the window manager when
// the window comes back from minimised.
void keepOffTaskbarOnShow(QWidget *window, const QEvent &show);

// Minimised (WM_STATE Iconic) and still mapped: mutter and muffin keep a minimised window so,
// and then take no map for a way back, only an activation.
bool keptMappedWhileMinimised(QWidget *window);
// Asks the window manager to activate the window, un-minimised, now: without a time of ours,
// which mutter would find older than the pupil's last key or click and refuse.
void activateAtOnce(QWidget *window);

// Where the window manager moved a window without a word (icewm, by its title bar's height,
// after placing a dialog), Qt keeps the old position: popups then open off their field and
// clicks reach the wrong control. Tells Qt where the window stands, as the window manager's
// synthetic ConfigureNotify should have.
void correctStalePosition(QWidget *window);

#if QT_CONFIG(xcb) && defined(KVARTOL_HAS_XCB)
namespace x11 {
// Qt's own connection; null where Qt runs on another platform.
xcb_connection_t *x11Connection();
xcb_atom_t atom(xcb_connection_t *connection, const char *name);
// A client message about `window` to the window manager (sent to the root window), flushed.
void askWindowManager(xcb_connection_t *connection, xcb_window_t window, xcb_atom_t type,
                      const std::array<uint32_t, 5> &data);
} // namespace x11
#endif

} // namespace ui
