// SPDX-License-Identifier: GPL-3.0-or-later
#include "tests/support/program_driver.h"

#include "ui/Unit1.h"
#include "ui/Unit2.h"
#include "ui/Unit3.h"
#include "ui/startup.h"
#include "ui/widgets/bevel.h"
#include "ui/widgets/bitbutton.h"
#include "ui/widgets/colours.h"
#include "ui/widgets/gauge.h"
#include "ui/widgets/label.h"
#include "ui/widgets/memo.h"
#include "ui/widgets/panel.h"
#include "ui/widgets/progressbar.h"
#include "ui/widgets/statictext.h"

#include <QAction>
#include <QApplication>
#include <QMenuBar>
#include <QPushButton>
#include <QScopeGuard>
#include <QWindow>
#include <QtTest>

#include <filesystem>
#include <memory>

#ifdef Q_OS_UNIX
#include <sys/stat.h>
#include <unistd.h>
#endif

using namespace ui;
using namespace widgets;

namespace {

// Captions the answer buttons carry until a question is shown. The order is that of
// answerButtons(), so the fifth text belongs to Button6, and the list compare in
// readyAfterGoodLoad() fails on a changed order as well as on a changed word.
const QStringList designCaptions{"Перша відповідь", "Друга відповідь", "Третя відповідь", "Четверта відповідь",
                                 "П'ята відповідь"};

// The buttons in answer order. Button5 starts the test and moves to the next question, so answer 5
// sits on Button6. The pointers are read from Form1 at each call, so a form must exist, and a list
// must not be kept past the end of the program.
QList<QPushButton *> answerButtons()
{
    return {Form1->Button1, Form1->Button2, Form1->Button3, Form1->Button4, Form1->Button6};
}

QStringList captions(const QList<QPushButton *> &buttons)
{
    QStringList texts;
    for (const QPushButton *button : buttons)
        texts << button->text();
    return texts;
}

// The cast turns the signed difference type of std::count_if into int, so that the result compares
// with plain int literals in QCOMPARE.
int enabledCount(const QList<QPushButton *> &buttons)
{
    return static_cast<int>(std::count_if(buttons.begin(), buttons.end(), [](auto *b) { return b->isEnabled(); }));
}

// Height of the bar as it appears on screen: pixels of the bar colour up the gauge's middle column.
int barOnScreen(const Gauge *gauge, const QColor &colour)
{
    // The whole window is rendered, not the gauge alone, so anything drawn over the bar would
    // lower the count. Widget coordinates index the image directly, which holds at a device pixel
    // ratio of 1.
    const QImage window = Form1->grab().toImage();
    const QPoint topLeft = gauge->mapTo(Form1, QPoint(0, 0));
    const int x = topLeft.x() + gauge->width() / 2;
    int height = 0;
    // Counts exact colour matches over the full height, frame rows included, and adds each
    // comparison as 0 or 1. A blended or differently shaded pixel is not counted.
    for (int y = topLeft.y(); y < topLeft.y() + gauge->height(); ++y)
        height += window.pixelColor(x, y) == colour;
    return height;
}

// Clicks a button that must be enabled, since a click on a disabled one would quietly do nothing.
// On failure QVERIFY leaves just this helper: the click is skipped and the test is marked failed,
// but the calling test runs on.
void press(QPushButton *button)
{
    QVERIFY(button->isEnabled());
    QTest::mouseClick(button, Qt::LeftButton);
}

} // namespace

// Drives the real forms through a ProgramDriver and reads the results from the global Form1, Form2
// and Form3. Qt Test runs the slots in the order they are declared, and a slot ending in _data
// fills the rows for the test of the same name. Each test, and each row of one, gets its own
// driver from init(), so nothing loaded or answered in one run is meant to carry over to the next.
class MainWindowTest : public QObject {
    Q_OBJECT

private slots:
    void initTestCase();
    void init() { driver = std::make_unique<ProgramDriver>(); }
    // Qt Test calls this after a failed check too, so the old driver is gone before init() makes
    // another.
    void cleanup() { driver.reset(); }

