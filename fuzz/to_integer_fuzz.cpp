// SPDX-License-Identifier: GPL-3.0-or-later
// quiz::toInteger against a reference of the key-line rule written apart from it.
#include "fuzz/invariant.h"

#include "quiz/tointeger.h"

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string_view>

namespace {

bool isDecimalDigit(char c)
{
    return c >= '0' && c <= '9';
}

// The position in the string is the digit's value: 'b' and 'B' are both found at 11.
std::optional<unsigned> hexValue(char c)
{
    constexpr std::string_view lower = "0123456789abcdef";
    constexpr std::string_view upper = "0123456789ABCDEF";
    if (const auto at = lower.find(c); at != std::string_view::npos)
        return static_cast<unsigned>(at);
    if (const auto at = upper.find(c); at != std::string_view::npos)
        return static_cast<unsigned>(at);
    return std::nullopt;
}

// Leading zeros count towards the eight digits, so "000000001" is refused although its value is 1.
// Eight digits fill at most 32 bits, so the sum cannot overflow.
std::optional<std::int32_t> referenceHex(std::string_view digits)
{
    if (digits.empty() || digits.size() > 8)
        return std::nullopt;
    std::uint64_t bits = 0;
    for (const char c : digits) {
        const auto v = hexValue(c);
        if (!v)
            return std::nullopt;
        bits = bits * 16 + *v;
    }
    // The pattern's top bit is the sign.
    const auto signedBits = static_cast<std::int64_t>(bits);
    // FFFFFFFF is 4294967295, less 4294967296 gives -1; 80000000 gives INT32_MIN.
    return static_cast<std::int32_t>(bits >= 0x80000000u ? signedBits - 0x100000000 : signedBits);
}

std::optional<std::int32_t> referenceDecimal(std::string_view text)
{
    const bool negative = !text.empty() && text[0] == '-';
    // Only one sign is dropped: "+-5" then fails at the '-', and a lone "-" is left empty and
    // refused.
    if (!text.empty() && (text[0] == '-' || text[0] == '+'))
        text.remove_prefix(1);
    if (text.empty())
        return std::nullopt;
    for (const char c : text) {
        if (!isDecimalDigit(c))
            return std::nullopt;
    }
    // Leading zeros say nothing; past ten significant digits no 32-bit value is left.
    while (text.size() > 1 && text[0] == '0')
        text.remove_prefix(1);
    // Ten digits reach at most 9999999999, which fits the 64-bit magnitude; the range check below
    // does the rest.
    if (text.size() > 10)
        return std::nullopt;
    std::int64_t magnitude = 0;
    for (const char c : text)
        magnitude = magnitude * 10 + (c - '0');
    // The sign comes before the range check, so -2147483648 passes while 2147483648 is refused.
    const std::int64_t value = negative ? -magnitude : magnitude;
    if (value < INT32_MIN || value > INT32_MAX)
        return std::nullopt;
    return static_cast<std::int32_t>(value);
}

// Only leading blanks are skipped; a tab or a trailing blank reaches the digit checks and fails. A
// sign before a prefix, as in "-$5", goes to the decimal rule and is refused at the '$'.
std::optional<std::int32_t> referenceKey(std::string_view text)
{
    while (!text.empty() && text[0] == ' ')
        text.remove_prefix(1);
    // The two-letter prefixes first: "0x5" is hexadecimal, not a zero with something after it.
    for (const std::string_view prefix : {"0x", "0X"}) {
        if (text.substr(0, 2) == prefix)
            return referenceHex(text.substr(2));
    }
    if (!text.empty() && (text[0] == '$' || text[0] == 'x' || text[0] == 'X'))
        return referenceHex(text.substr(1));
    return referenceDecimal(text);
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *data, std::size_t size)
{
    const std::string_view text(reinterpret_cast<const char *>(data), size);
    // Optionals are compared, so both must refuse the text or both must give the same value.
    fuzz::check(quiz::toInteger(text) == referenceKey(text), "toInteger disagrees with the reference rule");
    return 0;
}
