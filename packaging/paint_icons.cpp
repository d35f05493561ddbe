// Writes the program icon as PNGs in the hicolor layout: DIR/NxN/apps/NAME.png for each side N.
#include "ui/widgets/pictures.h"

#include <QDir>
#include <QGuiApplication>
#include <QPixmap>

#include <cstdio>

int main(int argc, char *argv[])
{
    QGuiApplication application(argc, argv); // a QPixmap needs one, even off screen
    const QStringList arguments = QGuiApplication::arguments();
    if (arguments.size() < 4) {
        std::fprintf(stderr, "usage: %s DIR NAME SIDE...\n", qPrintable(arguments.value(0)));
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
        const QString file = QStringLiteral("%1/%2.png").arg(folder, name);
        if (!QDir().mkpath(folder) || !pictures::programIcon(side).save(file, "PNG")) {
            std::fprintf(stderr, "cannot write %s\n", qPrintable(file));
            return 1;
        }
    }
    return 0;
}
