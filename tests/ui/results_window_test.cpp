// SPDX-License-Identifier: GPL-3.0-or-later
#include "tests/support/program_driver.h"

#include "ui/Unit1.h"
#include "ui/Unit2.h"
#include "ui/Unit3.h"
#include "ui/startup.h"
#include "ui/windowfocus.h"
#include "ui/widgets/bitbutton.h"
#include "ui/widgets/memo.h"
#include "ui/widgets/panel.h"

#include <QAction>
#include <QApplication>
#include <QPushButton>
#include <QSignalSpy>
#include <QWindow>
#include <QtTest>

#include <memory>

using namespace ui;
using namespace widgets;

namespace {

// Answers every question of a test whose keys are all 1: the first `right` answers right.
void answerAll(int right)
{
    // Needs the windows already created. Once the last question is answered the results window is
    // up, which the callers rely on without waiting.
    Form1->Pick = [](std::int32_t) { return 0; };
    for (int k = 1; k <= Form1->Bank.QuestionCount; ++k) {
        QTest::mouseClick(Form1->Button5, Qt::LeftButton);
        // TestFolder::simple() writes 1 as every key unless told otherwise, so Button1 is the
        // right choice and Button2 a wrong one.
        QTest::mouseClick(k <= right ? Form1->Button1 : Form1->Button2, Qt::LeftButton);
    }
}

// The four lines one visit to the results window adds to Memo2. Each ends in a carriage return
// that belongs to the expected text; callers put one empty line before the first block, so a
// single visit makes 1 + 4 = 5 lines.
QStringList statistics(const QString &right, const QString &wrong, const QString &mark, const QString &percent)
{
    return {QStringLiteral("Вірних відповідей : ") + right + '\r',
            QStringLiteral("Неправильних відповідей : ") + wrong + '\r',
            QStringLiteral("Cтатистична оцінка : ") + mark + '\r',
            QStringLiteral("Матеріал засвоєно на : ") + percent + QStringLiteral(" %\r")};
}

} // namespace

class ResultsWindowTest : public QObject {
    Q_OBJECT

private slots:
    void initTestCase();
    // Qt Test calls this before each test function and each data row, so every row gets its own
    // folder, windows and list of boxes.
    void init() { driver = std::make_unique<ProgramDriver>(); }
    void cleanup() { driver.reset(); }

    void markAndStatisticsThroughTheWindow_data();
    void markAndStatisticsThroughTheWindow();
    void comingBackFromTheAboutWindowAppendsAgain();
    void aClickOnTheDisabledMainWindowIsNoVisit();
    void theFocusPassedOnHoldsAgainstTheWindowManagersChoice_data();
    void theFocusPassedOnHoldsAgainstTheWindowManagersChoice();
    void aboutWindowOpensOnceAndKeepsItsState();
    void exitButtonEndsTheProgram();
    void closingTheResultsWindowOnlyHidesIt();
    void readsTheRunItIsGivenAndAnnouncesItsExit();

private:
    std::unique_ptr<ProgramDriver> driver;
};

void ResultsWindowTest::initTestCase()
{
    ProgramDriver::prepareTestDesktop();
}

void ResultsWindowTest::markAndStatisticsThroughTheWindow_data()
{
    QTest::addColumn<int>("questions");
    QTest::addColumn<int>("right");
    QTest::addColumn<QString>("mark");
    QTest::addColumn<QString>("markLine");
    QTest::addColumn<QString>("percent");

    // The exception to the formula: no right answer gives 1, not 0, which is more than the next
    // row gets for one right answer (11 / 40 = 0.275, shown as 0.28 and 0).
    QTest::newRow("40, none right") << 40 << 0 << " 1"
                                    << "1.00"
                                    << "0.0";
    QTest::newRow("40, one right") << 40 << 1 << " 0"
                                   << "0.28"
                                   << "2.5";
    QTest::newRow("40, all right") << 40 << 40 << "11"
                                   << "11.00"
                                   << "100.0";
    // 11 * 5 / 22 is exactly 2.5 and must give 3: halves go up. Rounding halves to the even number
    // would give 2, which the 5.50 row below could not reveal, as it gives 6 either way.
    QTest::newRow("22, five right") << 22 << 5 << " 3"
                                    << "2.50"
                                    << "22.7";
    QTest::newRow("3, two right") << 3 << 2 << " 7"
                                  << "7.33"
                                  << "66.7";
    QTest::newRow("6, three right") << 6 << 3 << " 6"
                                    << "5.50"
                                    << "50.0";
    QTest::newRow("4, three right") << 4 << 3 << " 8"
                                    << "8.25"
                                    << "75.0";
}

