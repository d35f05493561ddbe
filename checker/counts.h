// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <cstdint>
#include <string>

// A number with its noun in the form Ukrainian gives it after that number. Below the messages,
// so that what makes a text (the import's second line) and the messages say counts alike.
namespace checker {

// 1 питання, 3 питання, 5 питань; 21 like 1, 11 to 14 like 5.
std::string counted(std::int32_t n, const char *one, const char *few, const char *many);

std::string questionsCounted(std::int32_t n); // "1 питання", "5 питань"

} // namespace checker
