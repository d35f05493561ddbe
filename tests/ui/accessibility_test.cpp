// SPDX-License-Identifier: GPL-3.0-or-later
#include "tests/support/program_driver.h"

#include "ui/Unit1.h"
#include "ui/Unit2.h"
#include "ui/Unit3.h"
#include "ui/widgets/gauge.h"
#include "ui/widgets/memo.h"
#include "ui/widgets/panel.h"
#include "ui/widgets/progressbar.h"

#include <QAccessible>
#include <QPushButton>
#include <QtTest>

#include <memory>

using namespace ui;

namespace {

// Reads the program's three windows the way a screen reader does, through Qt's accessibility
// interfaces, and compares roles, names, descriptions, values and text with tables. init() starts
// the program afresh on a three-question test before each test function and each data row, and
// cleanup() ends it. The two table tests look at windows before a run begins.
// contentIsReadAsTheRunGoes() plays a whole run by mouse clicks, so its checks hold only in the
// order written. The helpers turn a missing interface into an empty result, which fails a
// comparison instead of crashing.
QAccessibleInterface *readerOf(QObject *object)
{
    // Qt's accessibility cache owns the interface, so callers keep the pointer briefly and do not
    // delete it.
    QAccessibleInterface *reader = QAccessible::queryAccessibleInterface(object);
    if (!reader)
        qWarning("no accessible interface for %s", qPrintable(object->objectName()));
    return reader;
}

// A control with no interface and a control with an empty name both give an empty string; the
// warning from readerOf() tells them apart in the log.
QString nameOf(QObject *object)
{
    QAccessibleInterface *reader = readerOf(object);
    return reader ? reader->text(QAccessible::Name) : QString();
}

// Current, minimum and maximum as the value interface gives them.
QList<int> valueOf(QObject *object)
{
    QAccessibleInterface *reader = readerOf(object);
    QAccessibleValueInterface *value = reader ? reader->valueInterface() : nullptr;
    // An empty list differs in length from the three numbers a test expects, so a control without
    // a value interface fails the comparison.
    if (!value)
        return {};
    return {value->currentValue().toInt(), value->minimumValue().toInt(), value->maximumValue().toInt()};
}

// Takes the whole text, from 0 to characterCount(), and trims it, so line breaks at the ends of
// the memo do not matter to the comparison.
QString contentOf(QObject *memo)
{
    QAccessibleInterface *reader = readerOf(memo);
    QAccessibleTextInterface *text = reader ? reader->textInterface() : nullptr;
    return text ? text->text(0, text->characterCount()).trimmed() : QString();
}

} // namespace

class AccessibilityTest : public QObject {
    Q_OBJECT

private slots:
    void initTestCase();
    void init();
    void cleanup() { driver.reset(); }

    void everyControlIsNamed_data();
    void everyControlIsNamed();
    void windowsAreReadAsWindows_data();
    void windowsAreReadAsWindows();
    void contentIsReadAsTheRunGoes();

private:
    // One program at a time. The assignment in init() builds the new driver before it drops an old
    // one, so cleanup() has to empty this first.
    std::unique_ptr<ProgramDriver> driver;
};

void AccessibilityTest::initTestCase()
{
    // Runs once, before init() makes the first driver.
    ProgramDriver::prepareTestDesktop();
}

void AccessibilityTest::init()
{
    driver = std::make_unique<ProgramDriver>();
    // The 3 here is the question count that returns below as the bars' maximum and in the name of
    // Panel8.
    TestFolder folder = TestFolder::simple(3);
    // The ampersand marks a mnemonic; the row for Panel1 expects the title to be read without it.
    folder.title = QStringList{QStringLiteral("&Географія"), QStringLiteral("клас")};
    // File order makes the first question shown "Питання 1" and fixes which button is right;
    // shuffled questions would break the run test.
    driver->startInFileOrder(folder);
}

