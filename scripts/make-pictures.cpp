// SPDX-License-Identifier: GPL-3.0-or-later
// Paints the pictures into DIR; scripts/make-pictures builds and runs it.
#include "tests/support/painted_pictures.h"

#include <QGuiApplication>
#include <QImage>
#include <QString>

#include <cstdio>

int main(int argc, char *argv[])
{
    QGuiApplication application(argc, argv); // a painter needs one, even off screen
    if (argc != 2) {
        std::fprintf(stderr, "usage: %s DIR\n", argv[0]);
        return 2;
    }
    const QString folder = QString::fromLocal8Bit(argv[1]);
    const auto save = [&folder](const QImage &image, const QString &name, const char *format = "png") {
        const QString file = QStringLiteral("%1/%2.%3").arg(folder, name, QLatin1String(format));
        if (image.isNull() || !image.save(file, format)) {
            std::fprintf(stderr, "cannot write %s\n", qPrintable(file));
            return false;
        }
        return true;
    };
    bool written = true;
    // The sides the packages install and Windows picks from.
    for (const int side : {16, 32, 48, 64, 128, 256})
        written = save(testsupport::painted::programIcon(side), QStringLiteral("program-%1").arg(side)) && written;
    // The window icon's, at one to four times 32 pixels: the program reads them as it starts, and
    // an uncompressed BMP costs a million instructions fewer than these PNGs.
    for (const int side : {32, 64, 96, 128}) {
        written =
            save(testsupport::painted::programIcon(side), QStringLiteral("program-%1").arg(side), "bmp") && written;
    }
    written = save(testsupport::painted::door(), QStringLiteral("door")) && written;
    written = save(testsupport::painted::smiley(), QStringLiteral("smiley")) && written;
    return written ? 0 : 1;
}
