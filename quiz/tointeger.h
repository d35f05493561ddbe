// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <cstdint>
#include <optional>
#include <string_view>

namespace quiz {

// Converts a key line: leading spaces only, then a decimal number with an optional sign in the
// 32-bit range, or a hexadecimal one ("$", "x", "X", "0x", "0X" and 1 to 8 digits) taken as a
// 32-bit pattern. Nothing may follow. Anything else gives no value.
std::optional<std::int32_t> toInteger(std::string_view text);

} // namespace quiz