void AccessibilityTest::everyControlIsNamed_data()
{
    QTest::addColumn<QString>("window");
    QTest::addColumn<QString>("control");
    QTest::addColumn<int>("role");
    QTest::addColumn<QString>("name"); // with the test loaded, before its start
    QTest::addColumn<QString>("description");

    // Names the data row after its window and control, as in "Form1 Gauge1", so a failure says
    // which control is wrong. A row without a description expects an empty one.
    const auto row = [](const char *window, const char *control, QAccessible::Role role, const char *name,
                        const char *description = "") {
        QTest::addRow("%s %s", window, control)
            << window << control << int(role) << QString::fromUtf8(name) << QString::fromUtf8(description);
    };
    using A = QAccessible;
    row("Form1", "Bevel1", A::Grouping, "Область відповідей");
    row("Form1", "Label1", A::StaticText, "Відповіді на питання");
    row("Form1", "Label2", A::StaticText, "Запитання №");
    row("Form1", "Label3", A::StaticText, "Всього питань:");
    // The fifth answer's number is a Label, while the first four are StaticText controls.
    row("Form1", "Label4", A::StaticText, "Номер відповіді 5");
    row("Form1", "Gauge1", A::ProgressBar, "Правильні відповіді");
    row("Form1", "Gauge2", A::ProgressBar, "Неправильні відповіді");
    row("Form1", "Panel1", A::StaticText, "Назва тесту: Географія");
    row("Form1", "Panel2", A::Grouping, "Рамка запитання"); // its caption lies under the memo
    row("Form1", "Memo1", A::EditableText, "Запитання");
    // No question is shown yet, so the name has no number; after the start it becomes "Номер
    // запитання: 1".
    row("Form1", "Panel7", A::StaticText, "Номер запитання");
    row("Form1", "StaticText1", A::StaticText, "Номер відповіді 1");
    row("Form1", "StaticText2", A::StaticText, "Номер відповіді 2");
    row("Form1", "StaticText3", A::StaticText, "Номер відповіді 3");
    row("Form1", "StaticText4", A::StaticText, "Номер відповіді 4");
    row("Form1", "BitBtn1", A::PushButton, "Вихід", "Закрити програму");
    row("Form1", "Button5", A::PushButton, "<<< ПОЧАТИ ТЕСТУВАННЯ >>>",
        "Почати тестування або перейти до наступного запитання");
    row("Form1", "Panel8", A::StaticText, "Всього питань: 3");
    // Before the start an answer button is named by its place; once a question is shown its name
    // is the answer's text, while the place stays available in this description.
    row("Form1", "Button1", A::PushButton, "Перша відповідь", "Варіант відповіді 1");
    row("Form1", "Button2", A::PushButton, "Друга відповідь", "Варіант відповіді 2");
    row("Form1", "Button3", A::PushButton, "Третя відповідь", "Варіант відповіді 3");
    row("Form1", "Button4", A::PushButton, "Четверта відповідь", "Варіант відповіді 4");
    row("Form1", "Button6", A::PushButton, "П'ята відповідь", "Варіант відповіді 5");
    row("Form1", "Panel3", A::StaticText, "Оцінка відповіді");
    row("Form1", "ProgressBar1", A::ProgressBar, "Хід тестування");
    // Control names repeat between windows, as GroupBox1 and Memo2 do, so a control is identified
    // by window and name together.
    row("Form2", "GroupBox1", A::Grouping, "Програма");
    row("Form2", "Memo1", A::EditableText, "Опис програми");
    row("Form2", "GroupBox2", A::Grouping, "Автор");
    row("Form2", "Memo2", A::EditableText, "Відомості про автора");
    row("Form3", "GroupBox1", A::Grouping, "Оцінка");
    row("Form3", "Panel1", A::StaticText, "Оцінка");
    row("Form3", "GroupBox2", A::Grouping, "Статистика");
    row("Form3", "Memo2", A::EditableText, "Статистика відповідей");
    row("Form3", "BitBtn1", A::PushButton, "Вихід із програми", "Завершити роботу програми");
}

void AccessibilityTest::everyControlIsNamed()
{
    QFETCH(QString, window);
    QFETCH(QString, control);
    QFETCH(int, role);
    QFETCH(QString, name);
    QFETCH(QString, description);

    // findChild() searches all levels, so controls nested inside panels are found too.
    auto *widget = formNamed(window)->findChild<QWidget *>(control);
    QVERIFY(widget);
    QAccessibleInterface *reader = readerOf(widget);
    QVERIFY(reader && reader->isValid());
    QCOMPARE(int(reader->role()), role);
    QCOMPARE(reader->text(QAccessible::Name), name);
    QCOMPARE(reader->text(QAccessible::Description), description);
    // The tool finds it under its parent, as it walks the window.
    QAccessibleInterface *parent = reader->parent();
    QVERIFY(parent);
    // indexOfChild() gives -1 when the parent does not list this control, which would leave it out
    // of a walk from the window down.
    QVERIFY(parent->indexOfChild(reader) >= 0);
}

void AccessibilityTest::windowsAreReadAsWindows_data()
{
    QTest::addColumn<QString>("window");
    QTest::addColumn<int>("role");
    QTest::addColumn<QString>("name");

    // The main window has the Window role; the other two are dialogs.
    QTest::newRow("main window") << "Form1" << int(QAccessible::Window) << "KVARTOL";
    QTest::newRow("About window") << "Form2" << int(QAccessible::Dialog) << "Про автора тесту";
    QTest::newRow("results window") << "Form3" << int(QAccessible::Dialog) << "ВАШІ РЕЗУЛЬТАТИ";
}