void ResultsWindowTest::markAndStatisticsThroughTheWindow()
{
    QFETCH(int, questions);
    QFETCH(int, right);
    QFETCH(QString, mark);
    QFETCH(QString, markLine);
    QFETCH(QString, percent);

    driver->start(driver->write(TestFolder::simple(questions)));
    answerAll(right);

    QVERIFY(Form3->isVisible());
    QCOMPARE(Form3->Panel1->caption(), mark);
    QCOMPARE(Form3->Memo2->lines(),
             QStringList{QString()} +
                 statistics(QString::number(right), QString::number(questions - right), markLine, percent));
}

void ResultsWindowTest::comingBackFromTheAboutWindowAppendsAgain()
{
    driver->start(driver->write(TestFolder::simple(4)));
    Form1->findChild<QAction *>("N5")->trigger(); // the About window is left open through the test
    QVERIFY(QTest::qWaitForWindowActive(Form2));
    answerAll(3);
    const QStringList once = statistics("3", "1", "8.25", "75.0");
    QCOMPARE(Form3->Memo2->lines(), QStringList{QString()} + once);

    // Another program takes the focus and gives it back: nothing is appended.
    WindowFocus::instance().focusMovedTo(nullptr);
    // Only the focus tracker is told of these moves; the real focus stays where it is. A return
    // from no window at all must not count as a visit.
    WindowFocus::instance().focusMovedTo(Form3->windowHandle());
    QCOMPARE(Form3->Memo2->lines().size(), 5);

    // Into the About window and back into the results window: four more lines.
    Form2->activateWindow();
    QTRY_COMPARE(QGuiApplication::focusWindow(), Form2->windowHandle());
    Form3->activateWindow();
    QTRY_COMPARE(QGuiApplication::focusWindow(), Form3->windowHandle());
    QCOMPARE(Form3->Memo2->lines(), QStringList{QString()} + once + once);
    // The mark is replaced on each visit, while the memo grows.
    QCOMPARE(Form3->Panel1->caption(), QStringLiteral(" 8"));

    // Closing the About window makes the results window active again: four more.
    Form2->activateWindow();
    QTRY_COMPARE(QGuiApplication::focusWindow(), Form2->windowHandle());
    Form2->close();
    // Checked with no wait after close(): the third block, 1 + 3 * 4 = 13 lines, has to be there
    // before the window system reports the new focus. The same check after the real activation
    // shows that it adds no second block for the same return.
    QCOMPARE(Form3->Memo2->lines().size(), 13);
    QVERIFY(QTest::qWaitForWindowActive(Form3));
    QCOMPARE(Form3->Memo2->lines().size(), 13);
}

void ResultsWindowTest::aClickOnTheDisabledMainWindowIsNoVisit()
{
    driver->start(driver->write(TestFolder::simple(2)));
    answerAll(2);
    QCOMPARE(Form3->Memo2->lines().size(), 5);

    // A window manager raises and focuses a window that is clicked, even a disabled one.
    Form1->activateWindow();
    // Waiting until the main window really has the focus keeps the test from passing merely
    // because the focus never left the results window.
    QTRY_COMPARE(QGuiApplication::focusWindow(), Form1->windowHandle());
    Form3->activateWindow();
    QTRY_COMPARE(QGuiApplication::focusWindow(), Form3->windowHandle());
    QCOMPARE(Form3->Memo2->lines().size(), 5);
}

void ResultsWindowTest::theFocusPassedOnHoldsAgainstTheWindowManagersChoice_data()
{
    QTest::addColumn<bool>("anotherProgramFirst");
    // A name and not a pointer, because the rows are built before start() creates the windows.
    QTest::addColumn<QString>("active");

    QTest::newRow("the window manager's own choice") << false << "Form3";
    QTest::newRow("another program took the focus first") << true << "Form1";
}

void ResultsWindowTest::theFocusPassedOnHoldsAgainstTheWindowManagersChoice()
{
    QFETCH(bool, anotherProgramFirst);
    QFETCH(QString, active);

    driver->start(driver->write(TestFolder::simple(2)));
    // The About window is opened before the answers, so that closing it later leaves two windows,
    // Form1 and Form3, which could get the focus.
    Form1->findChild<QAction *>("N5")->trigger();
    QVERIFY(QTest::qWaitForWindowActive(Form2));
    answerAll(2);
    QTRY_COMPARE(QGuiApplication::focusWindow(), Form3->windowHandle());
    Form2->activateWindow();
    QTRY_COMPARE(QGuiApplication::focusWindow(), Form2->windowHandle());
    Form2->close();
    QVERIFY(QTest::qWaitForWindowActive(Form3));

    // A window manager may give the focus to a window of its own choice after the one asked for.
    if (anotherProgramFirst)
        WindowFocus::instance().focusMovedTo(nullptr);
    Form1->activateWindow();
    // In the first row Form3 is active already, so the comparison below could succeed before the
    // request for Form1 had any effect. The pause lets that focus change arrive and be undone.
    QTest::qWait(50);
    QTRY_COMPARE(QApplication::activeWindow()->objectName(), active);
    QCOMPARE(Form3->Memo2->lines().size(), 9); // once more from the About window, not from Form1
}

