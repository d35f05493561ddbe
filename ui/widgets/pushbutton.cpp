// SPDX-License-Identifier: GPL-3.0-or-later
#include "ui/widgets/pushbutton.h"

#include <QStyleOptionButton>
#include <QStylePainter>

#include <cmath>

namespace widgets {

// Draws, measures and sizes a button by two routes, chosen by longCaption() on each call: a short
// caption goes straight to QPushButton, a long one through cut(). sizeHint(), shownCaption() and
// paintEvent() share the one cut kept in m_cut, so repeated paints don't measure again until
// caption, font or contents width differs.
PushButton::PushButton(const QString &text, QWidget *parent) : QPushButton(text, parent) {}

QString PushButton::shownCaption() const
{
    return longCaption() ? cut().part : text();
}

const CaptionCut &PushButton::cut() const
{
    QStyleOptionButton option;
    initStyleOption(&option);
    const int width = style()->subElementRect(QStyle::SE_PushButtonContents, &option, this).width();
    const QString caption = text();
    // Compares the buffer's address, not its characters, so a hit costs the same for any length;
    // equal text in another buffer is merely cut again.
    if (m_cut.caption.constData() == caption.constData() && m_cut.caption.size() == caption.size() &&
        m_cut.width == width && m_cut.font == font())
        return m_cut.cut;

    m_cut = {caption, font(), width, cutCaption(caption, font(), width)};
    return m_cut.cut;
}

QSize PushButton::sizeHint() const
{
    if (!longCaption())
        return QPushButton::sizeHint();
    QStyleOptionButton option;
    initStyleOption(&option);
    // Capped while still a qreal, because converting a value beyond int's range is undefined;
    // 250.2 becomes 251.
    const int width = int(std::min<qreal>(std::ceil(cut().captionWidth), QWIDGETSIZE_MAX));
    const QSize content(width, fontMetrics().height());
    option.rect.setSize(content);
    return style()->sizeFromContents(QStyle::CT_PushButton, &option, content, this);
}

QSize PushButton::minimumSizeHint() const
{
    return longCaption() ? sizeHint() : QPushButton::minimumSizeHint();
}

void PushButton::paintEvent(QPaintEvent *event)
{
    if (!longCaption()) {
        QPushButton::paintEvent(event);
        return;
    }
    // As the style draws a push button: bevel, label, focus frame; the label with the part.
    QStylePainter painter(this);
    QStyleOptionButton option;
    initStyleOption(&option);
    painter.drawControl(QStyle::CE_PushButtonBevel, option);

    const CaptionCut &shown = cut();
    const QRect contents = style()->subElementRect(QStyle::SE_PushButtonContents, &option, this);
    QRect clip = contents; // where the whole caption would be cut off
    // The style shifts a pressed or checked button's label, so the clip has to move with it.
    if (option.state & (QStyle::State_On | QStyle::State_Sunken))
        clip.translate(style()->pixelMetric(QStyle::PM_ButtonShiftHorizontal, &option, this),
                       style()->pixelMetric(QStyle::PM_ButtonShiftVertical, &option, this));
    QStyleOptionButton label = option;
    // Widening both sides equally keeps the label's centre, and the translated rectangle still
    // covers the contents: a shift of 3.4 gives 5 pixels each side.
    const int slack = int(std::ceil(std::abs(shown.shift))) + 1;
    label.rect = contents.adjusted(-slack, 0, slack, 0);
    label.text = shown.part;
    painter.save();
    // Set before the translation, so the clip stays put while the label moves by the shift.
    painter.setClipRect(clip, Qt::IntersectClip);
    painter.translate(shown.shift, 0);
    painter.drawControl(QStyle::CE_PushButtonLabel, label);
    painter.restore();

    if (option.state & QStyle::State_HasFocus) {
        QStyleOptionFocusRect focus;
        focus.QStyleOption::operator=(option);
        focus.rect = style()->subElementRect(QStyle::SE_PushButtonFocusRect, &option, this);
        painter.drawPrimitive(QStyle::PE_FrameFocusRect, focus);
    }
}

} // namespace widgets
