// SPDX-License-Identifier: GPL-3.0-or-later
#include "ui/programend_system.h"

namespace ui {

void connectTerminationSignals(void (*)()) {}

} // namespace ui
