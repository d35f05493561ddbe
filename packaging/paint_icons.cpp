// SPDX-License-Identifier: GPL-3.0-or-later
// Writes the program icon in the hicolor layout: DIR/NxN/apps/NAME.png for each side N, or in
// another image format (e.g. bmp, which the program reads faster than PNG) after --format.
#include "ui/widgets/pictures.h"

#include <QDir>
#include <QGuiApplication>
#include <QPixmap>

#include <cstdio>

int main(int argc, char *argv[])
{
    QGuiApplication application(argc, argv); // a QPixmap needs one, even off screen
    QStringList arguments = QGuiApplication::arguments();
    QString format = QStringLiteral("png");
    if (arguments.size() > 2 && arguments.at(1) == QLatin1String("--format")) {
        format = arguments.at(2);
        arguments.remove(1, 2);
    }
    if (arguments.size() < 4) {
        std::fprintf(stderr, "usage: %s [--format FORMAT] DIR NAME SIDE...\n", qPrintable(arguments.value(0)));
        return 2;
    }
    const QString &root = arguments.at(1);
    const QString &name = arguments.at(2);
    for (const QString &argument : arguments.sliced(3)) {
        bool ok = false;
        const int side = argument.toInt(&ok);
        if (!ok || side < 16) {
            std::fprintf(stderr, "not an icon side: %s\n", qPrintable(argument));
            return 2;
        }
        const QString folder = QStringLiteral("%1/%2x%2/apps").arg(root).arg(side);
        const QString file = QStringLiteral("%1/%2.%3").arg(folder, name, format);
        if (!QDir().mkpath(folder) || !widgets::pictures::programIcon(side).save(file, qPrintable(format))) {
            std::fprintf(stderr, "cannot write %s\n", qPrintable(file));
            return 1;
        }
    }
    return 0;
}
