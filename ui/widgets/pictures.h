// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QIcon>
#include <QPixmap>

// The program's pictures, the files of pictures/ in its resources.
namespace widgets::pictures {

// The program icon (diagonal bands under "K++") at 1 to 4 times 32 pixels, so no screen density
// blurs it. One set serves every window.
QIcon programIconSet();
QPixmap doorPicture();       // 18 x 18: an open door with an exit sign, olive background
QPixmap greyedDoorPicture(); // 18 x 18: the same, greyed
QPixmap smileyPicture();     // 29 x 27: a smiling face on white

// A picture's disabled look: its dark pixels become a shadow silhouette over a highlight copy
// one pixel down-right; everything else takes the colour of the bottom-left pixel.
QPixmap greyed(const QPixmap &picture);

} // namespace widgets::pictures
