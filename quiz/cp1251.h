// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <array>
#include <cstddef>
#include <optional>
#include <string>
#include <string_view>

namespace quiz {

// Test files and every text the program shows come in the Windows-1251 code page.
// All 256 bytes decode; the unassigned byte 0x98 becomes U+0098.
std::string cp1251ToUtf8(std::string_view bytes);

// The character of one byte, for converting straight to UTF-16 text.
char16_t cp1251CodeUnit(unsigned char byte);

// The characters of all 256 bytes, by byte: a long text converts a lookup a byte.
extern const std::array<char16_t, 256> Cp1251CodeUnits;

// The byte of one character, if the code page has it.
std::optional<char> cp1251Byte(char32_t codePoint);

// How many bytes at the start of text are ASCII: the same characters in Windows-1251 and UTF-8.
std::size_t asciiRun(std::string_view text);

// The reverse; a character the code page lacks (or malformed UTF-8) becomes '?'.
std::string utf8ToCp1251(std::string_view text);

} // namespace quiz
