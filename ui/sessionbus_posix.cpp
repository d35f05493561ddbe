// SPDX-License-Identifier: GPL-3.0-or-later
#include "ui/sessionbus.h"

#include <QByteArray>
#include <QtGlobal>

#include <sys/stat.h>
#include <unistd.h>

#include <cstdlib>

namespace ui {

namespace {

// The socket libdbus itself would take: XDG_RUNTIME_DIR/bus, a socket of this user's.
std::optional<std::string> findUserBusSocket()
{
    const char *runtimeDir = std::getenv("XDG_RUNTIME_DIR");
    // Set but empty counts as unset; otherwise the path would become "/bus".
    if (!runtimeDir || !*runtimeDir)
        return std::nullopt;
    const std::string path = std::string(runtimeDir) + "/bus";
    struct stat status {};
    // A plain file, another user's socket or a failed stat all count as no socket, and
    // sessionBusAddressToSet then gives the address that connects nowhere.
    if (::stat(path.c_str(), &status) != 0 || !S_ISSOCK(status.st_mode) || status.st_uid != ::getuid())
        return std::nullopt;
    return path;
}

} // namespace

void keepOffAbsentSessionBus()
{
    const auto address = sessionBusAddressToSet(std::getenv("DBUS_SESSION_BUS_ADDRESS"), findUserBusSocket());
    // No value means the environment already names a bus, which is left as it stands.
    if (address)
        qputenv("DBUS_SESSION_BUS_ADDRESS", QByteArray::fromStdString(*address));
}

} // namespace ui
