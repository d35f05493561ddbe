// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "checker/fixcopy_system.h"

#include <cerrno>
#include <string_view>

// What the safe writer's new copies and the save in place both do the same way.
namespace checker::copysteps {

// The errno a write gives back when a held end stopped it.
inline constexpr copysystem::Error StoppedBySignal = EINTR;

// Writes all of bytes, a piece at a time so that an end is heard soon; gives 0 or the errno.
copysystem::Error writeAll(const copysystem::File &file, std::string_view bytes, const copysystem::EndsHeld &held);

} // namespace checker::copysteps
