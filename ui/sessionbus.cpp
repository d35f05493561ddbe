// SPDX-License-Identifier: GPL-3.0-or-later
#include "ui/sessionbus.h"

#include <cstdio>
#include <string_view>

namespace ui {

namespace {

// A D-Bus address value: bytes other than these are written as %XX.
std::string escapedAddressValue(const std::string &value)
{
    std::string escaped;
    for (const char c : value) {
        const auto byte = static_cast<unsigned char>(c);
        const bool plain = (byte >= 'a' && byte <= 'z') || (byte >= 'A' && byte <= 'Z') ||
                           (byte >= '0' && byte <= '9') ||
                           std::string_view("-_/.\\*").find(c) != std::string_view::npos;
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

} // namespace ui
