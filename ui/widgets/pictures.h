// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QIcon>
#include <QPixmap>

// The program's pictures, painted in code.
namespace widgets::pictures {

// 32 x 32: diagonal bands under "K++"; other sides paint the same drawing scaled, smoothed.
QPixmap programIcon(int side = 32);
QIcon programIconSet(); // the icon at 1 to 4 times 32 pixels, so no screen density blurs it; made
                        // when a window first shows it
QPixmap doorPicture();        // 18 x 18: an open door with an exit sign, olive background
QPixmap greyedDoorPicture();  // 18 x 18: the same, greyed
QPixmap smileyPicture();      // 29 x 27: a smiling face on white

// A picture's disabled look: its dark pixels become a shadow silhouette over a highlight copy
// one pixel down-right; everything else takes the colour of the bottom-left pixel.
QPixmap greyed(const QPixmap &picture);

} // namespace widgets::pictures
