// SPDX-License-Identifier: GPL-3.0-or-later
#include "ui/widgets/pictures.h"

#include "ui/widgets/colours.h"

#include <QCoreApplication>
#include <QImage>
#include <QVariant>

#include <new>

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

// A picture of the program's own resources; reading one fails only where memory does.
QPixmap loaded(const QString &name)
{
    QPixmap picture(QStringLiteral(":/kvartol/%1.png").arg(name));
    if (picture.isNull())
        throw std::bad_alloc();
    return picture;
}

} // namespace

QIcon programIconSet()
{
    // The application holds the set, so the windows' icons share the sides it read, until it ends.
    static constexpr char held[] = "kvartolProgramIcon";
    QCoreApplication *application = QCoreApplication::instance();
    if (application) {
        const QVariant icon = application->property(held);
        if (icon.isValid())
            return icon.value<QIcon>();
    }
    QIcon icon;
    for (const int side : {32, 64, 96, 128})
        icon.addFile(QStringLiteral(":/kvartol/program-%1.bmp").arg(side), QSize(side, side));
    if (application)
        application->setProperty(held, icon);
    return icon;
}

QPixmap doorPicture()
{
    return loaded(QStringLiteral("door"));
}

QPixmap greyedDoorPicture()
{
    return greyed(doorPicture());
}

QPixmap smileyPicture()
{
    return loaded(QStringLiteral("smiley"));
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
