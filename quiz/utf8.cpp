// SPDX-License-Identifier: GPL-3.0-or-later
#include "quiz/utf8.h"

namespace quiz {

// Converts between code points and UTF-8 bytes, one code point a call, with no state kept. The
// encoder picks one to four bytes by the size of the value, which it takes as given. The decoder
// gets the length from the lead byte, then checks each following byte before shifting in its six
// bits.
void appendUtf8(std::string &out, char32_t cp)
{
    if (cp < 0x80) {
        out += static_cast<char>(cp);
    } else if (cp < 0x800) {
        // U+0416 becomes D0 96: its upper bits are 0x10, its low six 0x16.
        out += static_cast<char>(0xC0 | (cp >> 6));
        out += static_cast<char>(0x80 | (cp & 0x3F));
    } else if (cp < 0x10000) {
        out += static_cast<char>(0xE0 | (cp >> 12));
        out += static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (cp & 0x3F));
    } else {
        out += static_cast<char>(0xF0 | (cp >> 18));
        out += static_cast<char>(0x80 | ((cp >> 12) & 0x3F));
        out += static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (cp & 0x3F));
    }
}

Decoded decodeUtf8(std::string_view text)
{
    const auto byte = [&](std::size_t i) { return static_cast<unsigned char>(text[i]); };
    const unsigned char lead = byte(0);
    if (lead < 0x80)
        return {lead, 1, true};

    std::size_t length = 0;
    if (lead >= 0xC2 && lead <= 0xDF)
        length = 2;
    else if (lead >= 0xE0 && lead <= 0xEF)
        length = 3;
    else if (lead >= 0xF0 && lead <= 0xF4)
        length = 4;
    else
        return {0, 1, false};
    // The shift masks off the length marker: for three bytes, 0x7F >> 3 leaves 0x0F.
    char32_t cp = lead & (0x7Fu >> length);
    // The second byte's range is what rules out overlong forms, surrogates and U+110000 up.
    const unsigned char low = lead == 0xE0 ? 0xA0 : lead == 0xF0 ? 0x90 : 0x80;
    const unsigned char high = lead == 0xED ? 0x9F : lead == 0xF4 ? 0x8F : 0xBF;

    // A failure at byte i gives length i, leaving that byte to start the next sequence: E2 82 41
    // gives 2, and 41 is still to be read.
    for (std::size_t i = 1; i < length; ++i) {
        if (i >= text.size())
            return {0, i, false};
        const unsigned char b = byte(i);
        const bool inRange = i == 1 ? (b >= low && b <= high) : (b >= 0x80 && b <= 0xBF);
        if (!inRange)
            return {0, i, false};
        cp = (cp << 6) | (b & 0x3F);
    }
    return {cp, length, true};
}

} // namespace quiz
