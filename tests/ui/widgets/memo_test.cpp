// SPDX-License-Identifier: GPL-3.0-or-later
#include "tests/ui/widgets/pixels.h"

#include "ui/widgets/fonts.h"
#include "ui/widgets/memo.h"

#include <QClipboard>
#include <QPushButton>
#include <QScrollBar>
#include <QTextBlock>
#include <QVBoxLayout>
#include <QtTest>

using namespace widgets;

namespace {

// Treats Memo as a list of lines: what setLines, appendLine and typing put in must come back from
// lines(), while pictures and the document show how it is held. A line longer than MaxParagraph is
// spread over several text blocks, and of a very long one a first batch of pieces is loaded while
// the rest wait until the caret, the view or a key command gets there. Block and character counts
// tell whether pieces still wait. Tests that send keys show the memo first.
std::unique_ptr<Memo> makeMemo(QSize size = {265, 113})
{
    auto memo = std::make_unique<Memo>();
    memo->setPalette(pixels::rolePalette());
    memo->setFont(makeFont({Face::MsSansSerif, 13, true, false}));
    memo->resize(size);
    return memo;
}

// Ink of one text row band of the viewport area (inside the 2-pixel frame).
QRect inkInRows(const QImage &image, int top, int height)
{
    // Leaves out the two frame columns on either side. The result is in image coordinates, so its
    // centre can be compared with that of the viewport.
    return pixels::inkBounds(image, QRect(2, top, image.width() - 4, height), pixels::base);
}

} // namespace

// Tests build their own memos, so no text or waiting piece carries over from one to the next. What
// they share is the constant text of pendingLine and the clipboard.
class MemoTest : public QObject {
    Q_OBJECT
private slots:
    void startsWithOneEmptyLine();
    void linesRoundTrip_data();
    void linesRoundTrip();
    void appendLine_data();
    void appendLine();
    void carriageReturnShowsNothing();
    void typedTextIsReadBackAsLines();
    void centredLinesIncludeTypedOnes();
    void longLinesWrapAndStayOneLine();
    void noScrollBarsEvenWhenFull();
    void sunkenTwoPixelFrame();
    void tabMovesTheFocus();
    void longLinesRoundTrip_data();
    void longLinesRoundTrip();
    void hugeLineShowsItsStartAndTheCaretReachesItsEnd();
    void pendingPiecesReadBack_data();
    void pendingPiecesReadBack();
    void reachingTheLastHeldPieceBringsMore_data();
    void reachingTheLastHeldPieceBringsMore();
    void goingToTheEndBringsAll_data();
    void goingToTheEndBringsAll();
    void clearingDropsPendingPieces_data();
    void clearingDropsPendingPieces();
    void editsKeepTheRestOfTheLine_data();
    void editsKeepTheRestOfTheLine();
};

void MemoTest::startsWithOneEmptyLine()
{
    Memo memo;
    // A new memo has one empty line and a cleared one has none. Appending depends on this: the
    // first line appended to a new memo is its second.
    QCOMPARE(memo.lines(), QStringList{QString()});
    memo.clearLines();
    QCOMPARE(memo.lines(), QStringList());
}

void MemoTest::linesRoundTrip_data()
{
    QTest::addColumn<QStringList>("lines");
    // A QTextDocument has at least one block even when empty, so no lines, one empty line and two
    // empty lines must be told apart by more than the text shown.
    QTest::newRow("none") << QStringList();
    QTest::newRow("one empty") << QStringList{""};
    QTest::newRow("two empty") << QStringList{"", ""};
    QTest::newRow("plain") << QStringList{"Програма тестування", "знань учнів"};
    QTest::newRow("trailing blank kept") << QStringList{"теоретичних ", "x"};
    QTest::newRow("last line empty") << QStringList{"Версія 3.2005", ""};
    QTest::newRow("statistics with CR") << QStringList{"", "Вірних відповідей : 1\r", "Неправильних відповідей : 39\r"};
    QTest::newRow("CR in the middle") << QStringList{"a\rb"};
    // A line feed inside a given line does not divide it: two lines have to come back here, not
    // three.
    QTest::newRow("LF in the middle stays in the line") << QStringList{"a\nb", "c"};
    QTest::newRow("CR LF inside") << QStringList{"a\r\nb"};
    QTest::newRow("only a CR") << QStringList{"\r"};
    QTest::newRow("tab") << QStringList{"a\tb"};
}

