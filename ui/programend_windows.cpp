// SPDX-License-Identifier: GPL-3.0-or-later
#include "programend_system.h"

namespace ui {

void connectTerminationSignals(void (*)()) {}

} // namespace ui
