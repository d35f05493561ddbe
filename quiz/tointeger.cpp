// SPDX-License-Identifier: GPL-3.0-or-later
#include "quiz/tointeger.h"

#include <limits>

namespace quiz {

namespace {

int hexDigitValue(char c)
{
    if (c >= '0' && c <= '9')
        return c - '0';
    if (c >= 'a' && c <= 'f')
        return c - 'a' + 10;
    if (c >= 'A' && c <= 'F')
        return c - 'A' + 10;
    return -1;
}

std::optional<std::int32_t> hexPattern(std::string_view digits)
{
    constexpr std::size_t MaxHexDigits = 8;
    if (digits.empty() || digits.size() > MaxHexDigits)
        return std::nullopt;
    std::uint32_t pattern = 0;
    for (const char c : digits) {
        const int value = hexDigitValue(c);
        if (value < 0)
            return std::nullopt;
        pattern = (pattern << 4) | static_cast<std::uint32_t>(value);
    }
    // Eight digits from 80000000 up are negative: the bits are taken as they stand.
    return static_cast<std::int32_t>(pattern);
}

std::optional<std::int32_t> signedDecimal(std::string_view text)
{
    bool negative = false;
    if (!text.empty() && (text.front() == '+' || text.front() == '-')) {
        negative = text.front() == '-';
        text.remove_prefix(1);
    }
    if (text.empty())
        return std::nullopt;

    // Accumulate the magnitude with room for -2^31; leading zeros may be many.
    const std::int64_t limit = negative ? -static_cast<std::int64_t>(std::numeric_limits<std::int32_t>::min())
                                        : std::numeric_limits<std::int32_t>::max();
    std::int64_t magnitude = 0;
    for (const char c : text) {
        if (c < '0' || c > '9')
            return std::nullopt;
        magnitude = magnitude * 10 + (c - '0');
        if (magnitude > limit)
            return std::nullopt;
    }
    return static_cast<std::int32_t>(negative ? -magnitude : magnitude);
}

} // namespace

std::optional<std::int32_t> toInteger(std::string_view text)
{
    // Only the space is skipped; a tab is an error like any other stray character.
    const auto first = text.find_first_not_of(' ');
    if (first == std::string_view::npos)
        return std::nullopt;
    text.remove_prefix(first);

    for (const std::string_view prefix : {"0x", "0X", "$", "x", "X"}) {
        if (text.starts_with(prefix))
            return hexPattern(text.substr(prefix.size()));
    }
    return signedDecimal(text);
}

} // namespace quiz
