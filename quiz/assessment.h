// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <array>
#include <cstdint>
#include <string>

namespace quiz {

// 1 for no right answer, else (11 / total) * correct; computed in long double, rounded once.
double markOf(std::int32_t correct, std::int32_t total);

// (correct / total) * 100, computed the same way.
double percentOf(std::int32_t correct, std::int32_t total);

// Writes a value with a fixed number of decimals: first rounded (ties to even) to 18 significant
// digits at 10 and above, to 17 decimal places below; then half away from zero at the last
// decimal kept; "." as separator whatever the locale; blanks on the left up to minWidth.
std::string formatFixed(double value, int decimals, int minWidth);

// The mark as the results window shows it, at least two characters wide ("11", " 6").
std::string markCaption(std::int32_t correct, std::int32_t total);

// The four statistics lines, UTF-8, each ending in a carriage return.
std::array<std::string, 4> statisticsLines(std::int32_t correct, std::int32_t total);

} // namespace quiz
