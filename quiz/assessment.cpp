// SPDX-License-Identifier: GPL-3.0-or-later
#include "quiz/assessment.h"

#include <charconv>
#include <cmath>
#include <cstdint>
#include <string_view>

namespace quiz {

double markOf(std::int32_t correct, std::int32_t total)
{
    if (correct == 0)
        return 1.0;
    if (total <= 0)
        return 0.0;
    // The division comes first, in long double, and the result is rounded to double once.
    return static_cast<double>((11.0L / total) * correct);
}

double percentOf(std::int32_t correct, std::int32_t total)
{
    if (total <= 0)
        return 0.0;
    return static_cast<double>((correct / static_cast<long double>(total)) * 100);
}

namespace {

// A non-negative decimal as digits with the point after the first pointPos of them.
struct DecimalDigits {
    std::string digits;
    std::size_t pointPos = 0;
};

// The exact binary value rounded, ties to even, to 18 significant digits from 10 up and to 17
// decimal places below. to_chars is exact and, unlike printf, never looks at the locale.
DecimalDigits firstRounding(double magnitude)
{
    // Room for 18 digits, a point, a sign and a three-digit exponent.
    std::array<char, 64> storage{};
    char *const buffer = storage.data();
    char *const bufferEnd = buffer + storage.size();
    DecimalDigits d;
    if (magnitude >= 10) {
        const auto r = std::to_chars(buffer, bufferEnd, magnitude, std::chars_format::scientific, 17);
        const std::string_view text(buffer, static_cast<std::size_t>(r.ptr - buffer));
        const auto e = text.find('e');
        for (const char c : text.substr(0, e)) {
            if (c != '.')
                d.digits += c;
        }
        int exponent = 0;
        const std::string_view exp = text.substr(e + 1);
        std::from_chars(exp.data() + (exp.front() == '+' ? 1 : 0), exp.data() + exp.size(), exponent);
        d.pointPos = static_cast<std::size_t>(exponent) + 1;
        if (d.digits.size() < d.pointPos)
            d.digits.append(d.pointPos - d.digits.size(), '0');
    } else {
        const auto r = std::to_chars(buffer, bufferEnd, magnitude, std::chars_format::fixed, 17);
        const std::string_view text(buffer, static_cast<std::size_t>(r.ptr - buffer));
        d.pointPos = text.find('.');
        d.digits = std::string(text.substr(0, d.pointPos)) + std::string(text.substr(d.pointPos + 1));
    }
    return d;
}

// Keeps `decimals` places; a 5 or more in the first dropped place rounds up.
void roundHalfAway(DecimalDigits &d, std::size_t decimals)
{
    const std::size_t keep = d.pointPos + decimals;
    if (d.digits.size() <= keep) {
        d.digits.append(keep - d.digits.size(), '0');
        return;
    }
    const bool up = d.digits[keep] >= '5';
    d.digits.resize(keep);
    if (!up)
        return;
    for (std::size_t i = keep; i-- > 0;) {
        if (d.digits[i] != '9') {
            ++d.digits[i];
            return;
        }
        d.digits[i] = '0';
    }
    d.digits.insert(d.digits.begin(), '1');
    ++d.pointPos;
}

std::string padLeft(std::string text, int minWidth)
{
    if (minWidth > 0 && text.size() < static_cast<std::size_t>(minWidth))
        text.insert(0, static_cast<std::size_t>(minWidth) - text.size(), ' ');
    return text;
}

} // namespace

std::string formatFixed(double value, int decimals, int minWidth)
{
    if (std::isnan(value))
        return padLeft("NAN", minWidth);
    if (std::isinf(value))
        return padLeft(value < 0 ? "-INF" : "INF", minWidth);

    const auto places = static_cast<std::size_t>(decimals > 0 ? decimals : 0);
    DecimalDigits d = firstRounding(std::fabs(value));
    roundHalfAway(d, places);

    std::string text = value < 0 ? "-" : "";
    text.append(d.digits, 0, d.pointPos);
    if (places > 0) {
        text += '.';
        text.append(d.digits, d.pointPos, places);
    }
    return padLeft(std::move(text), minWidth);
}

std::string markCaption(std::int32_t correct, std::int32_t total)
{
    return formatFixed(markOf(correct, total), 0, 2);
}

std::array<std::string, 4> statisticsLines(std::int32_t correct, std::int32_t total)
{
    const std::int64_t wrong = std::int64_t{total} - correct; // computed, not the wrong counter
    // The "C" opening the third line is the Latin capital letter, as the results window has it.
    return {
        "Вірних відповідей : " + std::to_string(correct) + "\r",
        "Неправильних відповідей : " + std::to_string(wrong) + "\r",
        "Cтатистична оцінка : " + formatFixed(markOf(correct, total), 2, 2) + "\r",
        "Матеріал засвоєно на : " + formatFixed(percentOf(correct, total), 1, 3) + " %\r",
    };
}

} // namespace quiz
