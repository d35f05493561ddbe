// SPDX-License-Identifier: GPL-3.0-or-later
#include "ui/startup.h"

#include "ui/Unit1.h"
#include "ui/Unit2.h"
#include "ui/Unit3.h"
#include "ui/errorbox.h"
#include "ui/programend.h"
#include "ui/windowplacement.h"
#include "ui/windowsframe.h"
#include "ui/windowfocus.h"
#include "ui/windowstates.h"

#include "quiz/apptitle.h"

#include <QApplication>
#include <QWindow>

namespace ui {

namespace {

// What the main window announces reaches the other two windows, and the results window's exit
// ends the program. Direct connections: each runs inside the handler that announces it, at
// that step of the handler.
void wireWindows(TForm1 *mainWindow, TForm2 *about, TForm3 *results)
{
    QObject::connect(
        mainWindow, &TForm1::lastQuestionDrawn, results, [results] { results->setEnabled(true); },
        Qt::DirectConnection);
    QObject::connect(
        mainWindow, &TForm1::lastAnswerGiven, results, [results] { WindowFocus::instance().showWindow(results); },
        Qt::DirectConnection);
    QObject::connect(
        mainWindow, &TForm1::aboutRequested, about,
        [mainWindow, about] {
            if (about->isVisible())
                return;
            bringToMonitorOf(about, mainWindow);
            WindowFocus::instance().showWindow(about);
        },
        Qt::DirectConnection);
    QObject::connect(results, &TForm3::exitRequested, mainWindow, &TForm1::closeByProgram, Qt::DirectConnection);
    mainWindow->holdCloseWhileShown(results);
}

// The About and results windows, unless they were made while the open dialog was up.
void makeOtherWindows()
{
    if (!Form2)
        Form2 = new TForm2;
    if (!Form3)
        Form3 = new TForm3(Form1->Bank, Form1->Run);
}

} // namespace

void createWindows()
{
    // The application title; not the display name, which Qt would append to every window's
    // caption.
    QCoreApplication::setApplicationName(
        QString::fromStdString(quiz::applicationTitleFor(QCoreApplication::applicationFilePath().toStdString())));

    connectProgramEnd();
    Form1 = new TForm1;
    // The other two windows are made in the open dialog's loop, while it waits for the pupil,
    // so that the loaded window's first paint does not wait for them. Queued on Form1: if the
    // dialog's loop never ran it, it goes with that window.
    QMetaObject::invokeMethod(Form1, makeOtherWindows, Qt::QueuedConnection);
    runGuarded([] { Form1->FormCreate(); });
    makeOtherWindows();
    centreOnDesktop(Form1);
    Form1->show();
    // Disabled after the last answer, the main window takes no click and no title-bar button.
    followEnabledNatively(Form1);
    wireWindows(Form1, Form2, Form3);
    // The window manager keeps the mark above the main window, even when that is clicked.
    Form3->winId();
    Form3->windowHandle()->setTransientParent(Form1->windowHandle());

    // The About and results windows stay up; the main window may go down while the test runs,
    // and once it is over it stays with the mark.
    keepWindowStates(Form1, [mainWindow = Form1] { return mainWindow->isEnabled(); });
    keepWindowStates(Form2);
    keepWindowStates(Form3);

    WindowFocus &focus = WindowFocus::instance();
    focus.clear();
    focus.addWindow(Form1);
    focus.addWindow(Form2);
    focus.addWindow(Form3);
}

void destroyWindows()
{
    for (QWidget *window :
         {static_cast<QWidget *>(Form1), static_cast<QWidget *>(Form2), static_cast<QWidget *>(Form3)}) {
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

} // namespace ui
