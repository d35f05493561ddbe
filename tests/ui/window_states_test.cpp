// SPDX-License-Identifier: GPL-3.0-or-later
// The states the window manager may give the program's windows: none is kept maximised, full
// screen, and only the main window of a running test stays minimised.
#include "tests/support/program_driver.h"

#include "ui/Unit1.h"
#include "ui/Unit2.h"
#include "ui/Unit3.h"

#include <QWindow>
#include <QtTest>

#include <memory>

using namespace ui;

Q_DECLARE_METATYPE(Qt::WindowStates)

class WindowStatesTest : public QObject {
    Q_OBJECT

private slots:
    void initTestCase() { ProgramDriver::prepareTestDesktop(); }
    void init() { driver = std::make_unique<ProgramDriver>(); }
    void cleanup() { driver.reset(); }

    void windowManagersChange_data();
    void windowManagersChange();

private:
    std::unique_ptr<ProgramDriver> driver;
};

void WindowStatesTest::windowManagersChange_data()
{
    QTest::addColumn<QString>("window");
    QTest::addColumn<bool>("finished");
    QTest::addColumn<Qt::WindowStates>("state");
    QTest::addColumn<bool>("staysDown");

    const std::pair<const char *, Qt::WindowStates> states[] = {
        {"minimised", Qt::WindowMinimized},
        {"maximised", Qt::WindowMaximized},
        {"full-screen", Qt::WindowFullScreen},
    };
    for (const auto &[name, state] : states) {
        QTest::addRow("main window while the test runs, %s", name)
            << "Form1" << false << state << (state == Qt::WindowMinimized);
        QTest::addRow("main window once it is over, %s", name) << "Form1" << true << state << false;
        QTest::addRow("About window, %s", name) << "Form2" << false << state << false;
        QTest::addRow("results window, %s", name) << "Form3" << true << state << false;
    }
}

// What a window manager does, through the window system as it would.
void WindowStatesTest::windowManagersChange()
{
    QFETCH(QString, window);
    QFETCH(bool, finished);
    QFETCH(Qt::WindowStates, state);
    QFETCH(bool, staysDown);

    driver->start(driver->write(TestFolder::simple(2)));
    Form1->N5Click();
    if (finished)
        answerEveryQuestionFirst();
    QWidget *form = formNamed(window);
    QVERIFY(form->isVisible());
    QTRY_VERIFY(form->windowHandle()->isExposed());
    // Where the pupil moved it: the place it goes back to.
    const QRect normal(QPoint(240, 160), form->size());
    form->windowHandle()->setGeometry(normal);
    QTRY_COMPARE(form->geometry(), normal);

    form->windowHandle()->setWindowStates(state);

    if (staysDown) {
        QTest::qWait(50);
        QCOMPARE(form->windowState(), Qt::WindowMinimized);
        return;
    }
    QTRY_COMPARE(form->windowState(), Qt::WindowNoState);
    QTRY_COMPARE(form->windowHandle()->windowStates(), Qt::WindowNoState);
    QTRY_COMPARE(form->geometry(), normal);
    QVERIFY(form->isVisible());
}

QTEST_MAIN(WindowStatesTest)
#include "window_states_test.moc"
