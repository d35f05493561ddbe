// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// Test parameters end up in test names, so raw Windows-1251 bytes and line ends are escaped.

#include <cstdio>
#include <string>
#include <string_view>

namespace testsupport {

inline std::string escaped(std::string_view bytes)
{
    std::string out = "\"";
    for (const char c : bytes) {
        const auto b = static_cast<unsigned char>(c);
        if (b == '\r') {
            out += "\\r";
        } else if (b == '\n') {
            out += "\\n";
        } else if (b < 0x20 || b >= 0x7F) {
            char hex[8];
            std::snprintf(hex, sizeof hex, "\\x%02X", b);
            out += hex;
        } else {
            out += c;
        }
    }
    return out + "\"";
}

} // namespace testsupport