void MemoTest::linesRoundTrip()
{
    QFETCH(QStringList, lines);
    auto memo = makeMemo();
    memo->setLines(lines);
    QCOMPARE(memo->lines(), lines);
}

void MemoTest::appendLine_data()
{
    QTest::addColumn<bool>("cleared");
    QTest::addColumn<QStringList>("appended");
    QTest::addColumn<QStringList>("expected");
    // Without clearing, the empty line a new memo starts with stays in front of what is appended.
    QTest::newRow("to a new memo") << false << QStringList{"Cтатистична звітність :\r"}
                                   << QStringList{"", "Cтатистична звітність :\r"};
    QTest::newRow("statistics") << false << QStringList{"Вірних відповідей : 1\r", "Неправильних : 2\r"}
                                << QStringList{"", "Вірних відповідей : 1\r", "Неправильних : 2\r"};
    QTest::newRow("question after clearing") << true << QStringList{"Питання?"} << QStringList{"Питання?"};
    QTest::newRow("empty line after clearing") << true << QStringList{""} << QStringList{""};
    QTest::newRow("line with a line feed") << true << QStringList{"a\nb"} << QStringList{"a\nb"};
}

void MemoTest::appendLine()
{
    QFETCH(bool, cleared);
    QFETCH(QStringList, appended);
    QFETCH(QStringList, expected);
    auto memo = makeMemo();
    if (cleared)
        memo->clearLines();
    for (const QString &line : appended)
        memo->appendLine(line);
    QCOMPARE(memo->lines(), expected);
}

void MemoTest::carriageReturnShowsNothing()
{
    auto withCr = makeMemo();
    withCr->setLines({"", "Вірних відповідей : 1\r", "Оцінка\r"});
    auto without = makeMemo();
    without->setLines({"", "Вірних відповідей : 1", "Оцінка"});
    // Whole pictures are compared, so a carriage return may add neither a glyph nor a gap nor a
    // row.
    QCOMPARE(pixels::snapshot(*withCr), pixels::snapshot(*without));

    // Appended lines too; and a line feed inside a line does not start a new row.
    auto appended = makeMemo();
    // The blank first row comes from the new memo's own empty line and answers to the "" given to
    // the memo it is compared with.
    appended->appendLine(QStringLiteral("Вірних відповідей : 1\r"));
    appended->appendLine(QStringLiteral("Оцінка\r"));
    QCOMPARE(pixels::snapshot(*appended), pixels::snapshot(*without));

    auto lineFeed = makeMemo();
    lineFeed->setLines({"ab\ncd"});
    auto joined = makeMemo();
    // The line feed must leave no gap either, so the two halves have to stand together.
    joined->setLines({"abcd"});
    QCOMPARE(pixels::snapshot(*lineFeed), pixels::snapshot(*joined));
}

void MemoTest::typedTextIsReadBackAsLines()
{
    auto memo = makeMemo();
    memo->show();
    QTest::keyClicks(memo.get(), QStringLiteral("xy"));
    QCOMPARE(memo->lines(), QStringList{"xy"});
    QTest::keyClick(memo.get(), Qt::Key_Return);
    QTest::keyClicks(memo.get(), QStringLiteral("z"));
    QCOMPARE(memo->lines(), (QStringList{"xy", "z"}));

    // Typing after the last line break makes a line of its own; appending goes after it.
    memo->setLines({"q\r"});
    memo->moveCursor(QTextCursor::End);
    QTest::keyClicks(memo.get(), QStringLiteral("w"));
    memo->appendLine(QStringLiteral("e"));
    QCOMPARE(memo->lines(), (QStringList{"q\r", "w", "e"}));

    // An edited line reads back as it now shows.
    memo->moveCursor(QTextCursor::Start);
    QTest::keyClicks(memo.get(), QStringLiteral("x"));
    // Typing in front of "q\r" makes it read back as "xq", without its carriage return; the lines
    // not edited stay as they were.
    QCOMPARE(memo->lines(), (QStringList{"xq", "w", "e"}));
}

