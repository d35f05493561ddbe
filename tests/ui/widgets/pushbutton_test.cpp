// SPDX-License-Identifier: GPL-3.0-or-later
#include "tests/ui/widgets/pixels.h"

#include "ui/widgets/accessibility.h"
#include "ui/widgets/fonts.h"
#include "ui/widgets/pushbutton.h"

#include <QAccessible>
#include <QSignalSpy>
#include <QStyleFactory>
#include <QtTest>

#include <memory>

using namespace widgets;

namespace {

// A button clicked by its mnemonic or a reader's press emits clicked() from a timer, which a
// loaded machine under Wine can hold back for seconds: the wait for a click that must come is
// long, the one for a click that must not come only as long as Qt's own.
constexpr int clickComes = 15000;
constexpr int noClick = 1000;

// The same caption, look and state on our button and on Qt's own.
template <typename Button>
std::unique_ptr<Button> makeButton(const QString &caption, QWidget *window)
{
    // The window becomes the parent, yet the caller's pointer owns the button; it has to go before
    // the window, and it does as a local of the test. A button made after the window was shown
    // stays hidden until show(), but can still be grabbed.
    auto button = std::make_unique<Button>(caption, window);
    button->setPalette(pixels::rolePalette());
    button->setFont(makeFont({Face::MsSansSerif, 13, true, false}));
    button->setAutoDefault(false);
    button->setGeometry(0, 0, 697, 41);
    return button;
}

// Pixels that differ between two pictures of one size.
int differing(const QImage &a, const QImage &b)
{
    int count = 0;
    for (int y = 0; y < a.height(); ++y)
        for (int x = 0; x < a.width(); ++x)
            count += a.pixel(x, y) != b.pixel(x, y);
    return count;
}

// Appends whole pieces and cuts the surplus, so the last piece may be partial; the extra
// piece.size() in the reservation covers the overshoot. The piece must not be empty, or the loop
// would not end.
QString repeated(const QString &piece, qsizetype length)
{
    QString text;
    text.reserve(length + piece.size());
    while (text.size() < length)
        text += piece;
    text.truncate(length);
    return text;
}

enum class State { Enabled, Disabled, Focused, Pressed };

// Sets enabled and down both ways, but gives focus without taking it back; drawnAsQtDrawsIt clears
// it between the two buttons.
void putIn(QPushButton &button, State state)
{
    button.setEnabled(state != State::Disabled);
    if (state == State::Focused)
        button.setFocus();
    button.setDown(state == State::Pressed);
}

// Qt keeps the interface in its own cache, so the caller must not delete it.
QAccessibleInterface *readerOf(QObject *object)
{
    QAccessibleInterface *reader = QAccessible::queryAccessibleInterface(object);
    Q_ASSERT(reader);
    return reader;
}

} // namespace

// Holds PushButton against a plain QPushButton given the same caption, font, palette and state, in
// pixels, size hints and what a screen reader gets, so Qt's button supplies the expected values.
// Captions past PushButton::LongCaption are allowed small differences. The remaining tests cover
// what is checked without such a twin: Alt shortcuts, captions of millions of characters and
// changes made through the base class. initTestCase runs first and leaves the window active for
// them.
class PushButtonTest : public QObject {
    Q_OBJECT
private slots:
    void initTestCase();
    void drawnAsQtDrawsIt_data();
    void drawnAsQtDrawsIt();
    void readAsQtReadsIt_data();
    void readAsQtReadsIt();
    void mnemonicPressesTheButton_data();
    void mnemonicPressesTheButton();
    void hugeCaptionShowsItsMiddle();
    void captionChangedThroughQPushButton();

private:
    QWidget window; // the buttons' parent, shown so that focus and shortcuts work
};

void PushButtonTest::initTestCase()
{
    installAccessibility(); // as the program does
    QApplication::setStyle(QStyleFactory::create(QStringLiteral("Windows")));
    window.resize(700, 50);
    window.show();
    QApplication::setActiveWindow(&window);
    // Shortcuts and focus need an active window; if it does not become active, QtTest runs none of
    // the tests after this.
    QVERIFY(QTest::qWaitForWindowActive(&window));
}

