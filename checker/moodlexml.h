// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "checker/portabletest.h"
#include "checker/sink.h"

#include <string>
#include <string_view>

namespace checker {

// Text for XML character data and attribute values: & < > " and ' as entities.
std::string xmlEscaped(std::string_view text);
void putXmlEscaped(Sink &sink, std::string_view text);

// Moodle XML: a <quiz> holding a category question with the title, then one single-answer
// multichoice question a test question, the right answer at fraction 100 and the others at 0.
// Texts are plain_text, so the platform shows them as the program does, markup and all.
void writeMoodleXml(const PortableTest &test, Sink &sink);
std::string writeMoodleXml(const PortableTest &test);

} // namespace checker