void MemoTest::centredLinesIncludeTypedOnes()
{
    auto memo = makeMemo({313, 89});
    // Set once, before there is any text: lines given, typed and appended later must all take it
    // over.
    memo->setLinesCentred(true);
    memo->setLines({"Версія 3.2005"});
    memo->show();
    memo->moveCursor(QTextCursor::End);
    QTest::keyClicks(memo.get(), QStringLiteral("typed"));
    memo->appendLine(QStringLiteral("appended"));
    QCOMPARE(memo->lines(), (QStringList{"Версія 3.2005", "typed", "appended"}));
    memo->setFocus();
    memo->clearFocus(); // no caret in the picture

    const QImage image = pixels::snapshot(*memo);
    const int lineHeight = QFontMetrics(memo->font()).lineSpacing();
    const int centre = memo->viewport()->geometry().center().x();
    for (int row = 0; row < 3; ++row) {
        // Row 0 starts at 2, under the frame. The first pixel row of a band is skipped to leave
        // room for ink reaching down from the row above: with a line height of 16, row 1 is read
        // from 19 to 33.
        const QRect ink = inkInRows(image, 2 + row * lineHeight + 1, lineHeight - 1);
        QVERIFY2(!ink.isEmpty(), qPrintable(QStringLiteral("row %1 is empty").arg(row)));
        // Ink is not spread evenly over a glyph's advance, hence the 3 pixels of slack.
        QVERIFY2(qAbs(ink.center().x() - centre) <= 3,
                 qPrintable(QStringLiteral("row %1 centred at %2, not %3").arg(row).arg(ink.center().x()).arg(centre)));
    }
}

void MemoTest::longLinesWrapAndStayOneLine()
{
    auto memo = makeMemo({120, 80});
    const QString question = QStringLiteral("Яка річка найдовша в Європі і куди вона впадає?");
    memo->setLines({question});
    QCOMPARE(memo->lines(), QStringList{question});
    const QImage image = pixels::snapshot(*memo);
    const QRect ink = pixels::inkBounds(image, QRect(2, 2, 116, 76), pixels::base);
    // More than two font heights of ink means at least three rows, although lines() gave back one
    // line.
    QVERIFY(ink.height() > 2 * QFontMetrics(memo->font()).height()); // several rows
    // The right frame of a 120 pixel box starts at column 118, so wrapped text has to end before
    // it.
    QVERIFY(ink.right() < 118);
}

void MemoTest::noScrollBarsEvenWhenFull()
{
    auto memo = makeMemo({120, 40});
    // Thirty lines are far more than 36 pixels of inner height can show, which is when a scroll
    // bar would normally appear.
    memo->setLines(QStringList(30, QStringLiteral("line")));
    memo->show();
    const QImage image = pixels::snapshot(*memo);
    // The rightmost column inside the frame is still the box's own colour.
    QCOMPARE(pixels::count(image, QRect(117, 2, 1, 36), pixels::base), 36);
    // The viewport takes the whole inside of the frame, so no room is set aside for a hidden bar.
    QCOMPARE(memo->viewport()->geometry(), memo->rect().adjusted(2, 2, -2, -2));
}

void MemoTest::sunkenTwoPixelFrame()
{
    auto memo = makeMemo({100, 50});
    memo->show();
    const QImage image = pixels::snapshot(*memo);
    // The outer ring is mid at the top and left and light at the bottom and right; the inner ring
    // is shadow and midlight. At 100 by 50 the last column is 99 and the last row 49.
    QCOMPARE(image.pixelColor(50, 0), pixels::mid);
    QCOMPARE(image.pixelColor(0, 25), pixels::mid);
    QCOMPARE(image.pixelColor(50, 1), pixels::shadow);
    QCOMPARE(image.pixelColor(1, 25), pixels::shadow);
    QCOMPARE(image.pixelColor(50, 49), pixels::light);
    QCOMPARE(image.pixelColor(99, 25), pixels::light);
    QCOMPARE(image.pixelColor(50, 48), pixels::midlight);
    QCOMPARE(image.pixelColor(98, 25), pixels::midlight);
    QCOMPARE(image.pixelColor(50, 45), pixels::base);
}

