// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <string>
#include <string_view>

namespace checker {

// The title and the choices are captions: "&" before a character underlines it instead of
// showing, "&&" shows one "&" and a last lone "&" shows nothing.
std::string shownCaption(std::string_view caption);

// The caption that shows text as it is.
std::string captionShowing(std::string_view text);

} // namespace checker
