// SPDX-License-Identifier: GPL-3.0-or-later
#include "quiz/cp1251.h"

#include "quiz/utf8.h"

#include <algorithm>
#include <array>
#include <cstdint>

namespace quiz {

namespace {

// Code points of bytes 0x80 to 0xFF; below 0x80 the code page is ASCII. 0x98 is unassigned and
// passes through as U+0098, the way Windows and ICU decode it.
constexpr std::array<char16_t, 128> HighHalf = {
    0x0402, 0x0403, 0x201A, 0x0453, 0x201E, 0x2026, 0x2020, 0x2021, // 80
    0x20AC, 0x2030, 0x0409, 0x2039, 0x040A, 0x040C, 0x040B, 0x040F, // 88
    0x0452, 0x2018, 0x2019, 0x201C, 0x201D, 0x2022, 0x2013, 0x2014, // 90
    0x0098, 0x2122, 0x0459, 0x203A, 0x045A, 0x045C, 0x045B, 0x045F, // 98
    0x00A0, 0x040E, 0x045E, 0x0408, 0x00A4, 0x0490, 0x00A6, 0x00A7, // A0
    0x0401, 0x00A9, 0x0404, 0x00AB, 0x00AC, 0x00AD, 0x00AE, 0x0407, // A8
    0x00B0, 0x00B1, 0x0406, 0x0456, 0x0491, 0x00B5, 0x00B6, 0x00B7, // B0
    0x0451, 0x2116, 0x0454, 0x00BB, 0x0458, 0x0405, 0x0455, 0x0457, // B8
    0x0410, 0x0411, 0x0412, 0x0413, 0x0414, 0x0415, 0x0416, 0x0417, // C0
    0x0418, 0x0419, 0x041A, 0x041B, 0x041C, 0x041D, 0x041E, 0x041F, // C8
    0x0420, 0x0421, 0x0422, 0x0423, 0x0424, 0x0425, 0x0426, 0x0427, // D0
    0x0428, 0x0429, 0x042A, 0x042B, 0x042C, 0x042D, 0x042E, 0x042F, // D8
    0x0430, 0x0431, 0x0432, 0x0433, 0x0434, 0x0435, 0x0436, 0x0437, // E0
    0x0438, 0x0439, 0x043A, 0x043B, 0x043C, 0x043D, 0x043E, 0x043F, // E8
    0x0440, 0x0441, 0x0442, 0x0443, 0x0444, 0x0445, 0x0446, 0x0447, // F0
    0x0448, 0x0449, 0x044A, 0x044B, 0x044C, 0x044D, 0x044E, 0x044F, // F8
};

// The byte of each character the code page has, by its 256-character page: only pages 0x00,
// 0x04, 0x20 and 0x21 hold any. 0 stands for none, since only U+0000 is byte 0.
constexpr std::array<std::uint8_t, 0x22> PageSlot = [] {
    std::array<std::uint8_t, 0x22> slot{};
    slot.fill(0xFF);
    slot[0x00] = 0;
    slot[0x04] = 1;
    slot[0x20] = 2;
    slot[0x21] = 3;
    return slot;
}();

constexpr auto PageBytes = [] {
    std::array<std::array<unsigned char, 256>, 4> pages{};
    for (unsigned b = 0; b < 0x80; ++b)
        pages[0][b] = static_cast<unsigned char>(b);
    for (std::size_t i = 0; i < HighHalf.size(); ++i) {
        const char16_t cp = HighHalf[i];
        pages[PageSlot[cp >> 8]][cp & 0xFF] = static_cast<unsigned char>(0x80 + i);
    }
    return pages;
}();

// The UTF-8 form of each byte, for decoding without a call per byte.
struct Utf8Form {
    std::array<char, 3> bytes{};
    std::uint8_t length = 0;
};

constexpr auto Utf8Forms = [] {
    std::array<Utf8Form, 256> forms{};
    for (unsigned b = 0; b < 256; ++b) {
        const char16_t cp = b < 0x80 ? static_cast<char16_t>(b) : HighHalf[b - 0x80];
        auto &form = forms[b];
        if (cp < 0x80) {
            form.bytes = {static_cast<char>(cp), 0, 0};
            form.length = 1;
        } else if (cp < 0x800) {
            form.bytes = {static_cast<char>(0xC0 | (cp >> 6)), static_cast<char>(0x80 | (cp & 0x3F)), 0};
            form.length = 2;
        } else {
            form.bytes = {static_cast<char>(0xE0 | (cp >> 12)), static_cast<char>(0x80 | ((cp >> 6) & 0x3F)),
                          static_cast<char>(0x80 | (cp & 0x3F))};
            form.length = 3;
        }
    }
    return forms;
}();

bool isAscii(char c)
{
    return static_cast<unsigned char>(c) < 0x80;
}

} // namespace

std::size_t asciiRun(std::string_view text)
{
    return static_cast<std::size_t>(std::find_if_not(text.begin(), text.end(), isAscii) - text.begin());
}

// Filled before any code runs, so a converter in another start-up initialiser finds it whole.
constinit const std::array<char16_t, 256> Cp1251CodeUnits = [] {
    std::array<char16_t, 256> units{};
    for (std::size_t b = 0; b < units.size(); ++b)
        units[b] = b < 0x80 ? static_cast<char16_t>(b) : HighHalf[b - 0x80];
    return units;
}();

std::optional<char> cp1251Byte(char32_t cp)
{
    if (cp < 0x80)
        return static_cast<char>(cp);
    if ((cp >> 8) >= PageSlot.size() || PageSlot[cp >> 8] == 0xFF)
        return std::nullopt;
    const auto byte = PageBytes[PageSlot[cp >> 8]][cp & 0xFF];
    if (byte == 0)
        return std::nullopt;
    return static_cast<char>(byte);
}

char16_t cp1251CodeUnit(unsigned char byte)
{
    return byte < 0x80 ? char16_t{byte} : HighHalf[byte - 0x80];
}

std::string cp1251ToUtf8(std::string_view bytes)
{
    std::string out;
    out.resize(bytes.size() * 3);
    char *to = out.data();
    while (!bytes.empty()) {
        const auto run = asciiRun(bytes);
        to = std::copy_n(bytes.data(), run, to);
        bytes.remove_prefix(run);
        for (; !bytes.empty() && !isAscii(bytes[0]); bytes.remove_prefix(1)) {
            const auto &form = Utf8Forms[static_cast<unsigned char>(bytes[0])];
            to = std::copy_n(form.bytes.data(), form.length, to);
        }
    }
    out.resize(static_cast<std::size_t>(to - out.data()));
    return out;
}

std::string utf8ToCp1251(std::string_view text)
{
    std::string out;
    out.resize(text.size());
    char *to = out.data();
    while (!text.empty()) {
        const auto run = asciiRun(text);
        to = std::copy_n(text.data(), run, to);
        text.remove_prefix(run);
        if (text.empty())
            break;
        const Decoded d = decodeUtf8(text);
        *to++ = d.valid ? cp1251Byte(d.codePoint).value_or('?') : '?';
        text.remove_prefix(d.length);
    }
    out.resize(static_cast<std::size_t>(to - out.data()));
    return out;
}

} // namespace quiz
