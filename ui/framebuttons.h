// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

namespace ui {

// The title-bar buttons a fixed window offers beside moving, whichever system draws its frame.
enum class FrameButtons { None, Close, MinimiseAndClose };

} // namespace ui