void MemoTest::tabMovesTheFocus()
{
    QWidget window;
    // Adding the widgets to this layout makes window their parent, so window deletes both.
    auto *layout = new QVBoxLayout(&window);
    auto *memo = new Memo;
    auto *button = new QPushButton(QStringLiteral("next"));
    layout->addWidget(memo);
    layout->addWidget(button);
    window.show();
    // A widget reports focus while its window is active, and activation may arrive through the
    // event loop, hence the wait below.
    QApplication::setActiveWindow(&window);
    memo->setFocus();
    QVERIFY(QTest::qWaitFor([&] { return memo->hasFocus(); }));
    QTest::keyClick(memo, Qt::Key_Tab);
    QVERIFY(button->hasFocus());
    // The key moved the focus and must not have left a tab character in the text as well.
    QCOMPARE(memo->lines(), QStringList{QString()});
}

namespace {

// Repeats word until the text is long enough, then cuts it to exactly length UTF-16 units, so the
// last word may be partial: 8 gives "слово сл".
QString words(qsizetype length, const QString &word = QStringLiteral("слово "))
{
    QString text;
    text.reserve(length + word.size());
    while (text.size() < length)
        text += word;
    text.truncate(length);
    return text;
}

} // namespace

void MemoTest::longLinesRoundTrip_data()
{
    // Lines longer than one paragraph are held in several; they read back whole.
    QTest::addColumn<QStringList>("lines");
    const qsizetype most = Memo::MaxParagraph;
    // Takes at least four paragraphs, with no space at which to divide them.
    const QString noSpaces(3 * most + 7, u'ж');
    // The emoji takes two UTF-16 units, at offsets most - 1 and most, so a cut after exactly most
    // units would split the pair.
    QString pairAtTheBreak(most - 1, u'a');
    pairAtTheBreak += QStringLiteral("\U0001F600") + QString(10, u'b');
    QTest::newRow("one paragraph exactly") << QStringList{words(most)};
    QTest::newRow("one more than a paragraph") << QStringList{words(most + 1)};
    QTest::newRow("no spaces") << QStringList{noSpaces};
    QTest::newRow("a space just at the break") << QStringList{QString(most, u'x') + u' ' + QString(most, u'y')};
    // The spaces start 100 before the limit and end 200 past it; dividing the line among them may
    // not lose or add one.
    QTest::newRow("spaces run over the break") << QStringList{QString(most - 100, u'x') + QString(300, u' ') + u'y'};
    QTest::newRow("surrogate pair at the break") << QStringList{pairAtTheBreak};
    QTest::newRow("with a CR and lines around") << QStringList{"до", words(5 * most) + u'\r', "після"};
    QTest::newRow("line feeds inside") << QStringList{words(most) + u'\n' + words(most)};
}

void MemoTest::longLinesRoundTrip()
{
    QFETCH(QStringList, lines);
    auto memo = makeMemo();
    memo->setLines(lines);
    QCOMPARE(memo->lines(), lines);

    // The same lines go in again through appendLine, into a memo that has just held them in
    // several blocks, so clearing is tested along the way.
    memo->clearLines();
    for (const QString &line : lines)
        memo->appendLine(line);
    QCOMPARE(memo->lines(), lines);
}

void MemoTest::hugeLineShowsItsStartAndTheCaretReachesItsEnd()
{
    // 16 MiB of a test file in the question box.
    const QString line = QStringLiteral("Початок питання: ") + words(16 << 20) + QStringLiteral("кінець?\r");
    auto memo = makeMemo({761, 57});
    memo->show();
    memo->clearLines();
    memo->appendLine(line);
    QCOMPARE(memo->lines(), QStringList{line});

    // What shows is what the first rows of it show on their own.
    auto start = makeMemo({761, 57});
    start->clearLines();
    // 2000 characters are more than the 53 pixels inside the frame can show, so both boxes should
    // have the same full view.
    start->appendLine(line.first(2000));
    QCOMPARE(pixels::snapshot(*memo), pixels::snapshot(*start));

    // The caret gets to the end and what is typed there ends the line; the given CR is gone with
    // the edit, as with any edited line.
    memo->setFocus();
    QTest::keyClick(memo.get(), Qt::Key_End, Qt::ControlModifier);
    // Ctrl+End lands in the empty block after the line's break; one step left is the end of the
    // line itself.
    QTest::keyClick(memo.get(), Qt::Key_Left);
    QTest::keyClicks(memo.get(), QStringLiteral("!"));
    // The chopped character is the carriage return, so the mark typed directly follows "кінець?".
    QCOMPARE(memo->lines(), QStringList{line.chopped(1) + u'!'});
    const QImage end = pixels::snapshot(*memo);
    QVERIFY(!pixels::inkBounds(end, QRect(2, 2, 757, 53), pixels::base).isEmpty());

    // Back at the start, the box shows the start again (right of the caret).
    QTest::keyClick(memo.get(), Qt::Key_Home, Qt::ControlModifier);
    // The memo has the focus and may draw a caret at its left edge, which the box it is compared
    // with does not have.
    const QRect rightOfCaret(5, 0, memo->width() - 5, memo->height());
    QCOMPARE(pixels::snapshot(*memo).copy(rightOfCaret), pixels::snapshot(*start).copy(rightOfCaret));
}

