// SPDX-License-Identifier: GPL-3.0-or-later
#include "ui/widgets/label.h"

namespace widgets {

Label::Label(QWidget *parent) : Caption(parent) {}

void Label::setAutoSize(bool on)
{
    m_autoSize = on;
    fitToText();
}

void Label::fitToText()
{
    if (!m_autoSize)
        return;
    // An empty caption still measures as one blank, so the label keeps a line's height.
    resize(extentOf(text().isEmpty() ? QStringLiteral(" ") : text()));
}

} // namespace widgets
