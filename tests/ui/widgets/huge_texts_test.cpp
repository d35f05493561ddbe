// SPDX-License-Identifier: GPL-3.0-or-later
// A question and an answer choice as long as a test file can make them, shown and answered
// through the main window's own handlers.
#include "tests/support/program_driver.h"

#include "ui/Unit1.h"
#include "ui/widgets/memo.h"
#include "ui/widgets/panel.h"
#include "ui/widgets/pushbutton.h"

#include <QAccessible>
#include <QtTest>

#include <memory>

using namespace ui;
using namespace widgets;

namespace {

// Words up to length characters, starting with start.
QString text(const QString &start, qsizetype length)
{
    QString text = start;
    text.reserve(length + 16);
    while (text.size() < length)
        text += QStringLiteral(" слово");
    text.truncate(length);
    return text;
}

} // namespace

class HugeTextsTest : public QObject {
    Q_OBJECT
private slots:
    void initTestCase() { ProgramDriver::prepareTestDesktop(); }
    void shownAndAnswered();
};

void HugeTextsTest::shownAndAnswered()
{
    const qsizetype half = 4 << 20;
    const QString question = text(QStringLiteral("Питання"), 2 * half) + QStringLiteral(" кінець?");
    const QString choice = text(QStringLiteral("Відповідь"), half) + QStringLiteral(" [середина] ") +
                           text(QStringLiteral("Відповідь"), half);
    TestFolder folder = TestFolder::simple(2);
    folder.questions[0] = question;
    folder.answers[0] = choice;
    ProgramDriver driver;
    driver.startInFileOrder(folder);

    QTest::mouseClick(Form1->Button5, Qt::LeftButton);
    QCoreApplication::processEvents();
    QCOMPARE(Form1->Memo1->lines(), QStringList{question});
    auto *button = qobject_cast<PushButton *>(Form1->Button1);
    QVERIFY(button);
    QCOMPARE(button->text(), choice);
    QVERIFY(button->shownCaption().contains(QStringLiteral("[середина]")));
    QCOMPARE(Form1->Button2->text(), QStringLiteral("Відповідь 1.2"));

    // The question box shows the question's start, as it would show a short question.
    Memo start;
    start.setPalette(Form1->Memo1->palette());
    start.setFont(Form1->Memo1->font());
    start.resize(Form1->Memo1->size());
    start.clearLines();
    start.appendLine(question.first(1000));
    Form1->Memo1->clearFocus();
    const auto picture = [](QWidget *widget) { return widget->grab().toImage().convertToFormat(QImage::Format_RGB32); };
    QCOMPARE(picture(Form1->Memo1), picture(&start));

    // The caret reaches the question's end.
    Form1->Memo1->setFocus();
    QTest::keyClick(Form1->Memo1, Qt::Key_End, Qt::ControlModifier);
    QTest::keyClick(Form1->Memo1, Qt::Key_Left); // from after the line's break
    QTest::keyClicks(Form1->Memo1, QStringLiteral("!"));
    QCOMPARE(Form1->Memo1->lines(), QStringList{question + u'!'});
    QTest::mouseClick(Form1->Button1, Qt::LeftButton);
    QCoreApplication::processEvents();
    QCOMPARE(Form1->Panel3->caption(), QStringLiteral("ВГАДАВ!"));
    QVERIFY(!Form1->Button1->isEnabled());
    QVERIFY(Form1->Button5->isEnabled());
    QVERIFY(button->shownCaption().contains(QStringLiteral("[середина]")));
    const QString name = QAccessible::queryAccessibleInterface(button)->text(QAccessible::Name);
    QVERIFY(choice.startsWith(name.chopped(1)) && name.size() <= PushButton::AccessibleNameLength + 1);

    // The next question is an ordinary one again.
    QTest::mouseClick(Form1->Button5, Qt::LeftButton);
    QCOMPARE(Form1->Memo1->lines(), QStringList{QStringLiteral("Питання 2")});
    QCOMPARE(button->shownCaption(), QStringLiteral("Відповідь 2.1"));
}

QTEST_MAIN(HugeTextsTest)
#include "huge_texts_test.moc"