namespace {

// A line of 20 paragraphs, all breaks at spaces (so a document position is an offset in it).
const QString &pendingLine()
{
    // Where the line is divided, the space gives way to a block break that also takes one
    // position, so offsets in the string and in the document agree. Built once, because several
    // tests and data rows use it.
    static const QString line = words(20 * Memo::MaxParagraph) + u'\r';
    return line;
}

// Whether the memo holds no more than its first paragraphs of a long line.
bool holdsPartOnly(const Memo &memo)
{
    // The spare 100 covers the breaks between blocks and a short neighbouring line such as
    // "після".
    return memo.document()->characterCount() <= Memo::LoadedParagraphs * Memo::MaxParagraph + 100;
}

int endOfBlock(const Memo &memo, int number)
{
    // A block's length counts the separator at its end: a block at 0 holding "abc" has length 4
    // and ends at 3.
    const QTextBlock block = memo.document()->findBlockByNumber(number);
    return block.position() + block.length() - 1;
}

void putCaret(Memo &memo, int position)
{
    // textCursor() returns a copy, so a move takes effect once it is handed back with
    // setTextCursor.
    QTextCursor cursor = memo.textCursor();
    cursor.setPosition(position);
    memo.setTextCursor(cursor);
}

} // namespace

void MemoTest::pendingPiecesReadBack_data()
{
    QTest::addColumn<bool>("appended");
    QTest::addColumn<QStringList>("lines");
    const QString noSpaces(11 * Memo::MaxParagraph + 5, u'ж');
    QTest::newRow("set") << false << QStringList{pendingLine()};
    QTest::newRow("appended") << true << QStringList{pendingLine()};
    QTest::newRow("between short lines, set") << false << QStringList{"до", pendingLine(), "після\r"};
    QTest::newRow("between short lines, appended") << true << QStringList{"до", pendingLine(), "після\r"};
    QTest::newRow("two of them and no spaces") << false << QStringList{noSpaces, pendingLine()};
}

void MemoTest::pendingPiecesReadBack()
{
    QFETCH(bool, appended);
    QFETCH(QStringList, lines);
    auto memo = makeMemo();
    if (appended) {
        memo->clearLines();
        for (const QString &line : lines)
            memo->appendLine(line);
    } else {
        memo->setLines(lines);
    }
    // The allowance is per line, since a long line holds back its own pieces. The count is taken
    // before lines() is called, so it shows what filling the memo loaded; lines() must then
    // include the text still waiting.
    QVERIFY(memo->document()->characterCount() <= lines.size() * (Memo::LoadedParagraphs * Memo::MaxParagraph + 100));
    QCOMPARE(memo->lines(), lines);
}

void MemoTest::reachingTheLastHeldPieceBringsMore_data()
{
    QTest::addColumn<QString>("how");
    QTest::newRow("caret walking down") << "keys";
    QTest::newRow("caret put at its start") << "start";
    QTest::newRow("caret put at its end") << "end";
    QTest::newRow("view scrolled to it") << "scroll";
}

