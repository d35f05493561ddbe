// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "quiz/testbank.h"

#include <QString>

namespace bench {

// Creates the windows with titlePath chosen in the open dialog; false (and the windows gone,
// the current folder back) when the test did not load.
bool openWindowsOn(const QString &titlePath, const QString &startDir);

// Puts the main window back to just after the load. Cheaper than making it anew and, unlike
// the last answer, it never opens the results window.
void restartRun(const quiz::TestBank &loaded);

} // namespace bench
