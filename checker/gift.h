// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "checker/portabletest.h"
#include "checker/sink.h"

#include <string>
#include <string_view>

namespace checker {

// Text with GIFT's special characters ~ = # { } : and \ escaped by a backslash.
std::string giftEscaped(std::string_view text);
void putGiftEscaped(Sink &sink, std::string_view text);

// Moodle's GIFT format, UTF-8 with CR LF line ends: the title as the category, then one
// multiple-choice block a question, plain text, the right choice "=" and the others "~".
void writeGift(const PortableTest &test, Sink &sink);
std::string writeGift(const PortableTest &test);

} // namespace checker