void MemoTest::reachingTheLastHeldPieceBringsMore()
{
    QFETCH(QString, how);
    auto memo = makeMemo({761, 57});
    memo->show();
    memo->clearLines();
    memo->appendLine(pendingLine());
    // Starts from the top, so that what brings more pieces is the movement under test.
    putCaret(*memo, 0);
    QVERIFY(holdsPartOnly(*memo));
    const int held = memo->blockCount();
    // The last block is the empty one after the line's break, so the last held piece is the one
    // before it: with 6 blocks, numbered from 0, it is number 4.
    const int lastHeld = held - 2;
    // Stays -1 for the keys and scroll rows, which skip the typing check at the end.
    int caret = -1;
    if (how == "keys") {
        memo->setFocus();
        // Stops as soon as more blocks arrive; the limit of 20000 rows ends the loop if none do.
        for (int row = 0; row < 20000 && memo->blockCount() == held; ++row)
            QTest::keyClick(memo.get(), Qt::Key_Down);
        // More may come in when the caret enters the last held piece, not while it is still in an
        // earlier one.
        QCOMPARE(memo->textCursor().blockNumber(), lastHeld);
    } else if (how == "scroll") {
        memo->verticalScrollBar()->setValue(memo->verticalScrollBar()->maximum());
        // Lets events posted by the scrolling run before the blocks are counted.
        QCoreApplication::processEvents();
    } else {
        caret = how == "start" ? memo->document()->findBlockByNumber(lastHeld).position() : endOfBlock(*memo, lastHeld);
        putCaret(*memo, caret);
        QCOMPARE(memo->textCursor().position(), caret); // before what came in
    }
    QVERIFY(memo->blockCount() > held);
    // One arrival brings in at most one further batch, not the whole rest of the line.
    QVERIFY(memo->blockCount() <= held + Memo::LoadedParagraphs);
    QCOMPARE(memo->lines(), QStringList{pendingLine()});
    if (caret >= 0) {
        // Typing shows that the caret kept its place in the line when pieces came in behind it.
        // The position serves as the string offset, and the edit drops the carriage return.
        QTest::keyClicks(memo.get(), QStringLiteral("#"));
        QString expected = pendingLine().chopped(1);
        QCOMPARE(memo->lines(), QStringList{expected.insert(caret, u'#')});
    }
}

void MemoTest::goingToTheEndBringsAll_data()
{
    QTest::addColumn<int>("key");
    QTest::addColumn<Qt::KeyboardModifiers>("modifiers");
    QTest::addColumn<bool>("selects");
    QTest::newRow("Ctrl+End") << int(Qt::Key_End) << Qt::KeyboardModifiers(Qt::ControlModifier) << false;
    QTest::newRow("Ctrl+Shift+End") << int(Qt::Key_End) << (Qt::ControlModifier | Qt::ShiftModifier) << true;
    QTest::newRow("Ctrl+A") << int(Qt::Key_A) << Qt::KeyboardModifiers(Qt::ControlModifier) << true;
    // This row starts with a selection made by the test; the other rows start from the caret
    // alone.
    QTest::newRow("copy up to where the pieces wait")
        << int(Qt::Key_C) << Qt::KeyboardModifiers(Qt::ControlModifier) << true;
}

void MemoTest::goingToTheEndBringsAll()
{
    QFETCH(int, key);
    QFETCH(Qt::KeyboardModifiers, modifiers);
    QFETCH(bool, selects);
    auto memo = makeMemo();
    memo->show();
    memo->setLines({pendingLine(), "після"});
    memo->setFocus();
    const QString shown = pendingLine().chopped(1);
    if (key == Qt::Key_C) {
        // Selected from the end of what is held back to the start.
        QTextCursor cursor = memo->textCursor();
        // The last three blocks are the last held piece, "після" and the empty block after it, so
        // the piece is at blockCount() - 3.
        cursor.setPosition(endOfBlock(*memo, memo->blockCount() - 3));
        // The anchor is at the end of the piece and the caret at 0. Setting this selection must
        // not bring in the rest by itself, or the key press below would prove nothing.
        cursor.setPosition(0, QTextCursor::KeepAnchor);
        memo->setTextCursor(cursor);
        QVERIFY(holdsPartOnly(*memo));
        // Text left over from an earlier copy could otherwise pass for the result.
        QGuiApplication::clipboard()->clear();
    }
    QTest::keyClick(memo.get(), Qt::Key(key), modifiers);
    // The document now has more characters than the whole line, so the waiting pieces must have
    // come in.
    QVERIFY(memo->document()->characterCount() > shown.size());
    QCOMPARE(memo->lines(), (QStringList{pendingLine(), "після"}));
    QCOMPARE(memo->textCursor().hasSelection(), selects);
    // The selection ended where the waiting text belongs, so the copy has to be the whole line and
    // not just the part that was held.
    if (key == Qt::Key_C) {
        const QString copied = QGuiApplication::clipboard()->text();
        QCOMPARE(QString(copied).replace(u'\n', u' '), shown); // a paragraph break comes as a line feed
    } else {
        // characterCount() includes the separator of the last block, so the last caret position is
        // one less.
        QCOMPARE(memo->textCursor().position(), memo->document()->characterCount() - 1);
    }
}