    // First: Qt's file dialog starts where the last one in the process ended, and a pupil's
    // program has had no dialog before.
    void titleTypedInAFolderNamedInOtherBytes();
    void readyAfterGoodLoad();
    void failedLoadShowsWhatWasRead_data();
    void failedLoadShowsWhatWasRead();
    void cancelledDialogLeavesAnEmptyWindow();
    void wholeRunOfFourQuestions();
    void oneQuestionTest();
    void pressWithNoQuestionChangesNothing();
    void disabledWindowIgnoresItsCloseBox();
    void disabledWindowKeepsItsLook();
    void keyboardAlone_data();
    void keyboardAlone();
    void exitPathsEndTheProgram_data();
    void exitPathsEndTheProgram();

private:
    // Owned here, and null outside the span from init() to cleanup().
    std::unique_ptr<ProgramDriver> driver;
};

void MainWindowTest::initTestCase()
{
    // Runs once, before the first driver exists, because the desktop set up here serves all the
    // tests.
    ProgramDriver::prepareTestDesktop();
}

void MainWindowTest::readyAfterGoodLoad()
{
    // write() returns the path of the title file, and start() takes it as the answer to the open
    // dialog.
    driver->start(driver->write(TestFolder::simple(3)));

    QCOMPARE(driver->dialogsSeen, 1);
    QVERIFY(driver->boxes.empty());
    QVERIFY(Form1->isVisible());
    QCOMPARE(Form1->windowTitle(), QStringLiteral("KVARTOL"));
    QVERIFY(Form2 && !Form2->isVisible());
    QVERIFY(Form3 && !Form3->isVisible());
    // The current folder is state of the whole process, and loading moves it to the folder of the
    // chosen file.
    QCOMPARE(QDir::currentPath(), QFileInfo(driver->path("test.tst")).absolutePath());

    QCOMPARE(Form1->Panel1->caption(), QStringLiteral("Тест"));
    QCOMPARE(Form1->Panel8->caption(), QStringLiteral("3"));
    // All three maxima equal the question count, so a value of 1 stands for one question out of 3
    // on each of them.
    QCOMPARE(Form1->ProgressBar1->range().maximum, 3);
    QCOMPARE(Form1->Gauge1->range().maximum, 3);
    QCOMPARE(Form1->Gauge2->range().maximum, 3);
    QCOMPARE(Form1->Bank.QuestionCount, 3);
    QCOMPARE(Form1->Run.AskedCount, 0);

    QCOMPARE(Form1->Button5->text(), QStringLiteral("<<< ПОЧАТИ ТЕСТУВАННЯ >>>"));
    QVERIFY(Form1->Button5->isEnabled());
    QVERIFY(Form1->BitBtn1->isEnabled());
    QCOMPARE(captions(answerButtons()), designCaptions);
    QCOMPARE(enabledCount(answerButtons()), 0);
    QCOMPARE(Form1->Panel7->caption(), QString());
    QCOMPARE(Form1->Panel3->caption(), QString());
    // An empty memo reports one empty line, not an empty list.
    QCOMPARE(Form1->Memo1->lines(), QStringList{QString()});
    QCOMPARE(Form1->ProgressBar1->range().value, 0);
}

// The rows follow the load as it advances: title file, kod.txt, vop.txt, otv.txt. What was read
// before the failure must stay on the form and in Bank. The maxima stay at 100 and Panel8 keeps
// the title file's text until the questions are read; then both change to the question count.
void MainWindowTest::failedLoadShowsWhatWasRead_data()
{
    QTest::addColumn<QString>("titleName"); // the file chosen in the dialog
    QTest::addColumn<QString>("breakIt");   // what is wrong with the folder
    QTest::addColumn<QString>("message");
    QTest::addColumn<QString>("panel1");
    QTest::addColumn<QString>("panel8");
    QTest::addColumn<int>("maximum"); // of the progress bar and both gauges
    QTest::addColumn<int>("questionCount");
    QTest::addColumn<int>("firstKey");
    QTest::addColumn<QString>("firstAnswer");

    // Nothing is read here, so both panels stay empty and the first key stays 0.
    QTest::newRow("no title file") << "nope.tst"
                                   << ""
                                   << "File not found."
                                   << ""
                                   << "" << 100 << 0 << 0 << "";
    QTest::newRow("no kod.txt") << "test.tst"
                                << "kod"
                                << "File not found."
                                << "Тест"
                                << "клас" << 100 << 0 << 0 << "";
    QTest::newRow("kod.txt is a folder") << "test.tst"
                                         << "kod-folder"
                                         << "File access denied."
                                         << "Тест"
                                         << "клас" << 100 << 0 << 0 << "";
    // The second key is the bad one. The first is already stored when the error comes, hence
    // firstKey 1 with a question count of 0, and the message quotes the value with its blank.
    QTest::newRow("key with a trailing blank") << "test.tst"
                                               << "bad-key"
                                               << "'3 ' is not a valid integer value."
                                               << "Тест"
                                               << "клас" << 100 << 0 << 1 << "";
    QTest::newRow("no vop.txt") << "test.tst"
                                << "vop"
                                << "File not found."
                                << "Тест"
                                << "клас" << 100 << 0 << 1 << "";
    // Keys and questions are in by now: Panel8 has gone from the title file's text to "2" and the
    // maxima from 100 to 2. Just the answers are missing.
    QTest::newRow("no otv.txt") << "test.tst"
                                << "otv"
                                << "File not found."
                                << "Тест"
                                << "2" << 2 << 2 << 1 << "";
}

