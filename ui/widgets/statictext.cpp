// SPDX-License-Identifier: GPL-3.0-or-later
#include "ui/widgets/statictext.h"

namespace widgets {

StaticText::StaticText(QWidget *parent) : Caption(parent) {}

void StaticText::fitToText()
{
    resize(extentOf(text()) + QSize(4, 4)); // resize keeps the top-left corner
}

} // namespace widgets