void AccessibilityTest::windowsAreReadAsWindows()
{
    QFETCH(QString, window);
    QFETCH(int, role);
    QFETCH(QString, name);

    // A screen reader announces and finds the program's windows by these; a plain client area
    // would not be read as a window at all.
    QAccessibleInterface *reader = readerOf(formNamed(window));
    QVERIFY(reader && reader->isValid());
    QCOMPARE(int(reader->role()), role);
    QCOMPARE(reader->text(QAccessible::Name), name);
}

void AccessibilityTest::contentIsReadAsTheRunGoes()
{
    // Before the start the bars stand empty, out of the question count.
    QCOMPARE(valueOf(Form1->ProgressBar1), (QList<int>{0, 0, 3}));
    QCOMPARE(valueOf(Form1->Gauge1), (QList<int>{0, 0, 3}));
    // The spoken value is a text of its own, apart from the three numbers of the value interface.
    QCOMPARE(readerOf(Form1->Gauge1)->text(QAccessible::Value), QStringLiteral("0 з 3"));
    QVERIFY(readerOf(Form1->Button1)->state().disabled);
    QVERIFY(!readerOf(Form1->Memo1)->state().readOnly);

    // The first press starts the run and shows question 1; later presses of the same button move
    // to the next question.
    QTest::mouseClick(Form1->Button5, Qt::LeftButton);
    QCOMPARE(contentOf(Form1->Memo1), QStringLiteral("Питання 1"));
    QCOMPARE(nameOf(Form1->Panel7), QStringLiteral("Номер запитання: 1"));
    QCOMPARE(nameOf(Form1->Button1), QStringLiteral("Відповідь 1.1"));
    QCOMPARE(nameOf(Form1->Button5), QStringLiteral("<<< Наступне питання >>>"));
    QVERIFY(!readerOf(Form1->Button1)->state().disabled);
    // Progress counts questions shown, not answered: it is 1 before any answer is given.
    QCOMPARE(valueOf(Form1->ProgressBar1), (QList<int>{1, 0, 3}));

    // The first answer is the right one, so Gauge1 goes from 0 to 1 and Gauge2 stays at 0.
    QTest::mouseClick(Form1->Button1, Qt::LeftButton);
    QCOMPARE(nameOf(Form1->Panel3), QStringLiteral("Оцінка відповіді: ВГАДАВ!"));
    QCOMPARE(valueOf(Form1->Gauge1), (QList<int>{1, 0, 3}));
    QCOMPARE(valueOf(Form1->Gauge2), (QList<int>{0, 0, 3}));

    // The next press clears the verdict: it is read empty.
    QTest::mouseClick(Form1->Button5, Qt::LeftButton);
    QCOMPARE(nameOf(Form1->Panel3), QStringLiteral("Оцінка відповіді"));
    QCOMPARE(contentOf(Form1->Memo1), QStringLiteral("Питання 2"));
    // A second right answer; it is counted in the 2 of the final statistics.
    QTest::mouseClick(Form1->Button1, Qt::LeftButton);

    QTest::mouseClick(Form1->Button5, Qt::LeftButton);
    QTest::mouseClick(Form1->Button2, Qt::LeftButton); // the last answer, wrong
    QCOMPARE(nameOf(Form1->Panel3), QStringLiteral("Оцінка відповіді: НЕПРАВИЛЬНО!"));
    // Two right and one wrong make up the three questions, so the run is over.
    QCOMPARE(valueOf(Form1->Gauge2), (QList<int>{1, 0, 3}));
    QVERIFY(QTest::qWaitFor([] { return Form3->isVisible(); }));
    // The results window can be visible before its mark is filled in, so the caption is waited for
    // separately.
    QVERIFY(QTest::qWaitFor([] { return !Form3->Panel1->caption().isEmpty(); }));
    QCOMPARE(nameOf(Form3->Panel1), QStringLiteral("Оцінка: 7")); // the mark's leading blank is not read
    // Only the start of the statistics is compared; the lines after it are free to differ.
    QVERIFY(contentOf(Form3->Memo2).startsWith(QStringLiteral("Вірних відповідей : 2")));
    // The main window takes no input while the results are shown.
    QVERIFY(readerOf(Form1)->state().disabled);
}

QTEST_MAIN(AccessibilityTest)
#include "accessibility_test.moc"
