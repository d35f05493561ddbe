// SPDX-License-Identifier: GPL-3.0-or-later
#include "checker/counts.h"

namespace checker {

// Picks the noun's form by the last two digits, then by the last one: 12 takes many, 22 few, 21
// one, and 0 many.
std::string counted(std::int32_t n, const char *one, const char *few, const char *many)
{
    const auto tens = n % 100;
    const auto units = n % 10;
    const char *word = tens >= 11 && tens <= 14 ? many : units == 1 ? one : units >= 2 && units <= 4 ? few : many;
    return std::to_string(n) + " " + word;
}

std::string questionsCounted(std::int32_t n)
{
    return counted(n, "питання", "питання", "питань");
}

} // namespace checker