void MainWindowTest::failedLoadShowsWhatWasRead()
{
    QFETCH(QString, titleName);
    QFETCH(QString, breakIt);
    QFETCH(QString, message);

    TestFolder folder = TestFolder::simple(2);
    // The folder case skips the file as well, since mkdir("kod.txt") below would fail if a file of
    // that name were there.
    folder.writeKeys = breakIt != "kod" && breakIt != "kod-folder";
    folder.writeQuestions = breakIt != "vop";
    folder.writeAnswers = breakIt != "otv";
    if (breakIt == "bad-key")
        folder.keys = QStringList{"1", "3 "};
    // The returned path is dropped on purpose: the dialog is answered with titleName, which in the
    // first row names a file that was not written.
    driver->write(folder);
    if (breakIt == "kod-folder")
        QVERIFY(QDir(driver->path(QString())).mkdir("kod.txt"));

    driver->start(driver->path(titleName));

    // Must come before front(): on a mismatch QCOMPARE returns from the test, so an empty list is
    // not read.
    QCOMPARE(driver->boxes.size(), std::size_t{1});
    const SeenBox &box = driver->boxes.front();
    QCOMPARE(box.text, message);
    QCOMPARE(box.caption, QStringLiteral("main_window_test")); // the first letter is kept as it is
    QVERIFY(box.critical);
    QCOMPARE(box.buttons, 1);

    QVERIFY(Form1->isVisible());
    // A failed load must not stop the other two windows from being made.
    QVERIFY(Form2 && Form3);
    // QTEST compares with the named column of the current row, so these columns need no QFETCH.
    QTEST(Form1->Panel1->caption(), "panel1");
    QTEST(Form1->Panel8->caption(), "panel8");
    QTEST(Form1->ProgressBar1->range().maximum, "maximum");
    QTEST(Form1->Gauge1->range().maximum, "maximum");
    QTEST(Form1->Gauge2->range().maximum, "maximum");
    QTEST(Form1->Bank.QuestionCount, "questionCount");
    // Questions and answers are counted from 1, so index 1 is the first question. A key of 0 in
    // the rows means none was read.
    QTEST(Form1->Bank.Keys[1], "firstKey");
    QTEST(QString::fromStdString(std::string(Form1->Bank.Answers[1][1])), "firstAnswer");

    // The program goes on: the About window still opens.
    Form1->findChild<QAction *>("N5")->trigger();
    QVERIFY(Form2->isVisible());
}

void MainWindowTest::cancelledDialogLeavesAnEmptyWindow()
{
    // A null name stands for a dialog closed without a choice. The program reports that in a box
    // and still shows its window, with nothing loaded.
    driver->start(QString());

    QCOMPARE(driver->boxes.size(), std::size_t{1});
    QCOMPARE(driver->boxes.front().text, QStringLiteral("Файл теми тесту не вибрано: тест не завантажено."));
    QVERIFY(Form1->isVisible());
    QCOMPARE(Form1->Panel1->caption(), QString());
    QCOMPARE(Form1->Bank.QuestionCount, 0);
}

