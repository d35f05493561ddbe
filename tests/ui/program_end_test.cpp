// SPDX-License-Identifier: GPL-3.0-or-later
// How the program ends from the desktop: close requests in the finished state, log-off and
// termination signals. Every path must end the event loop with exit status 0.
#include "tests/support/program_driver.h"

#include "ui/Unit1.h"
#include "ui/Unit2.h"
#include "ui/Unit3.h"

#include <QtGui/private/qguiapplication_p.h>

#include <QApplication>
#include <QPushButton>
#include <QWindow>
#include <QtTest>

#include <csignal>
#include <memory>

using namespace ui;

namespace {

// What Qt does when the session manager logs the user off: the program is asked to save,
// then told to die.
void logOff()
{
    static_cast<QGuiApplicationPrivate *>(QObjectPrivate::get(qApp))->commitData();
    QEvent die(QEvent::Quit);
    QCoreApplication::sendEvent(qApp, &die);
}

} // namespace

class ProgramEndTest : public QObject {
    Q_OBJECT

private slots:
    void initTestCase() { ProgramDriver::prepareTestDesktop(); }
    void init() { driver = std::make_unique<ProgramDriver>(); }
    void cleanup() { driver.reset(); }

    void finishedStateCloseRules();
    void aRefusedCloseShowsTheResultsWindow();
    void aMinimisedResultsWindowDoesNotHoldTheClose();
    void endsFromTheDesktop_data();
    void endsFromTheDesktop();

private:
    std::unique_ptr<ProgramDriver> driver;
};

void ProgramEndTest::finishedStateCloseRules()
{
    bool refusedWhileMarkShown = false;
    bool resultsHidden = false;
    const ProgramEnd end = driver->runToEnd(driver->write(TestFolder::simple(2)), [&] {
        answerEveryQuestionFirst();
        QVERIFY(!Form1->isEnabled());
        Form1->windowHandle()->close(); // the close box or the task bar: the same request on X11
        QCoreApplication::processEvents();
        refusedWhileMarkShown = Form1->isVisible() && Form3->isVisible();

        Form3->windowHandle()->close(); // the window manager's close, not the button
        QCoreApplication::processEvents();
        resultsHidden = !Form3->isVisible() && Form1->isVisible();

        Form1->windowHandle()->close(); // now it is the only way out left
    });

    QVERIFY(refusedWhileMarkShown);
    QVERIFY(resultsHidden);
    QVERIFY(end.endedItself);
    QCOMPARE(end.status, 0);
}

void ProgramEndTest::aRefusedCloseShowsTheResultsWindow()
{
    bool refused = false;
    bool resultsActive = false;
    driver->runToEnd(driver->write(TestFolder::simple(2)), [&] {
        Form1->N5Click(); // the About window, left open to the end and in front
        answerEveryQuestionFirst();
        Form2->activateWindow();
        QTRY_COMPARE(QGuiApplication::focusWindow(), Form2->windowHandle());

        Form1->windowHandle()->close();
        refused = Form1->isVisible();
        QTRY_COMPARE(QGuiApplication::focusWindow(), Form3->windowHandle());
        resultsActive = true;
        Form3->BitBtn1Click();
    });

    QVERIFY(refused);
    QVERIFY(resultsActive);
}

// Down, the results window shows the pupil nothing: the main window's close ends the program.
void ProgramEndTest::aMinimisedResultsWindowDoesNotHoldTheClose()
{
    const ProgramEnd end = driver->runToEnd(driver->write(TestFolder::simple(2)), [&] {
        answerEveryQuestionFirst();
        Form3->setWindowState(Qt::WindowMinimized);
        Form1->windowHandle()->close();
    });

    QVERIFY(end.endedItself);
    QCOMPARE(end.status, 0);
}

void ProgramEndTest::endsFromTheDesktop_data()
{
    QTest::addColumn<QString>("how");
    QTest::addColumn<bool>("finished");
    for (const bool finished : {false, true}) {
        const char *state = finished ? "finished" : "running";
#ifdef Q_OS_UNIX
        for (const char *how : {"log-off", "SIGTERM", "SIGHUP", "SIGINT"})
#else
        for (const char *how : {"log-off"}) // Windows has no signals to end a program with
#endif
            QTest::addRow("%s while %s", how, state) << QString::fromLatin1(how) << finished;
    }
}

void ProgramEndTest::endsFromTheDesktop()
{
    QFETCH(QString, how);
    QFETCH(bool, finished);
    const ProgramEnd end = driver->runToEnd(driver->write(TestFolder::simple(2)), [&] {
        if (finished)
            answerEveryQuestionFirst();
        if (how == "log-off")
            logOff();
#ifdef Q_OS_UNIX
        else
            std::raise(how == "SIGTERM" ? SIGTERM : how == "SIGHUP" ? SIGHUP : SIGINT);
#endif
    });

    QVERIFY(end.acted);
    QVERIFY(end.endedItself);
    QCOMPARE(end.status, 0);
}

QTEST_MAIN(ProgramEndTest)
#include "program_end_test.moc"
