// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <cstddef>
#include <string_view>

namespace ui {

// How many bytes of one line of UTF-8 text are worth showing: more than the largest screen
// holds of it in the application's font, wrapped or not. Asks the screens: the GUI thread's.
std::size_t screenfulBytes();

// The text's first most bytes or fewer, cut where a UTF-8 character starts.
std::string_view utf8Start(std::string_view text, std::size_t most);

} // namespace ui
