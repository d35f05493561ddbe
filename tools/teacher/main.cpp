// kvartol-teacher: the checker's window, for teachers who do not use a terminal.
#include "teacherdialogs.h"
#include "teacherwindow.h"

#include <QApplication>

int main(int argc, char **argv)
{
    QApplication app(argc, argv);
    QApplication::setApplicationName(QStringLiteral("kvartol-teacher"));
    QApplication::setApplicationDisplayName(QStringLiteral("KVARTOL для вчителя"));
    StockDialogs dialogs;
    TeacherWindow window(dialogs);
    window.show();
    // A folder or .tst file named on the command line, as a file manager opens it.
    const auto args = QApplication::arguments();
    if (args.size() > 1)
        window.openTest(args.at(1));
    return QApplication::exec();
}