void MainWindowTest::titleTypedInAFolderNamedInOtherBytes()
{
#ifndef Q_OS_UNIX
    QSKIP("Windows names every folder in UTF-16");
#else
    // "Тест" in Windows-1251 bytes, as a Windows archive unpacks a folder: no UTF-8 name.
    const QByteArray folder = QFile::encodeName(QFileInfo(driver->path("x")).absolutePath()) + "/\xD2\xE5\xF1\xF2";
    // The bytes go straight to the system call, because decoding them into a QString would not
    // give the same name back.
    QVERIFY(::mkdir(folder.constData(), 0700) == 0);
    testsupport::writeTestFolder(folder.toStdString(), TestFolder::simple(2).files());
    // Runs on every way out of the test, a failed check included. The error_code overload keeps
    // remove_all from throwing on a file system error while the guard is being destroyed.
    const auto removeFolder = qScopeGuard([&] { // the temporary folder cannot name it
        std::error_code ignored;
        std::filesystem::remove_all(folder.toStdString(), ignored);
    });
    // The relative name given to start() below resolves against this folder, so the test never has
    // to express the folder's name as a QString.
    QVERIFY(::chdir(folder.constData()) == 0); // the pupil started the program there

    driver->start(QStringLiteral("test.tst")); // typed in the dialog's first folder
    // The message expression may be evaluated even when the check passes, so it must not call
    // front() on an empty list.
    QVERIFY2(driver->boxes.empty(), driver->boxes.empty() ? "" : qPrintable(driver->boxes.front().text));
    QCOMPARE(Form1->Panel1->caption(), QStringLiteral("Тест"));
    QCOMPARE(Form1->Bank.QuestionCount, 2);
    // Fixes the choice of question, so that the first one must come up and the memo text is known.
    Form1->Pick = [](std::int32_t) { return 0; };
    press(Form1->Button5);
    QCOMPARE(Form1->Memo1->lines(), QStringList{QStringLiteral("Питання 1")});
#endif
}

void MainWindowTest::wholeRunOfFourQuestions()
{
    TestFolder folder = TestFolder::simple(4);
    // Question k has key k, so in round k only the button for answer k is right.
    folder.keys = QStringList{"1", "2", "3", "4"};
    driver->start(driver->write(folder));
    Form1->Pick = [](std::int32_t) { return 0; }; // the lowest unasked question each time

    struct Step {
        QPushButton *pressed;
        bool right;
        QString verdict;
    };
    // Round 2 presses Button1 against key 2, the one mismatch; the other rounds press the button
    // of their key. That gives 3 right and 1 wrong. The verdict wording differs from question to
    // question.
    const std::vector<Step> steps{{Form1->Button1, true, "ВГАДАВ!"},
                                  {Form1->Button1, false, "НЕ ВГАДАВ!"},
                                  {Form1->Button3, true, "МОЛОДЕЦЬ!"},
                                  {Form1->Button4, true, "ВІРНО!"}};
    int right = 0;
    int wrong = 0;
    for (int k = 1; k <= 4; ++k) {
        press(Form1->Button5);
        QCOMPARE(Form1->Panel7->caption(), QString::number(k));
        QCOMPARE(Form1->ProgressBar1->range().value, k);
        QCOMPARE(Form1->Memo1->lines(), QStringList{QStringLiteral("Питання %1").arg(k)});
        QCOMPARE(enabledCount(answerButtons()), 5);
        // The fifth answer is checked because it is the one on Button6, outside the run of Button1
        // to Button4.
        QCOMPARE(Form1->Button6->text(), QStringLiteral("Відповідь %1.5").arg(k));
        QCOMPARE(Form1->Panel3->caption(), QString());
        // From the second round on this shows that the green or red of the previous verdict is
        // cleared along with its text.
        QCOMPARE(Form1->Panel3->colour(), colours::clBtnFace);
        QCOMPARE(Form1->Button5->text(), QStringLiteral("<<< Наступне питання >>>"));
        // Locked until an answer is given, so a question cannot be skipped.
        QVERIFY(!Form1->Button5->isEnabled());
        // The exit button is locked as soon as the last question is shown, before it is answered.
        QCOMPARE(Form1->BitBtn1->isEnabled(), k < 4);

        const Step &step = steps[static_cast<std::size_t>(k - 1)];
        // Taken before the click, to show that answering disables the buttons but leaves their
        // texts alone.
        const QStringList shown = captions(answerButtons());
        press(step.pressed);
        (step.right ? right : wrong) += 1;
        QCOMPARE(enabledCount(answerButtons()), 0);
        QCOMPARE(captions(answerButtons()), shown);
        QCOMPARE(Form1->Panel3->caption(), step.verdict);
        QCOMPARE(Form1->Panel3->colour(), step.right ? colours::clGreen : colours::clRed);
        QCOMPARE(Form1->Gauge1->range().value, right);
        QCOMPARE(Form1->Gauge2->range().value, wrong);
        QCOMPARE(Form1->Button5->isEnabled(), k < 4);
        QCOMPARE(Form3->isVisible(), k == 4);
        // Disabling the form makes isEnabled() false for its children too, so in round 4 the
        // checks on Button5 and the answer buttons would hold for that reason alone.
        QCOMPARE(Form1->isEnabled(), k < 4);
    }
    QCOMPARE(Form1->Run.CorrectCount, 3);
    QCOMPARE(Form1->Run.WrongCount, 1);
    // 3 of 4 and 1 of 4 on 231-pixel inner areas.
    QCOMPARE(barOnScreen(Form1->Gauge1, colours::clGreen), 174);
    QCOMPARE(barOnScreen(Form1->Gauge2, colours::clRed), 58);
}

