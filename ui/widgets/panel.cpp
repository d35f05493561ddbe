// SPDX-License-Identifier: GPL-3.0-or-later
#include "ui/widgets/panel.h"

#include "ui/widgets/accessiblechange.h"
#include "ui/widgets/drawing.h"

#include <QPainter>

#include <algorithm>

namespace widgets {

namespace {

// Top-left and bottom-right colours of a bevel of the given kind.
std::pair<QColor, QColor> bevelColours(BevelKind kind, const QPalette &palette)
{
    const QColor shadow = palette.color(QPalette::Mid);
    const QColor highlight = palette.color(QPalette::Light);
    // The light comes from the top left, so a sunken area has its dark sides there and a raised
    // one its light sides.
    if (kind == BevelKind::Lowered)
        return {shadow, highlight};
    return {highlight, shadow};
}

// Returns what is left inside the bevel for the next layer; without a bevel that is the whole of
// rect, just as frameInset() counts no width for it.
QRect drawBevel(QPainter &painter, const QRect &rect, BevelKind kind, int width, const QPalette &palette)
{
    if (kind == BevelKind::None)
        return rect;
    const auto [topLeft, bottomRight] = bevelColours(kind, palette);
    return drawFrame3D(painter, rect, topLeft, bottomRight, width);
}

} // namespace

Panel::Panel(QWidget *parent) : QWidget(parent)
{
    setFocusPolicy(Qt::NoFocus);
}

void Panel::setCaption(const QString &caption)
{
    // An unchanged caption causes neither a repaint nor a name change for screen readers.
    if (caption == m_caption)
        return;
    m_caption = caption;
    update();
    notifyNameChanged(this); // the caption is what a screen reader reads
}

QString Panel::shownCaption() const
{
    // The limit is the caption's full length, so the panel's width plays no part: sizeHint()
    // measures this text to ask for the width it needs.
    return stripMnemonics(oneLinePart(QStringView(m_caption), m_caption.size(), false).toString());
}

QColor Panel::colour() const
{
    return palette().color(QPalette::Window);
}

void Panel::setColour(const QColor &colour)
{
    QPalette pal = palette();
    // Without a colour group this sets the role for active, inactive and disabled alike, so the
    // fill keeps its colour in each state.
    pal.setColor(QPalette::Window, colour);
    setPalette(pal);
    update();
}

void Panel::setBevels(BevelKind outer, BevelKind inner, int bevelWidth, int borderWidth)
{
    m_outer = outer;
    m_inner = inner;
    // A negative width counts as 0; otherwise frameInset() could go below zero and the border step
    // in paintEvent() would enlarge the area.
    m_bevelWidth = qMax(0, bevelWidth);
    m_borderWidth = qMax(0, borderWidth);
    update();
}

void Panel::setCaptionAlignment(Qt::Alignment horizontal)
{
    // Vertical flags are dropped because paintEvent() adds its own vertical centring.
    m_alignment = horizontal & Qt::AlignHorizontal_Mask;
    update();
}

void Panel::setSingleBorder(bool on)
{
    m_singleBorder = on;
    update();
}

int Panel::frameInset() const
{
    const int outer = m_outer == BevelKind::None ? 0 : m_bevelWidth;
    const int inner = m_inner == BevelKind::None ? 0 : m_bevelWidth;
    // Must add up to the same layers paintEvent() draws. With the single border, two bevels of
    // width 1 and a border of 3 it is 2 + 1 + 3 + 1 = 7.
    return (m_singleBorder ? 2 : 0) + outer + m_borderWidth + inner;
}

QRect Panel::captionArea() const
{
    const int inset = frameInset();
    return rect().adjusted(inset, inset, -inset, -inset);
}

qsizetype Panel::mostShownCharacters() const
{
    const qsizetype most = mostVisibleCharacters(font(), captionArea().width());
    // Centred, the middle shows, and either side of it reaches an edge.
    return m_alignment & Qt::AlignLeft ? most : 2 * most;
}

QSize Panel::sizeHint() const
{
    const QFontMetrics metrics = fontMetrics();
    const int frame = 2 * frameInset();
    // Leaves 8 spare pixels across and 4 down. A caption 50 wide in a font 15 high, with the
    // default bevel, gives 60 x 21.
    return QSize(metrics.horizontalAdvance(shownCaption()) + frame + 8, metrics.height() + frame + 4);
}

void Panel::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    QRect area = rect();
    if (m_singleBorder)
        area = drawSunkenEdge(painter, area, palette());
    // The fill comes before the bevels, which are drawn over it; the border band between them is
    // simply this colour left showing.
    painter.fillRect(area, palette().color(QPalette::Window));
    area = drawBevel(painter, area, m_outer, m_bevelWidth, palette());
    area.adjust(m_borderWidth, m_borderWidth, -m_borderWidth, -m_borderWidth);
    area = drawBevel(painter, area, m_inner, m_bevelWidth, palette());

    const QString text = shownPartOf(QStringView(m_caption)).toString();
    if (text.isEmpty() || !area.isValid())
        return;
    // Keeps a caption wider than the area from running over the bevels.
    painter.setClipRect(area);
    painter.setPen(palette().color(QPalette::WindowText));
    painter.setFont(font());
    painter.drawText(
        area, int(m_alignment | Qt::AlignVCenter) | Qt::TextSingleLine | Qt::TextExpandTabs | Qt::TextShowMnemonic,
        text);
}

} // namespace widgets