void ResultsWindowTest::aboutWindowOpensOnceAndKeepsItsState()
{
    driver->start(driver->write(TestFolder::simple(2)));

    Form1->findChild<QAction *>("N5")->trigger();
    QVERIFY(Form2->isVisible());
    QCOMPARE(Form2->pos(), QPoint(187, 120));
    Memo *description = Form2->findChild<Memo *>("Memo1");
    QCOMPARE(description->lines(),
             (QStringList{"Програма тестування теоретичних ", "знань учнів", "з автоматичним оцінюванням по ",
                          "12-бальній системі.", "Версія 3.2005", ""}));
    QCOMPARE(Form2->findChild<Memo *>("Memo2")->lines().size(), 8);

    // The second trigger must bring up the window that exists already, so the number of top-level
    // widgets may not change.
    const int windowsBefore = static_cast<int>(QApplication::topLevelWidgets().size());
    Form1->findChild<QAction *>("N5")->trigger();
    QCOMPARE(static_cast<int>(QApplication::topLevelWidgets().size()), windowsBefore);

    description->setFocus();
    description->moveCursor(QTextCursor::End);
    QTest::keyClicks(description, "abc");
    const QStringList typed = description->lines();
    QVERIFY(typed.last().endsWith("abc"));
    // Differs from the first position, 187, 120, so that reopening shows whether the place is kept
    // or set anew. The description pointer is used again after close(), which relies on the window
    // being hidden and not destroyed.
    Form2->move(300, 200);
    Form2->close();
    QVERIFY(!Form2->isVisible());
    QVERIFY(Form1->isVisible());

    Form1->findChild<QAction *>("N5")->trigger();
    QVERIFY(Form2->isVisible());
    QCOMPARE(Form2->pos(), QPoint(300, 200));
    QCOMPARE(description->lines(), typed);
}

void ResultsWindowTest::exitButtonEndsTheProgram()
{
    QString mark;
    const ProgramEnd end = driver->runToEnd(driver->write(TestFolder::simple(2)), [&] {
        answerAll(1);
        // Read while the program is still running; the checks below come after its event loop has
        // ended.
        mark = Form3->Panel1->caption();
        QTest::mouseClick(Form3->findChild<BitButton *>("BitBtn1"), Qt::LeftButton);
    });

    QVERIFY(end.acted);
    QVERIFY(end.endedItself);
    QCOMPARE(end.status, 0);
    // One right of two is 11 * 1 / 2 = 5.5, which rounds up to 6.
    QCOMPARE(mark, QStringLiteral(" 6"));
}

void ResultsWindowTest::closingTheResultsWindowOnlyHidesIt()
{
    driver->start(driver->write(TestFolder::simple(1)));
    answerAll(1);
    QVERIFY(Form3->isVisible());

    // The close request a window manager would send, as opposed to the exit button: the main
    // window stays and the memo keeps its 1 + 4 lines.
    Form3->windowHandle()->close();
    QCoreApplication::processEvents();
    QVERIFY(!Form3->isVisible());
    QVERIFY(Form1->isVisible());
    QCOMPARE(Form3->Memo2->lines().size(), 5);
}

QTEST_MAIN(ResultsWindowTest)
// The results window knows no other window: it shows the bank and counters it was made from,
// as they stand when it is entered, and only announces its exit.
void ResultsWindowTest::readsTheRunItIsGivenAndAnnouncesItsExit()
{
    quiz::TestBank bank;
    bank.QuestionCount = 3;
    quiz::RunCounters run;
    // Made while both counters are still unset by the test; they are filled in afterwards, so the
    // figures below come out right only if the window reads them on activation. The bank and the
    // counters are declared first and so outlive the window that refers to them.
    TForm3 results(bank, run);
    run.CorrectCount = 2;
    run.WrongCount = 1;

    // Called directly, with the window not yet shown, so exactly one block is written. The memo is
    // compared before show(), since a real activation could add to it.
    results.FormActivate();
    QCOMPARE(results.Panel1->caption(), QStringLiteral(" 7"));
    QCOMPARE(results.Memo2->lines(), QStringList{QString()} + statistics("2", "1", "7.33", "66.7"));

    QSignalSpy exits(&results, &TForm3::exitRequested);
    results.show();
    QTest::mouseClick(results.findChild<QPushButton *>(QStringLiteral("BitBtn1")), Qt::LeftButton);
    // Nothing but the spy listens to the signal here, so the click hides the window and the test
    // goes on.
    QCOMPARE(exits.count(), 1);
    QVERIFY(!results.isVisible());
}

#include "results_window_test.moc"
