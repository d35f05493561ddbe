// SPDX-License-Identifier: GPL-3.0-or-later
#include "ui/widgets/pictures.h"

#include "ui/widgets/colours.h"

#include <QFile>
#include <QIconEngine>
#include <QImage>
#include <QPainter>
#include <QPainterPath>

#include <array>
#include <memory>
#include <new>
#include <utility>

namespace widgets::pictures {

namespace {

// Qt gives a null image where it could not get the memory for one, and painting into that
// fails in ways that cannot be told; so that is out of memory like any other.
QImage checked(QImage image)
{
    if (image.isNull())
        throw std::bad_alloc();
    return image;
}

QImage newImage(int width, int height, QImage::Format format)
{
    return checked(QImage(width, height, format));
}

const QColor olive{128, 128, 0};
const QColor purple{128, 0, 128};

// A two-colour checkerboard, aligned to the picture's pixel grid.
QBrush checkerboard(const QColor &even, const QColor &odd)
{
    QImage tile = newImage(2, 2, QImage::Format_RGB32);
    tile.setPixelColor(0, 0, even);
    tile.setPixelColor(1, 1, even);
    tile.setPixelColor(1, 0, odd);
    tile.setPixelColor(0, 1, odd);
    return QBrush(tile);
}

// A plus sign of 6 x 6 pixels, bars 2 thick, with its top-left corner at (left, top).
QPainterPath plusSign(int left, int top)
{
    QPainterPath path;
    path.moveTo(left + 2, top);
    for (const auto &[x, y] : {std::pair{4, 0}, {4, 2}, {6, 2}, {6, 4}, {4, 4}, {4, 6}, {2, 6},
                               {2, 4}, {0, 4}, {0, 2}, {2, 2}})
        path.lineTo(left + x, top + y);
    path.closeSubpath();
    return path;
}

constexpr std::array<int, 4> programIconSides{32, 64, 96, 128};

// The program icon's sides, made when a window first shows the icon (not at start): read from
// the pictures the build painted into the program's resources, or, in a program built without
// them, painted. One set serves every icon alive at the time.
std::shared_ptr<QIcon> sharedProgramIcon()
{
    static std::weak_ptr<QIcon> shared;
    if (auto sides = shared.lock())
        return sides;
    auto sides = std::make_shared<QIcon>();
    shared = sides;
    return sides;
}

class ProgramIconEngine final : public QIconEngine {
public:
    QPixmap pixmap(const QSize &size, QIcon::Mode mode, QIcon::State state) override
    {
        return icon().pixmap(size, 1.0, mode, state); // the caller applies its own density
    }
    void paint(QPainter *painter, const QRect &rect, QIcon::Mode mode, QIcon::State state) override
    {
        icon().paint(painter, rect, Qt::AlignCenter, mode, state);
    }
    QSize actualSize(const QSize &size, QIcon::Mode mode, QIcon::State state) override
    {
        return icon().actualSize(size, mode, state);
    }
    QList<QSize> availableSizes(QIcon::Mode mode, QIcon::State state) override
    {
        return icon().availableSizes(mode, state);
    }
    QIconEngine *clone() const override { return new ProgramIconEngine(*this); }
    QString key() const override { return QStringLiteral("KvartolProgramIcon"); }

private:
    const QIcon &icon()
    {
        QIcon &icon = *sides_;
        if (icon.isNull()) {
            for (const int side : programIconSides) {
                const QString file = QStringLiteral(":/kvartol/program-icon-%1.bmp").arg(side);
                if (QFile::exists(file))
                    icon.addFile(file, QSize(side, side));
                else
                    icon.addPixmap(programIcon(side));
            }
        }
        return icon;
    }

