// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "checker/portabletest.h"
#include "checker/sink.h"

#include <optional>
#include <string>
#include <string_view>

namespace checker {

// Text with GIFT's special characters ~ = # { } : and \ escaped by a backslash.
std::string giftEscaped(std::string_view text);
void putGiftEscaped(Sink &sink, std::string_view text);

// The first of the GIFT reader's own placeholders ("&&058;" and the like) in text: the reader
// turns each into the character it stands for, and no escape keeps one as it is written.
std::optional<std::string> giftPlaceholderIn(std::string_view text);
// The character a placeholder stands for.
std::string giftPlaceholderStandsFor(std::string_view placeholder);

// Moodle's GIFT format, UTF-8 with CR LF line ends: the title as the category, then one
// multiple-choice block a question, plain text, the right choice "=" and the others "~". A
// choice the reader would take for a weight ("%20%...") or a text format ("[html]...") is
// written after the mark that keeps it a text.
void writeGift(const PortableTest &test, Sink &sink);
std::string writeGift(const PortableTest &test);

} // namespace checker