void MemoTest::clearingDropsPendingPieces_data()
{
    QTest::addColumn<bool>("byClearLines");
    QTest::newRow("clearLines") << true;
    QTest::newRow("setLines") << false;
}

void MemoTest::clearingDropsPendingPieces()
{
    QFETCH(bool, byClearLines);
    auto memo = makeMemo();
    memo->show();
    memo->appendLine(pendingLine());
    // Both ways of replacing the text must also drop the pieces that have not yet come in, or they
    // would turn up in the next question.
    if (byClearLines) {
        memo->clearLines();
        memo->appendLine(QStringLiteral("Питання 2"));
    } else {
        memo->setLines({QStringLiteral("Питання 2")});
    }
    QCOMPARE(memo->lines(), QStringList{"Питання 2"});
    memo->setFocus();
    // Going to the end brings in whatever waits, so a piece left from the old line would show in
    // the next check.
    QTest::keyClick(memo.get(), Qt::Key_End, Qt::ControlModifier);
    QCOMPARE(memo->lines(), QStringList{"Питання 2"});
    // "Питання 2" has 9 characters; its line break and the separator of the empty last block make
    // 11.
    QCOMPARE(memo->document()->characterCount(), 11);
}

void MemoTest::editsKeepTheRestOfTheLine_data()
{
    // At column of a held paragraph (-1: its end) typed is typed ("\n" a line break), then
    // Delete pressed deletes times.
    QTest::addColumn<int>("block");
    QTest::addColumn<int>("column");
    QTest::addColumn<QString>("typed");
    QTest::addColumn<int>("deletes");
    // Blocks count from 0 and the long line comes first, so this is the number of its last held
    // piece.
    const int last = Memo::LoadedParagraphs - 1;
    QTest::newRow("at the start") << 0 << 0 << "New " << 0;
    QTest::newRow("inside a middle paragraph") << 3 << 100 << "insert" << 0;
    QTest::newRow("deleted inside") << 2 << 10 << "" << 5;
    QTest::newRow("a line break typed") << 4 << 50 << "\n" << 0;
    // Delete at the end of a paragraph removes the break to the next one. In the line that break
    // stands for a space, so exactly one character goes.
    QTest::newRow("last held joined onto the one before") << last - 1 << -1 << "" << 1;
    // Putting the caret here brings in more pieces, so the typing falls between text held before
    // and text just loaded.
    QTest::newRow("at the end of the last held") << last << -1 << "!" << 0;
}

void MemoTest::editsKeepTheRestOfTheLine()
{
    QFETCH(int, block);
    QFETCH(int, column);
    QFETCH(QString, typed);
    QFETCH(int, deletes);
    auto memo = makeMemo();
    memo->show();
    memo->setFocus();
    memo->setLines({pendingLine(), "після"});
    // The long line starts at position 0, so this is also the offset in the string used for the
    // expected text.
    const int at =
        column < 0 ? endOfBlock(*memo, block) : memo->document()->findBlockByNumber(block).position() + column;
    putCaret(*memo, at);
    for (const QChar c : typed) {
        if (c == u'\n')
            QTest::keyClick(memo.get(), Qt::Key_Return);
        else
            QTest::keyClicks(memo.get(), QString(c));
    }
    for (int i = 0; i < deletes; ++i)
        QTest::keyClick(memo.get(), Qt::Key_Delete);

    // The given CR goes with the edit, as with any edited line.
    const QString shown = pendingLine().chopped(1);
    // With at 110 and 5 deletes, characters 110 to 114 are missing. The line has no line feed of
    // its own, so split gives two lines if one was typed and one line otherwise.
    QStringList expected = (shown.first(at) + typed + shown.sliced(at + deletes)).split(u'\n');
    expected.append(QStringLiteral("після"));
    QCOMPARE(memo->lines(), expected);
    // Brings in the pieces that still wait: they must follow the edited text in their old order,
    // with "після" still a line of its own.
    QTest::keyClick(memo.get(), Qt::Key_End, Qt::ControlModifier);
    QCOMPARE(memo->lines(), expected);
}

QTEST_MAIN(MemoTest)
#include "memo_test.moc"
