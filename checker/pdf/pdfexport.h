// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "checker/portabletest.h"

#include <string>

namespace checker {

// The test on paper, as a PDF's bytes: the title, every question numbered with its five
// choices, then the answer key on a page of its own. A4, in Liberation Sans, embedded, so the
// text can be selected and searched. Throws NotMade (testexport.h) when the face is missing.
// Where the process has no application object yet, one is made for this call on a platform
// that needs no display.
std::string pdfOf(const PortableTest &test);

} // namespace checker
