// SPDX-License-Identifier: GPL-3.0-or-later
#include "ui/sessionbus.h"

namespace ui {

// No library of the program looks for a session bus on Windows.
void keepOffAbsentSessionBus() {}

} // namespace ui
