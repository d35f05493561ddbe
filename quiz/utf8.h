// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <cstddef>
#include <string>
#include <string_view>

namespace quiz {

void appendUtf8(std::string &out, char32_t codePoint);

struct Decoded {
    char32_t codePoint;
    std::size_t length; // bytes taken; on malformed input the maximal bad prefix, at least 1
    bool valid;
};

// One UTF-8 sequence at the start of a non-empty text, strict: no overlong forms, surrogates or
// values above U+10FFFF.
Decoded decodeUtf8(std::string_view text);

} // namespace quiz
