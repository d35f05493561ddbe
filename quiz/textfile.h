#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace quiz {

// Splits a whole file's bytes into lines. A CR ends a line and one LF right after it belongs
// to that line end; a lone LF stays in the text; 0x1A ends the file. A final line break adds
// no empty line, and empty input has no lines. Lines keep their bytes unchanged.
std::vector<std::string> readLines(std::string_view bytes);

// Converts a key line: leading spaces only, then a decimal number with an optional sign in the
// 32-bit range, or a hexadecimal one ("$", "x", "X", "0x", "0X" and 1 to 8 digits) taken as a
// 32-bit pattern. Nothing may follow. Anything else gives no value.
std::optional<std::int32_t> toInteger(std::string_view text);

} // namespace quiz
