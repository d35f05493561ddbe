// SPDX-License-Identifier: GPL-3.0-or-later
#include "ui/startmemory.h"

namespace ui {

// Windows commits on demand and fails an allocation with bad_alloc.
bool addressSpaceLeft(std::size_t)
{
    return true;
}

} // namespace ui
