// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QColor>

// The named colours, and one fixed value for each desktop role the windows use
// (a classic grey desktop, so every school machine shows the same).
namespace widgets::colours {

inline const QColor clBlack{0, 0, 0};
inline const QColor clGreen{0, 128, 0};
inline const QColor clNavy{0, 0, 128};
inline const QColor clTeal{0, 128, 128};
inline const QColor clGray{128, 128, 128};
inline const QColor clRed{255, 0, 0};
inline const QColor clLime{0, 255, 0};
inline const QColor clYellow{255, 255, 0};
inline const QColor clBlue{0, 0, 255};
inline const QColor clFuchsia{255, 0, 255};
inline const QColor clAqua{0, 255, 255};
inline const QColor clWhite{255, 255, 255};

inline const QColor clBackground{58, 110, 165};
inline const QColor clInactiveCaption{128, 128, 128};
inline const QColor clMenu{212, 208, 200};
inline const QColor clWindow{255, 255, 255};
inline const QColor clWindowText{0, 0, 0};
inline const QColor clBtnFace{212, 208, 200};
inline const QColor clBtnShadow{128, 128, 128};
inline const QColor clInactiveCaptionText{212, 208, 200};
inline const QColor clBtnHighlight{255, 255, 255};

} // namespace widgets::colours