    std::shared_ptr<QIcon> sides_ = sharedProgramIcon();
};

} // namespace

QPixmap programIcon(int side)
{
    using namespace colours;
    QImage image = newImage(side, side, QImage::Format_RGB32);
    image.fill(clFuchsia);
    QPainter painter(&image);
    // The 32-pixel picture keeps its hard pixels; larger ones are the same drawing, smoothed.
    painter.setRenderHint(QPainter::Antialiasing, side != 32);
    painter.scale(side / 32.0, side / 32.0);
    painter.setPen(Qt::NoPen);

    // Bands run from bottom-left to top-right, bounded by lines x + y = c; thin black lines part
    // them. At 32 pixels each black line is the pixels with x + y = 15, 31 and 47.
    const auto band = [&painter](qreal from, qreal to, const QColor &colour) {
        const QPointF corners[] = {{from, 0}, {to, 0}, {0, to}, {0, from}};
        painter.setBrush(colour);
        painter.drawPolygon(corners, 4);
    };
    band(16.5, 31.5, clAqua);
    band(32.5, 47.5, clGreen);
    for (const qreal line : {15.5, 31.5, 47.5})
        band(line, line + 1, clBlack);

    QPainterPath letter;
    letter.moveTo(1, 4);
    for (const QPointF corner : {QPointF(5, 4), QPointF(5, 13), QPointF(11, 4), QPointF(16, 4),
                                 QPointF(9, 15), QPointF(16, 28), QPointF(11, 28), QPointF(5, 19),
                                 QPointF(5, 28), QPointF(1, 28)})
        letter.lineTo(corner);
    letter.closeSubpath();
    const QPainterPath signs[] = {letter, plusSign(17, 13), plusSign(25, 13)};

    painter.setPen(QPen(clYellow, 2, Qt::SolidLine, Qt::SquareCap, Qt::MiterJoin));
    painter.setBrush(Qt::NoBrush);
    for (const QPainterPath &sign : signs)
        painter.drawPath(sign);
    for (const QPainterPath &sign : signs)
        painter.fillPath(sign, clBlack);
    painter.end();
    return QPixmap::fromImage(image);
}

QIcon programIconSet()
{
    return QIcon(new ProgramIconEngine);
}

QPixmap doorPicture()
{
    using namespace colours;
    QImage image = newImage(18, 18, QImage::Format_RGB32);
    image.fill(olive);
    QPainter painter(&image);
    painter.setRenderHint(QPainter::Antialiasing, false);

    // The exit sign above the door.
    painter.fillRect(QRect(8, 0, 7, 4), clBlack);
    painter.fillRect(QRect(9, 1, 5, 2), clLime);

    // The floor; its left end stays olive, the transparent colour is read there.
    painter.fillRect(QRect(1, 16, 17, 2), clGray);

    // The opening behind the frame.
    painter.fillRect(QRect(8, 5, 7, 10), checkerboard(clAqua, clWhite));
    painter.setPen(clNavy);
    painter.setBrush(Qt::NoBrush);
    painter.drawRect(QRect(7, 4, 8, 11));

    // The leaf, swung open towards the viewer on its left-hand hinge.
    const QPoint leaf[] = {{7, 4}, {2, 6}, {2, 16}, {7, 15}};
    painter.setBrush(checkerboard(clFuchsia, purple));
    painter.drawPolygon(leaf, 4);
    painter.end();
    return QPixmap::fromImage(image);
}

QPixmap greyedDoorPicture()
{
    return greyed(doorPicture());
}

QPixmap smileyPicture()
{
    using namespace colours;
    QImage image = newImage(29, 27, QImage::Format_RGB32);
    image.fill(clWhite);
    QPainter painter(&image);
    painter.setRenderHint(QPainter::Antialiasing, false); // five flat colours

    painter.setPen(clBlack);
    painter.setBrush(clYellow);
    painter.drawEllipse(QRect(2, 1, 24, 24));

    painter.setPen(Qt::NoPen);
    painter.setBrush(clBlue);
    painter.drawEllipse(QRect(9, 7, 3, 5));
    painter.drawEllipse(QRect(17, 7, 3, 5));

    painter.fillRect(QRect(12, 13, 2, 2), clBlack);
    painter.fillRect(QRect(15, 13, 2, 2), clBlack);

    painter.setPen(QPen(clRed, 2));
    painter.setBrush(Qt::NoBrush);
    painter.drawArc(QRect(8, 7, 13, 12), 200 * 16, 140 * 16);
    painter.end();
    return QPixmap::fromImage(image);
}

QPixmap greyed(const QPixmap &picture)
{
    if (picture.isNull())
        return picture;
    const QImage source = checked(picture.toImage().convertToFormat(QImage::Format_ARGB32));
    const QRgb background = source.pixel(0, source.height() - 1);
    const auto dark = [&](int x, int y) {
        if (x < 0 || y < 0)
            return false;
        const QRgb pixel = source.pixel(x, y);
        return pixel != background && qAlpha(pixel) > 0 && qGray(pixel) < 160;
    };

    QImage result = newImage(source.width(), source.height(), QImage::Format_ARGB32);
    for (int y = 0; y < result.height(); ++y) {
        for (int x = 0; x < result.width(); ++x) {
            QRgb pixel = background;
            if (dark(x, y))
                pixel = colours::clBtnShadow.rgb();
            else if (dark(x - 1, y - 1))
                pixel = colours::clBtnHighlight.rgb();
            result.setPixel(x, y, pixel);
        }
    }
    return QPixmap::fromImage(result);
}

} // namespace widgets::pictures