void PushButtonTest::drawnAsQtDrawsIt_data()
{
    QTest::addColumn<QString>("caption");
    QTest::addColumn<int>("state");
    QTest::addColumn<int>("tolerance"); // differing pixels allowed: long captions leave out kerning

    const QString longCaption = repeated(QStringLiteral("Відповідь довга "), PushButton::LongCaption + 500);
    // The last caption has 3200 characters, so its middle by count, 1600, falls among the narrow
    // letters, while by width it lies further on. A part chosen by counting would show the wrong
    // letters.
    const QList<std::pair<const char *, QString>> captions{
        {"designed", QStringLiteral("Перша відповідь")},
        {"empty", QString()},
        {"mnemonic", QStringLiteral("&Так")},
        {"double ampersand", QStringLiteral("Ф && К")},
        {"wider than the button", repeated(QStringLiteral("Річка "), 300)},
        {"long", longCaption},
        {"long, a mnemonic in view", longCaption.first(1200) + QStringLiteral("&Ш") + longCaption.sliced(1200)},
        {"long, narrow then wide", repeated(QStringLiteral("i"), 2000) + repeated(QStringLiteral("Ш"), 1200)},
    };
    const std::pair<const char *, State> states[] = {{"enabled", State::Enabled},
                                                     {"disabled", State::Disabled},
                                                     {"focused", State::Focused},
                                                     {"pressed", State::Pressed}};
    // Captions up to LongCaption must match to the pixel; longer ones may differ in 40.
    for (const auto &[name, caption] : captions)
        for (const auto &[stateName, state] : states)
            QTest::addRow("%s, %s", name, stateName)
                << caption << int(state) << (caption.size() > PushButton::LongCaption ? 40 : 0);
}

void PushButtonTest::drawnAsQtDrawsIt()
{
    QFETCH(QString, caption);
    QFETCH(int, state);
    QFETCH(int, tolerance);
    const auto ours = makeButton<PushButton>(caption, &window);
    const auto qts = makeButton<QPushButton>(caption, &window);
    putIn(*ours, State(state));
    // Taken before the other button changes: a window has one focus widget, so both cannot show
    // focus together.
    const QImage ourPicture = pixels::snapshot(*ours);
    ours->clearFocus();
    putIn(*qts, State(state));
    const QImage qtPicture = pixels::snapshot(*qts);
    const int count = differing(ourPicture, qtPicture);
    // Saved to the temporary directory on failure, to be compared by eye; a later failing row
    // overwrites them.
    if (count > tolerance) {
        ourPicture.save(QDir::temp().filePath(QStringLiteral("pushbutton-ours.png")));
        qtPicture.save(QDir::temp().filePath(QStringLiteral("pushbutton-qt.png")));
    }
    QVERIFY2(count <= tolerance, qPrintable(QStringLiteral("%1 pixels differ").arg(count)));
    if (caption.size() <= PushButton::LongCaption) {
        QCOMPARE(ours->sizeHint(), qts->sizeHint());
        QCOMPARE(ours->minimumSizeHint(), qts->minimumSizeHint());
    } else {
        QVERIFY(qAbs(ours->sizeHint().width() - qts->sizeHint().width()) <= 2);
        QCOMPARE(ours->sizeHint().height(), qts->sizeHint().height());
    }
}

void PushButtonTest::readAsQtReadsIt_data()
{
    QTest::addColumn<QString>("caption");
    QTest::addColumn<bool>("enabled");
    QTest::newRow("designed") << QStringLiteral("Перша відповідь") << false;
    QTest::newRow("mnemonic") << QStringLiteral("&так") << true;
    QTest::newRow("two ampersands, the first doubled") << QStringLiteral("a&&b&c&d") << true;
    QTest::newRow("last ampersand") << QStringLiteral("Так&") << true;
    QTest::newRow("empty") << QString() << true;
}

void PushButtonTest::readAsQtReadsIt()
{
    QFETCH(QString, caption);
    QFETCH(bool, enabled);
    const auto ours = makeButton<PushButton>(caption, &window);
    const auto qts = makeButton<QPushButton>(caption, &window);
    for (QPushButton *button : {static_cast<QPushButton *>(ours.get()), static_cast<QPushButton *>(qts.get())}) {
        button->setEnabled(enabled);
        button->setAccessibleDescription(QStringLiteral("Варіант відповіді 1"));
    }
    QAccessibleInterface *our = readerOf(ours.get());
    QAccessibleInterface *qt = readerOf(qts.get());
    QCOMPARE(our->role(), qt->role());
    for (const auto text : {QAccessible::Name, QAccessible::Description, QAccessible::Accelerator, QAccessible::Value})
        QCOMPARE(our->text(text), qt->text(text));
    QCOMPARE(our->state(), qt->state());
    QAccessibleActionInterface *ourActions = our->actionInterface();
    QAccessibleActionInterface *qtActions = qt->actionInterface();
    QVERIFY(ourActions && qtActions);
    QCOMPARE(ourActions->actionNames(), qtActions->actionNames());
    for (const QString &action : qtActions->actionNames())
        QCOMPARE(ourActions->keyBindingsForAction(action), qtActions->keyBindingsForAction(action));

    // Pressed by the screen reader as by the mouse.
    QSignalSpy clicks(ours.get(), &QAbstractButton::clicked);
    ourActions->doAction(QAccessibleActionInterface::pressAction());
    // Returns as soon as a click arrives. For a disabled button the wait runs its full 1000 ms and
    // has to end without one.
    QCOMPARE(QTest::qWaitFor([&] { return !clicks.isEmpty(); }, enabled ? clickComes : noClick), enabled);
}

