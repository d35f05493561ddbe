// SPDX-License-Identifier: GPL-3.0-or-later
// kvartol-teacher: the test editor with the checker in it, for teachers who do not use a terminal.
#include "teacher/teacherdialogs.h"
#include "teacher/teacherwindow.h"

#include "ui/platformchoice.h"
#include "ui/widgets/pictures.h"

#include <QApplication>

int main(int argc, char **argv)
{
    // As the pupils' program starts: no bus daemon of its own, a clear word where memory or
    // the display is missing.
    return ui::runWithToolkit(argc, argv, [](QApplication &application) {
        StockDialogs::prepare(application);
        QApplication::setApplicationName(QStringLiteral("kvartol-teacher"));
        QApplication::setApplicationDisplayName(QStringLiteral("KVARTOL для вчителя"));
        // Its task-bar entry shows the program's icon and docks match it to its desktop entry.
        QApplication::setWindowIcon(widgets::pictures::programIconSet());
        QGuiApplication::setDesktopFileName(QStringLiteral("ua.kvartol.teacher"));
        StockDialogs dialogs;
        TeacherWindow window(dialogs);
        window.show();
        // A folder or .tst file named on the command line, as a file manager opens it.
        const auto args = QApplication::arguments();
        if (args.size() > 1)
            window.openTest(args.at(1));
        return QApplication::exec();
    });
}
