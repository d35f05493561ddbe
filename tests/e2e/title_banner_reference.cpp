// SPDX-License-Identifier: GPL-3.0-or-later
#include "ui/Unit1.h"
#include "ui/desktop.h"
#include "ui/widgets/panel.h"

#include <QApplication>
#include <QTextStream>

using namespace ui;

// Shows the main window with only its title banner filled in, at the screen's top-left corner,
// so that the end-to-end run can screenshot the banner the real program should paint for that
// title. The title comes as UTF-8 text, decoded outside the program's own code.
int main(int argc, char *argv[])
{
    QApplication application(argc, argv);
    const QStringList arguments = QCoreApplication::arguments();
    if (arguments.size() != 2) {
        QTextStream(stderr) << "usage: " << arguments.value(0) << " TITLE\n";
        return 2;
    }
    prepareDesktop(application);

    TForm1 window;
    window.setWindowTitle(QStringLiteral("KVARTOL title reference"));
    window.Panel1->setCaption(arguments.at(1));
    window.move(0, 0);
    window.show();
    return QApplication::exec();
}
