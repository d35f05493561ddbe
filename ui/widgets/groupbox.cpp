// SPDX-License-Identifier: GPL-3.0-or-later
#include "ui/widgets/groupbox.h"

#include "ui/widgets/accessiblechange.h"
#include "ui/widgets/drawing.h"

#include <QPainter>

#include <algorithm>

namespace widgets {

// Paints an etched frame whose top line is interrupted by a caption. The layers in paintEvent must
// keep their order: background, the two rings, a patch in the Window colour that clears the line
// behind the caption, then the text. A caption equal to the present one causes neither a repaint
// nor an accessibility event.
GroupBox::GroupBox(QWidget *parent) : QWidget(parent)
{
    setFocusPolicy(Qt::NoFocus);
}

void GroupBox::setCaption(const QString &caption)
{
    if (caption == m_caption)
        return;
    m_caption = caption;
    update();
    notifyNameChanged(this);
}

void GroupBox::setColour(const QColor &colour)
{
    QPalette pal = palette();
    pal.setColor(QPalette::Window, colour);
    setPalette(pal);
    update();
}

int GroupBox::frameTop() const
{
    // Puts the frame's top line near the middle of the caption's height: a 13-pixel font gives 13
    // / 2 - 1 = 5.
    return fontMetrics().height() / 2 - 1;
}

QSize GroupBox::sizeHint() const
{
    const QFontMetrics metrics = fontMetrics();
    const int captionWidth = metrics.horizontalAdvance(stripMnemonics(m_caption));
    // Keeps 8 pixels on each side of the caption, the left one matching the offset in paintEvent;
    // 185 holds until the caption is wider than 169.
    return QSize(std::max(185, 8 + captionWidth + 8), metrics.height() + 90);
}

void GroupBox::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    const QPalette &pal = palette();
    painter.fillRect(rect(), pal.color(QPalette::Window));

    // Etched: the highlight ring one pixel right and below, the shadow ring over it.
    const QRect frame = rect().adjusted(0, frameTop(), 0, 0);
    drawFrame3D(painter, frame.adjusted(1, 1, 0, 0), pal.color(QPalette::Light), pal.color(QPalette::Light), 1);
    // Both rings have the same size, one pixel apart: in a box 100 wide the light one spans
    // columns 1 to 99, this one 0 to 98.
    drawFrame3D(painter, frame.adjusted(0, 0, -1, -1), pal.color(QPalette::Mid), pal.color(QPalette::Mid), 1);

    if (m_caption.isEmpty())
        return;
    const QFontMetrics metrics = fontMetrics();
    const QRect box(8, 0, metrics.horizontalAdvance(stripMnemonics(m_caption)), metrics.height());
    painter.fillRect(box, pal.color(QPalette::Window));
    painter.setPen(pal.color(QPalette::WindowText));
    painter.drawText(box, Qt::AlignLeft | Qt::AlignTop | Qt::TextSingleLine | Qt::TextShowMnemonic | Qt::TextDontClip,
                     m_caption);
}

} // namespace widgets
