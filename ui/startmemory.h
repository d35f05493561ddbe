// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <cstddef>

namespace ui {

// Whether this process may still map need bytes more: false only under an address-space limit
// that leaves less. Some libraries under the toolkit (fontconfig, GLib) crash or abort when an
// allocation fails, so a start that cannot have what it needs is told before it begins.
// One file a system: startmemory_posix.cpp, startmemory_windows.cpp.
bool addressSpaceLeft(std::size_t need);

// About what a program's start takes beyond what is mapped at main: the toolkit, the fonts,
// the windows and the open dialog take some 40 MiB.
inline constexpr std::size_t StartNeed = std::size_t{64} << 20;

} // namespace ui
