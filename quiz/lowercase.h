// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

namespace quiz {

// Unicode's simple lower-case mapping of one code point (the code point itself where it has
// no lower case). Needs no locale, so it is the same on every desktop.
char32_t toLowerCase(char32_t c);

} // namespace quiz
