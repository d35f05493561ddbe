// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <optional>
#include <string>

namespace ui {

// Where the program's D-Bus clients (Qt's accessibility bridge, GLib) are to look for the
// session bus when DBUS_SESSION_BUS_ADDRESS is unset or empty: the bus socket the user's
// session manager keeps in XDG_RUNTIME_DIR (userBusSocket, when it is there), otherwise no bus
// at all. Nothing to set when an address is given.
std::optional<std::string> sessionBusAddressToSet(const char *givenAddress,
                                                  const std::optional<std::string> &userBusSocket);

// Without an address libdbus and GLib fall back to autolaunch: where dbus-x11 is installed they
// start a bus daemon of their own that outlives the program and writes under ~/.dbus. The
// program writes nothing and leaves nothing running, so it points them where they can find the
// user's bus or, with none, at an address no client will launch anything for. One file a
// system: sessionbus_posix.cpp, sessionbus_windows.cpp.
void keepOffAbsentSessionBus();

} // namespace ui
