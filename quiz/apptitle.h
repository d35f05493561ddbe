// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <string>
#include <string_view>

namespace quiz {

// The program's name outside its windows, from the executable's path (UTF-8): the file name
// without its folder, cut at its first ".", and every character after the first in lower case.
std::string applicationTitleFor(std::string_view executablePath);

} // namespace quiz
