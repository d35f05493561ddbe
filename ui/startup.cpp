#include "startup.h"

#include "Unit1.h"
#include "Unit2.h"
#include "Unit3.h"
#include "errorbox.h"
#include "layout.h"
#include "programend.h"
#include "windowplacement.h"
#include "windowfocus.h"

#include "quiz/apptitle.h"

#include <QApplication>
#include <QWindow>

void createWindows()
{
    setApplicationTitle(QString::fromStdString(
        quiz::applicationTitleFor(QCoreApplication::applicationFilePath().toStdString())));
    // Not the display name: Qt would append that to every window's caption.
    QCoreApplication::setApplicationName(applicationTitle());

    connectProgramEnd();
    Form1 = new TForm1;
    runGuarded([] { Form1->FormCreate(); });
    centreOnDesktop(Form1);
    Form1->show();
    Form2 = new TForm2;
    Form3 = new TForm3;
    // The window manager keeps the mark above the main window, even when that is clicked.
    Form3->winId();
    Form3->windowHandle()->setTransientParent(Form1->windowHandle());

    WindowFocus &focus = WindowFocus::instance();
    focus.clear();
    focus.addWindow(Form1);
    focus.addWindow(Form2);
    focus.addWindow(Form3);
}

void destroyWindows()
{
    for (QWidget *window : {static_cast<QWidget *>(Form1), static_cast<QWidget *>(Form2),
                            static_cast<QWidget *>(Form3)}) {
        if (window)
            window->hide();
    }
    WindowFocus::instance().clear();
    delete Form3;
    delete Form2;
    delete Form1;
    Form3 = nullptr;
    Form2 = nullptr;
    Form1 = nullptr;
}

int runProgram()
{
    createWindows();
    if (!programEnding())
        QCoreApplication::exec();
    destroyWindows();
    return 0;
}