void MainWindowTest::oneQuestionTest()
{
    // The second argument is the right answer, 5, which is why Button6 earns the praise below.
    driver->start(driver->write(TestFolder::simple(1, 5)));

    press(Form1->Button5);
    QCOMPARE(Form1->Panel7->caption(), QStringLiteral("1"));
    QVERIFY(!Form1->Button5->isEnabled());
    // The first question is also the last, so the exit button locks at once.
    QVERIFY(!Form1->BitBtn1->isEnabled());

    press(Form1->Button6);
    QCOMPARE(Form1->Panel3->caption(), QStringLiteral("ТОЧНО! ТОЧНО!"));
    QVERIFY(!Form1->Button5->isEnabled());
    QVERIFY(!Form1->isEnabled());
    QVERIFY(Form3->isVisible());
    QCOMPARE(barOnScreen(Form1->Gauge1, colours::clGreen), 231);
}

void MainWindowTest::pressWithNoQuestionChangesNothing()
{
    TestFolder folder = TestFolder::simple(2);
    // Without vop.txt the question count stays 0, yet the start button remains enabled; the press
    // itself has to be refused.
    folder.writeQuestions = false;
    driver->start(driver->write(folder));
    QCOMPARE(driver->boxes.size(), std::size_t{1});

    press(Form1->Button5);

    // The first box came from the failed load, the second from this press. The checks that follow
    // show the refusal left the form and Run as they were.
    QCOMPARE(driver->boxes.size(), std::size_t{2});
    QCOMPARE(driver->boxes.back().text, QStringLiteral("У тесті немає питань, тестування неможливе."));
    QCOMPARE(Form1->ProgressBar1->range().value, 0);
    QCOMPARE(Form1->Button5->text(), QStringLiteral("<<< ПОЧАТИ ТЕСТУВАННЯ >>>"));
    QVERIFY(Form1->Button5->isEnabled());
    QCOMPARE(enabledCount(answerButtons()), 0);
    QCOMPARE(Form1->Run.AskedCount, 0);
}

void MainWindowTest::disabledWindowIgnoresItsCloseBox()
{
    driver->start(driver->write(TestFolder::simple(1)));
    press(Form1->Button5);
    // Answering the only question ends the run, right or wrong, and that disables the form.
    press(Form1->Button1);
    QVERIFY(!Form1->isEnabled());

    // Closing the QWindow brings the request in from the window side instead of calling close() on
    // the form.
    Form1->windowHandle()->close(); // as the title bar's close box does
    // Lets a close that was merely queued take effect, so the check below cannot pass too early.
    QCoreApplication::processEvents();
    QVERIFY(Form1->isVisible());
}

void MainWindowTest::disabledWindowKeepsItsLook()
{
    driver->startInFileOrder(TestFolder::simple(1));
    press(Form1->Button5);
    // What no handler changes once the last question is on screen.
    QList<QWidget *> unchanged;
    // Found by object name. A name that is not a child of Form1 would put a null pointer in the
    // list and crash at the grab.
    for (const char *name : {"MainMenu1", "Label1", "Label2", "Label3", "Label4", "StaticText1", "StaticText2",
                             "StaticText3", "StaticText4", "Panel1", "Panel7", "Panel8", "Memo1", "Bevel1"})
        unchanged << Form1->findChild<QWidget *>(name);
    Form1->Memo1->clearFocus(); // no caret in either picture
    // Pictures are taken with the last question already shown, so the answer and the disabling it
    // causes are all that happens between the two sets.
    QList<QImage> before;
    for (QWidget *widget : unchanged)
        before << widget->grab().toImage();

    press(Form1->Button1);
    QVERIFY(!Form1->isEnabled());
    // Images are compared pixel by pixel, so greyed text on a disabled control fails, and the
    // message names that control.
    for (qsizetype i = 0; i < unchanged.size(); ++i)
        QVERIFY2(unchanged[i]->grab().toImage() == before[i], qPrintable(unchanged[i]->objectName()));
}

