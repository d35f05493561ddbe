// SPDX-License-Identifier: GPL-3.0-or-later
#include "ui/widgets/bitbutton.h"

#include "ui/widgets/drawing.h"
#include "ui/widgets/pictures.h"

#include <QBitmap>
#include <QImage>
#include <QStyleOptionButton>
#include <QStylePainter>

namespace widgets {

namespace {

// Draws a push button in two layers: the style paints an empty button, then picture and caption
// are placed by hand as one centred block. setGlyph prepares a normal and a greyed picture, and
// paintEvent picks one by the enabled state. contentSize measures the block for both sizeHint and
// paintEvent, so the room asked for and the room drawn in follow the same sum.
constexpr int glyphSpacing = 4;

// The colour of the bottom-left pixel is the picture's transparent colour.
QPixmap withTransparentCorner(const QPixmap &picture)
{
    // A null picture has height 0, so the corner row below would be -1.
    if (picture.isNull())
        return picture;
    const QImage image = picture.toImage();
    const QColor corner = image.pixelColor(0, image.height() - 1);
    QPixmap result = picture;
    // MaskInColor makes each pixel of the corner's colour transparent, also those inside the
    // picture that do not touch the corner.
    result.setMask(picture.createMaskFromColor(corner, Qt::MaskInColor));
    return result;
}

} // namespace

BitButton::BitButton(QWidget *parent) : QPushButton(parent)
{
    // Never the default button, even inside a dialog.
    setAutoDefault(false);
    setDefault(false);
}

void BitButton::setGlyph(const QPixmap &normal, const QPixmap &greyed)
{
    m_normal = withTransparentCorner(normal);
    // Derived from the unmasked normal picture; each picture is then masked by its own corner
    // colour, which may differ between the two.
    m_greyed = withTransparentCorner(greyed.isNull() ? pictures::greyed(normal) : greyed);
    updateGeometry();
    update();
}

void BitButton::setCloseKind()
{
    if (m_normal.isNull())
        setGlyph(pictures::doorPicture(), pictures::greyedDoorPicture());
    // A second connection would call close() twice for one click.
    if (m_closeKind)
        return;
    m_closeKind = true;
    // window() is looked up at the click, so a button moved to another window closes that one.
    connect(this, &QPushButton::clicked, this, [this] { window()->close(); });
}

QSize BitButton::sizeHint() const
{
    QStyleOptionButton option;
    initStyleOption(&option);
    const QSize contents = contentSize();
    return style()->sizeFromContents(QStyle::CT_PushButton, &option, contents, this);
}

QSize BitButton::contentSize() const
{
    const QFontMetrics metrics = fontMetrics();
    const int textWidth = metrics.horizontalAdvance(stripMnemonics(text()));
    // The gap counts only between two things: a 16-pixel picture and 30 pixels of text make 16 + 4
    // + 30 = 50, the picture alone 16.
    const int spacing = (!m_normal.isNull() && !text().isEmpty()) ? glyphSpacing : 0;
    return QSize(m_normal.width() + spacing + textWidth, qMax(m_normal.height(), metrics.height()));
}

void BitButton::paintEvent(QPaintEvent *)
{
    QStylePainter painter(this);
    QStyleOptionButton option;
    initStyleOption(&option);
    // The style draws the bevel and focus; picture and caption are placed here so the gap is exact.
    option.text.clear();
    option.icon = QIcon();
    painter.drawControl(QStyle::CE_PushButton, option);

    QRect area = rect();
    if (option.state & (QStyle::State_Sunken | QStyle::State_On))
        area.translate(style()->pixelMetric(QStyle::PM_ButtonShiftHorizontal, &option, this),
                       style()->pixelMetric(QStyle::PM_ButtonShiftVertical, &option, this));

    const QSize contents = contentSize();
    int x = area.left() + (area.width() - contents.width()) / 2;
    const QPixmap &glyph = isEnabled() ? m_normal : m_greyed;
    if (!glyph.isNull()) {
        // On a dense screen each picture pixel becomes a sharp square, not a blur.
        painter.setRenderHint(QPainter::SmoothPixmapTransform, false);
        painter.drawPixmap(x, area.top() + (area.height() - glyph.height()) / 2, glyph);
        x += glyph.width() + (text().isEmpty() ? 0 : glyphSpacing);
    }
    if (text().isEmpty())
        return;

    int flags = Qt::AlignLeft | Qt::AlignVCenter | Qt::TextSingleLine | Qt::TextShowMnemonic;
    if (!style()->styleHint(QStyle::SH_UnderlineShortcut, &option, this))
        flags |= Qt::TextHideMnemonic;
    // right() is the last column inside, hence the + 1. In a button 100 wide with contents of 50,
    // the picture starts at 25, the text at 45, and the text gets 99 + 1 - 45 = 55 pixels.
    const QRect textRect(x, area.top(), area.right() + 1 - x, area.height());
    if (isEnabled()) {
        painter.setPen(palette().color(QPalette::ButtonText));
        painter.drawText(textRect, flags, text());
        return;
    }
    // Greyed the classic way: a highlight copy one pixel down-right under the shadow.
    painter.setPen(palette().color(QPalette::Light));
    painter.drawText(textRect.translated(1, 1), flags, text());
    painter.setPen(palette().color(QPalette::Mid));
    painter.drawText(textRect, flags, text());
}

} // namespace widgets
