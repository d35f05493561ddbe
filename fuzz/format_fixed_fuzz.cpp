// SPDX-License-Identifier: GPL-3.0-or-later
// quiz::formatFixed for any double, 0 to 3 decimals and widths 0 to 8.
//
// Input: one byte for the decimals, one for the width, then either the eight bytes of a double
// (so every bit pattern can come) or its text for strtod (so seeds can be written by hand).
#include "fuzz/invariant.h"

#include "quiz/assessment.h"

#include <array>
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <string_view>

namespace {

using fuzz::check;

// A non-negative decimal split at its point.
struct Fixed {
    std::string whole;
    std::string fraction;
};

// The first rounding through the C library's printf, which rounds the exact binary value with
// ties to even: 18 significant digits from 10 up, 17 places below.
Fixed firstRoundingByPrintf(double magnitude)
{
    std::array<char, 512> text{};
    Fixed f;
    if (magnitude >= 10) {
        std::snprintf(text.data(), text.size(), "%.17e", magnitude);
        const std::string_view s(text.data());
        const auto e = s.find('e');
        const int exponent = std::atoi(s.data() + e + 1);
        const std::string digits = std::string(s.substr(0, 1)) + std::string(s.substr(2, e - 2));
        const auto wholeDigits = static_cast<std::size_t>(exponent) + 1;
        f.whole = digits.substr(0, wholeDigits);
        if (f.whole.size() < wholeDigits)
            f.whole.append(wholeDigits - f.whole.size(), '0');
        if (digits.size() > wholeDigits)
            f.fraction = digits.substr(wholeDigits);
    } else {
        std::snprintf(text.data(), text.size(), "%.17f", magnitude);
        const std::string_view s(text.data());
        const auto point = s.find('.');
        f.whole = s.substr(0, point);
        f.fraction = s.substr(point + 1);
    }
    return f;
}

// Adds one at the last digit of a digit string.
std::string plusOne(std::string digits)
{
    auto i = digits.size();
    while (i > 0 && digits[i - 1] == '9')
        digits[--i] = '0';
    if (i == 0)
        return '1' + digits;
    ++digits[i - 1];
    return digits;
}

std::string expectedText(double value, int decimals)
{
    Fixed f = firstRoundingByPrintf(std::fabs(value));
    const auto places = static_cast<std::size_t>(decimals);
    f.fraction.append(places + 1, '0');
    std::string kept = f.whole + f.fraction.substr(0, places);
    if (f.fraction[places] >= '5')
        kept = plusOne(kept);
    const std::size_t wholeDigits = kept.size() - places;
    std::string text = value < 0 ? "-" : "";
    text += kept.substr(0, wholeDigits);
    if (places > 0)
        text += '.' + kept.substr(wholeDigits);
    return text;
}

double valueOf(std::string_view rest)
{
    double value = 0;
    if (rest.size() == sizeof value) {
        std::memcpy(&value, rest.data(), sizeof value);
        return value;
    }
    const std::string text(rest); // strtod wants the terminating NUL
    return std::strtod(text.c_str(), nullptr);
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *data, std::size_t size)
{
    if (size < 2)
        return 0;
    const int decimals = data[0] % 4;
    const int width = data[1] % 9;
    const double value = valueOf(std::string_view(reinterpret_cast<const char *>(data) + 2, size - 2));

    const std::string out = quiz::formatFixed(value, decimals, width);

    check(out.size() >= static_cast<std::size_t>(width), "shorter than the width");
    const auto first = out.find_first_not_of(' ');
    check(first != std::string::npos, "nothing but blanks");
    const std::string core = out.substr(first);
    check(core.find(' ') == std::string::npos, "a blank after the first character");
    check(first == 0 || out.size() == static_cast<std::size_t>(width), "padded past the width");
    check(core.find(',') == std::string::npos, "a comma as separator");

    if (std::isnan(value)) {
        check(core == "NAN", "NaN is not written NAN");
        return 0;
    }
    if (std::isinf(value)) {
        check(core == (value < 0 ? "-INF" : "INF"), "infinity is not written INF or -INF");
        return 0;
    }

    check(core.find_first_not_of("-.0123456789") == std::string::npos, "a stray character");
    check(core == expectedText(value, decimals), "the digits differ from the two roundings");

    // And the text stands for the value, within half the last decimal and the first rounding.
    const long double back = std::strtold(core.c_str(), nullptr);
    const long double exact = value;
    const long double tolerance = 0.5L * std::pow(10.0L, -decimals) + 1e-17L * std::fmax(1.0L, std::fabs(exact));
    check(std::fabs(back - exact) <= tolerance, "the text does not read back as the value");
    return 0;
}