void MainWindowTest::keyboardAlone_data()
{
    // Key and modifiers travel as int and are cast back to the Qt types in keyboardAlone().
    QTest::addColumn<int>("key");
    QTest::addColumn<int>("modifiers");
    QTest::addColumn<bool>("presses");
    QTest::newRow("Return") << int(Qt::Key_Return) << int(Qt::NoModifier) << true;
    QTest::newRow("keypad Enter") << int(Qt::Key_Enter) << int(Qt::KeypadModifier) << true;
    QTest::newRow("Space") << int(Qt::Key_Space) << int(Qt::NoModifier) << true;
    // Esc must neither press the focused button nor close the window.
    QTest::newRow("Esc") << int(Qt::Key_Escape) << int(Qt::NoModifier) << false;
}

void MainWindowTest::keyboardAlone()
{
    QFETCH(int, key);
    QFETCH(int, modifiers);
    QFETCH(bool, presses);
    driver->startInFileOrder(TestFolder::simple(2, 3));
    // The focus widget is looked up at each call, so every key goes where the previous one left
    // the focus.
    const auto tab = [] { QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab); };
    const auto pressKey = [&] {
        QTest::keyClick(QApplication::focusWidget(), Qt::Key(key), Qt::KeyboardModifiers(modifiers));
    };

    // The answer buttons are disabled before the first question and Tab passes over them, so the
    // way from the memo to Button5 is just two steps.
    QCOMPARE(QApplication::focusWidget(), Form1->Memo1);
    tab();
    QCOMPARE(QApplication::focusWidget(), Form1->BitBtn1);
    tab();
    QCOMPARE(QApplication::focusWidget(), Form1->Button5);
    pressKey();
    QCOMPARE(Form1->Run.AskedCount, presses ? 1 : 0);
    QVERIFY(Form1->isVisible());
    // With Esc no question was asked and the answers are still disabled. The loop below would then
    // never reach Button3 and never end.
    if (!presses)
        return;

    // The pressed Start button is disabled, so the focus has moved on to the answers.
    while (QApplication::focusWidget() != Form1->Button3)
        tab();
    pressKey();
    QCOMPARE(Form1->Panel3->caption(), QStringLiteral("МОЛОДЕЦЬ!"));
    // The right answer is 3, given to startInFileOrder() as its second argument.
    QCOMPARE(Form1->Run.CorrectCount, 1);
}

void MainWindowTest::exitPathsEndTheProgram_data()
{
    QTest::addColumn<QString>("path");
    QTest::newRow("menu Файл > Вихід із програми") << "menu";
    QTest::newRow("button Вихід") << "button";
    QTest::newRow("close box") << "close box";
    QTest::newRow("close box on the last question") << "close box last";
}

void MainWindowTest::exitPathsEndTheProgram()
{
    QFETCH(QString, path);
    // The action runs inside the program's own run. It uses plain clicks and triggers, with the
    // checks left until runToEnd() has returned.
    const ProgramEnd end = driver->runToEnd(driver->write(TestFolder::simple(1)), [&] {
        if (path == "menu") {
            Form1->findChild<QAction *>("N3")->trigger();
        } else if (path == "button") {
            QTest::mouseClick(Form1->BitBtn1, Qt::LeftButton);
        } else {
            // With one question this click puts the last one on screen. BitBtn1 is then locked,
            // but the close box must still end the program, unlike after the final answer.
            if (path == "close box last")
                QTest::mouseClick(Form1->Button5, Qt::LeftButton);
            Form1->windowHandle()->close();
        }
    });

    QVERIFY(end.acted);
    QVERIFY(end.endedItself);
    QCOMPARE(end.status, 0);
    // The form is gone and its global is reset, so nothing after this point may use Form1.
    QVERIFY(Form1 == nullptr);
}

// Supplies main() with a QApplication. The .moc include after it is needed because the Q_OBJECT
// class is defined in a .cpp file.
QTEST_MAIN(MainWindowTest)
#include "main_window_test.moc"
