// SPDX-License-Identifier: GPL-3.0-or-later
#include "sessionbus.h"

#include <QByteArray>
#include <QtGlobal>

#if defined(Q_OS_UNIX)
#include <sys/stat.h>
#include <unistd.h>
#endif

#include <cstdio>
#include <cstdlib>
#include <string_view>

namespace ui {

namespace {

// A D-Bus address value: bytes other than these are written as %XX.
std::string escapedAddressValue(const std::string &value)
{
    std::string escaped;
    for (const char c : value) {
        const auto byte = static_cast<unsigned char>(c);
        const bool plain = (byte >= 'a' && byte <= 'z') || (byte >= 'A' && byte <= 'Z')
            || (byte >= '0' && byte <= '9')
            || std::string_view("-_/.\\*").find(c) != std::string_view::npos;
        if (plain) {
            escaped += c;
        } else {
            char hex[4];
            std::snprintf(hex, sizeof hex, "%%%02x", byte);
            escaped += hex;
        }
    }
    return escaped;
}

#if defined(Q_OS_UNIX)
// The socket libdbus itself would take: XDG_RUNTIME_DIR/bus, a socket of this user's.
std::optional<std::string> findUserBusSocket()
{
    const char *runtimeDir = std::getenv("XDG_RUNTIME_DIR");
    if (!runtimeDir || !*runtimeDir)
        return std::nullopt;
    const std::string path = std::string(runtimeDir) + "/bus";
    struct stat status {};
    if (::stat(path.c_str(), &status) != 0 || !S_ISSOCK(status.st_mode)
        || status.st_uid != ::getuid())
        return std::nullopt;
    return path;
}
#endif

} // namespace

std::optional<std::string> sessionBusAddressToSet(const char *givenAddress,
                                                  const std::optional<std::string> &userBusSocket)
{
    if (givenAddress && *givenAddress)
        return std::nullopt;
    if (userBusSocket)
        return "unix:path=" + escapedAddressValue(*userBusSocket);
    // No transport of that name: connecting fails at once, and nothing is launched for it.
    return std::string("disabled:");
}

void keepOffAbsentSessionBus()
{
#if defined(Q_OS_UNIX)
    const auto address =
        sessionBusAddressToSet(std::getenv("DBUS_SESSION_BUS_ADDRESS"), findUserBusSocket());
    if (address)
        qputenv("DBUS_SESSION_BUS_ADDRESS", QByteArray::fromStdString(*address));
#endif
}

} // namespace ui