void PushButtonTest::mnemonicPressesTheButton_data()
{
    QTest::addColumn<QString>("caption");
    QTest::addColumn<bool>("enabled");
    QTest::addColumn<bool>("pressed");
    // 4 << 20 is 4,194,304 characters on either side, so the mnemonic is found only by looking
    // deep into the caption.
    const QString huge = repeated(QStringLiteral("ц"), 4 << 20);
    QTest::newRow("mnemonic") << QStringLiteral("&Yes") << true << true;
    QTest::newRow("lower case") << QStringLiteral("&yes") << true << true;
    QTest::newRow("disabled") << QStringLiteral("&Yes") << false << false;
    QTest::newRow("doubled ampersand is no mnemonic") << QStringLiteral("&&Yes") << true << false;
    QTest::newRow("mnemonic deep in a huge caption") << huge + QStringLiteral("&Y") + huge << true << true;
}

void PushButtonTest::mnemonicPressesTheButton()
{
    QFETCH(QString, caption);
    QFETCH(bool, enabled);
    QFETCH(bool, pressed);
    const auto button = makeButton<PushButton>(caption, &window);
    button->setEnabled(enabled);
    button->show();
    QSignalSpy clicks(button.get(), &QAbstractButton::clicked);
    // The key goes to the window, not the button, so the click has to come through the shortcut,
    // which a hidden button would not answer. Alt+Y serves "&Yes" and "&yes" alike, as shortcuts
    // ignore case.
    QTest::keyClick(&window, Qt::Key_Y, Qt::AltModifier);
    QCOMPARE(QTest::qWaitFor([&] { return !clicks.isEmpty(); }, pressed ? clickComes : noClick), pressed);
}

void PushButtonTest::hugeCaptionShowsItsMiddle()
{
    // 64 MiB of a test file: a start, a middle and an end that can be told apart, both halves
    // of one width.
    const qsizetype half = 32 << 20;
    // Each half is 33,554,432 characters, a whole number of 8-character pieces, so no word is cut
    // and the widths match.
    const QString caption = repeated(QStringLiteral("Початок "), half) + QStringLiteral("[середина]") +
                            repeated(QStringLiteral(" Початок"), half);
    const auto button = makeButton<PushButton>(caption, &window);
    button->show();
    const QImage picture = pixels::snapshot(*button);

    const QString part = button->shownCaption();
    QVERIFY(part.contains(QStringLiteral("[середина]")));
    QVERIFY(part.size() < 1000);
    // Centred: the middle marker stands in the middle of the button.
    const qsizetype marker = part.indexOf(QStringLiteral("[середина]"));
    const QFontMetricsF metrics(button->font());
    const qreal before = metrics.horizontalAdvance(part.first(marker));
    // The marker is 10 characters long, so this measures the text after it. The part is cut at
    // characters, not pixels, so the two sides may differ by up to two of the widest.
    const qreal after = metrics.horizontalAdvance(part.sliced(marker + 10));
    QVERIFY2(qAbs(before - after) < 2 * metrics.maxWidth(), qPrintable(QStringLiteral("%1 %2").arg(before).arg(after)));

    // Cut off at the bevel on both sides.
    const QRect ink = pixels::inkBounds(picture, button->rect().adjusted(3, 3, -3, -3), pixels::button);
    // The button is 697 wide: the area searched runs from 3 to 693, and the ink has to reach to
    // within 2 pixels of both ends.
    QVERIFY(ink.left() <= 5 && ink.right() >= button->width() - 6);

    // The hint measures the whole caption, not the shown part, which has under 1000 characters.
    QVERIFY(button->sizeHint().width() > 1000000);
    const QString name = readerOf(button.get())->text(QAccessible::Name);
    // The name is the caption's first AccessibleNameLength characters plus one more, which
    // chopped(1) takes off before the prefix check.
    QCOMPARE(name.size(), PushButton::AccessibleNameLength + 1);
    QVERIFY(caption.startsWith(name.chopped(1)));
}

void PushButtonTest::captionChangedThroughQPushButton()
{
    // The window holds its buttons as QPushButton: a caption set that way is the one drawn.
    const auto button = makeButton<PushButton>(QStringLiteral("Перша відповідь"), &window);
    // setText is not virtual, so a call through this pointer runs Qt's version; the button has to
    // notice the new text by other means.
    QPushButton *asQt = button.get();
    const QString huge =
        repeated(QStringLiteral("а"), 1 << 20) + QStringLiteral("Б") + repeated(QStringLiteral("а"), 1 << 20);
    asQt->setText(huge);
    QVERIFY(button->shownCaption().contains(u'Б'));
    asQt->setText(QStringLiteral("Друга"));
    QCOMPARE(button->shownCaption(), QStringLiteral("Друга"));
    // As long as the first huge caption, 2 * 1,048,576 + 1 characters, so a part kept from that
    // one, or matched by length alone, would fail the check.
    asQt->setText(repeated(QStringLiteral("г"), 1 << 20) + QStringLiteral("Д") +
                  repeated(QStringLiteral("г"), 1 << 20));
    QVERIFY(button->shownCaption().contains(u'Д'));
}

QTEST_MAIN(PushButtonTest)
#include "pushbutton_test.moc"
