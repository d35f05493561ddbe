// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QImage>

// The drawings the files in pictures/ were made from (scripts/make-pictures), kept so that the
// tests can hold the files to them.
namespace testsupport::painted {

// 32 x 32: diagonal bands under "K++"; other sides paint the same drawing scaled, smoothed.
QImage programIcon(int side = 32);
QImage door();   // 18 x 18: an open door with an exit sign, olive background
QImage smiley(); // 29 x 27: a smiling face on white

} // namespace testsupport::painted
