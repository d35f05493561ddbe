// SPDX-License-Identifier: GPL-3.0-or-later
#include "tests/ui/widgets/pixels.h"

#include "ui/widgets/bevel.h"
#include "ui/widgets/fonts.h"
#include "ui/widgets/groupbox.h"
#include "ui/widgets/label.h"
#include "ui/widgets/statictext.h"

#include <QtTest>

using namespace widgets;

// Measures labels, static texts, group boxes and bevels against QFontMetrics and against single
// pixels of their rendered pictures. The widgets under test are given the palette from pixels, and
// the checks then look for its role colours in a snapshot, so layout and painting are tested
// together. Expected sizes are computed from the widget's own font at run time, which lets the
// tests hold whichever font family is installed. FontSpec is registered as a metatype so that a
// data column can carry it.
Q_DECLARE_METATYPE(widgets::FontSpec)

namespace {

// Sets the font before the test gives a caption. The geometry is a starting point: a widget that
// sizes itself keeps the position and replaces the size.
template <typename Caption>
std::unique_ptr<Caption> makeCaption(const FontSpec &font, QRect geometry)
{
    auto caption = std::make_unique<Caption>();
    caption->setPalette(pixels::rolePalette());
    caption->setFont(makeFont(font));
    caption->setGeometry(geometry);
    return caption;
}

} // namespace

// Qt Test runs the private slots in order, first calling the one with the _data suffix to fill the
// table for its test.
class CaptionsTest : public QObject {
    Q_OBJECT
private slots:
    void autoSizedLabelIsTheTextExtent_data();
    void autoSizedLabelIsTheTextExtent();
    void autoSizeFollowsFontChanges();
    void fixedLabelFillsItsRectAndDrawsFromTheTop_data();
    void fixedLabelFillsItsRectAndDrawsFromTheTop();
    void staticTextIsTheExtentPlusFour_data();
    void staticTextIsTheExtentPlusFour();
    void groupBoxFrameAndCaption_data();
    void groupBoxFrameAndCaption();
    void bevelIsALoweredBoxOverItsParent();
};

void CaptionsTest::autoSizedLabelIsTheTextExtent_data()
{
    QTest::addColumn<QString>("caption");
    QTest::addColumn<FontSpec>("font");
    QTest::addColumn<QString>("measured"); // the text whose extent the label takes
    QTest::newRow("question number caption")
        << "Запитання №" << FontSpec{Face::MsSansSerif, 19, true, true} << "Запитання №";
    QTest::newRow("count caption") << "Всього питань:" << FontSpec{Face::MsSansSerif, 19, true, true}
                                   << "Всього питань:";
    QTest::newRow("answer number") << "5" << FontSpec{Face::ArialBlack, 19, true, false} << "5";
    // An empty caption is expected to measure as one space, so the label stays a full line high
    // and does not shrink to zero width.
    QTest::newRow("empty keeps a blank") << "" << FontSpec{Face::MsSansSerif, 11, false, false} << " ";
}

void CaptionsTest::autoSizedLabelIsTheTextExtent()
{
    QFETCH(QString, caption);
    QFETCH(FontSpec, font);
    QFETCH(QString, measured);
    auto label = makeCaption<Label>(font, {544, 48, 164, 24});
    label->setAutoSize(true);
    label->setCaption(caption);
    const QFontMetrics metrics(label->font());
    // The position 544, 48 stays, while the 164 by 24 given at creation must have been replaced.
    QCOMPARE(label->geometry(), QRect(544, 48, metrics.horizontalAdvance(measured), metrics.height()));
}

void CaptionsTest::autoSizeFollowsFontChanges()
{
    auto label = makeCaption<Label>({Face::MsSansSerif, 11, false, false}, {0, 48, 10, 10});
    label->setAutoSize(true);
    label->setCaption(QStringLiteral("Запитання №"));
    // Taken before the larger font is set; the label has to measure itself again on the font
    // change alone, with no new caption.
    const QSize small = label->size();
    label->setFont(makeFont({Face::MsSansSerif, 19, true, true}));
    QVERIFY(label->width() > small.width() && label->height() > small.height());

    // Static text follows its font without a call to setAutoSize, and grows from a fixed top left
    // corner.
    auto text = makeCaption<StaticText>({Face::ArialBlack, 11, true, false}, {8, 184, 18, 31});
    text->setCaption(QStringLiteral("1"));
    const QSize before = text->size();
    text->setFont(makeFont({Face::ArialBlack, 19, true, false}));
    QVERIFY(text->height() > before.height());
    QCOMPARE(text->pos(), QPoint(8, 184));
}

void CaptionsTest::fixedLabelFillsItsRectAndDrawsFromTheTop_data()
{
    QTest::addColumn<Qt::Alignment>("alignment");
    QTest::newRow("centred") << Qt::Alignment(Qt::AlignHCenter | Qt::AlignTop);
    QTest::newRow("left") << Qt::Alignment(Qt::AlignLeft | Qt::AlignTop);
}

void CaptionsTest::fixedLabelFillsItsRectAndDrawsFromTheTop()
{
    QFETCH(Qt::Alignment, alignment);
    QWidget window; // of another colour: the label is not see-through
    window.setAutoFillBackground(true);
    // Were the window to show through the label, its colour would break the count of background
    // pixels below the text.
    window.setPalette(QPalette(QColor(255, 0, 255)));
    window.resize(320, 220);
    auto label = makeCaption<Label>({Face::MsSansSerif, 16, true, false}, {8, 152, 300, 60});
    // The unique_ptr still owns the label. It is declared after window and so destroyed first,
    // which takes the label out of the window's children before the window deletes them.
    label->setParent(&window);
    label->setAlignment(alignment);
    label->setCaption(QStringLiteral("Відповіді на питання"));
    QCOMPARE(label->size(), QSize(300, 60)); // no auto-size

    // Cut to the label, so that the coordinates below count from the label's own corner.
    const QImage image = pixels::snapshot(window).copy(label->geometry());
    const QFontMetrics metrics(label->font());
    const QRect ink = pixels::inkBounds(image, image.rect(), pixels::window);
    QVERIFY(ink.bottom() < metrics.height());
    // Below the first text line each pixel must be background: a line height of 20 leaves 300 by
    // 40 of them.
    QCOMPARE(pixels::count(image, QRect(0, metrics.height(), 300, 60 - metrics.height()), pixels::window),
             300 * (60 - metrics.height()));
    QVERIFY(pixels::count(image, ink, pixels::windowText) > 0);
    // 150 is the middle of the 300 pixel label. Two pixels of slack are left because ink seldom
    // fills a glyph's advance evenly.
    if (alignment & Qt::AlignHCenter)
        QVERIFY(qAbs(ink.center().x() - 150) <= 2);
    else
        QVERIFY(ink.left() <= 2);
}

void CaptionsTest::staticTextIsTheExtentPlusFour_data()
{
    QTest::addColumn<QString>("caption");
    QTest::newRow("1") << "1";
    QTest::newRow("4") << "4";
    QTest::newRow("wider") << "12";
}

void CaptionsTest::staticTextIsTheExtentPlusFour()
{
    QFETCH(QString, caption);
    auto text = makeCaption<StaticText>({Face::ArialBlack, 19, true, false}, {8, 232, 18, 31});
    text->setCaption(caption);
    const QFontMetrics metrics(text->font());
    // Both sides grow by 4 over the text, whatever the 18 by 31 given at creation.
    QCOMPARE(text->geometry(), QRect(8, 232, metrics.horizontalAdvance(caption) + 4, metrics.height() + 4));
    QCOMPARE(text->focusPolicy(), Qt::NoFocus);

    // Text at the top left; the 4 spare pixels lie right and below on the background.
    const QImage image = pixels::snapshot(*text);
    const QRect ink = pixels::inkBounds(image, image.rect(), pixels::window);
    QVERIFY(ink.top() < metrics.ascent() / 2);
    QVERIFY(ink.right() < image.width() - 4);
    QCOMPARE(pixels::count(image, QRect(0, image.height() - 4, image.width(), 4), pixels::window), image.width() * 4);
}

void CaptionsTest::groupBoxFrameAndCaption_data()
{
    QTest::addColumn<QString>("caption");
    QTest::addColumn<int>("pixelHeight");
    QTest::newRow("mark") << "Оцінка" << 16;
    QTest::newRow("statistics") << "Статистика" << 13;
    QTest::newRow("no caption") << "" << 13;
}

void CaptionsTest::groupBoxFrameAndCaption()
{
    QFETCH(QString, caption);
    QFETCH(int, pixelHeight);
    GroupBox box;
    box.setPalette(pixels::rolePalette());
    box.setFont(makeFont({Face::MsSansSerif, pixelHeight, true, false}));
    box.setCaption(caption);
    box.resize(281, 129);
    const QFontMetrics metrics(box.font());
    // The frame line runs near the middle of the caption's height: a font height of 16 puts it at
    // row 7, and 15 at row 6, as the division drops the half.
    const int top = metrics.height() / 2 - 1;
    QCOMPARE(box.frameTop(), top);

    const QImage image = pixels::snapshot(box);
    // The gap starts 8 pixels in and is as wide as the caption's advance: an advance of 50 gives
    // columns 8 to 57. Without a caption the range is empty, so the edge must run unbroken.
    const int captionEnd = caption.isEmpty() ? 8 : 8 + metrics.horizontalAdvance(caption);
    // The top edge: shadow, highlight under it, broken only where the caption stands.
    for (int x = 1; x < 279; ++x) {
        const bool underCaption = x >= 8 && x < captionEnd;
        if (underCaption) {
            QVERIFY(image.pixelColor(x, top) != pixels::mid);
        } else {
            QCOMPARE(image.pixelColor(x, top), pixels::mid);
            QCOMPARE(image.pixelColor(x, top + 1), pixels::light);
        }
    }
    // The highlight row stops here, where the shadow of the right edge crosses it.
    QCOMPARE(image.pixelColor(279, top + 1), pixels::mid);
    // Left, right and bottom edges, and the fill.
    QCOMPARE(image.pixelColor(0, 60), pixels::mid);
    QCOMPARE(image.pixelColor(1, 60), pixels::light);
    // At 281 by 129 the last column is 280 and the last row 128, so on the right and at the bottom
    // the shadow lies one pixel inside the highlight.
    QCOMPARE(image.pixelColor(279, 60), pixels::mid);
    QCOMPARE(image.pixelColor(280, 60), pixels::light);
    QCOMPARE(image.pixelColor(140, 127), pixels::mid);
    QCOMPARE(image.pixelColor(140, 128), pixels::light);
    QCOMPARE(image.pixelColor(140, 60), pixels::window);
    QCOMPARE(image.pixelColor(140, 0), pixels::window);

    if (!caption.isEmpty()) {
        // The frame's top edge runs through this band beside the caption, so its two colours are
        // left out along with the background; what remains is the caption's ink.
        const QRect ink = pixels::boundsWhere(image, QRect(0, 0, 281, metrics.height()), [](QColor c) {
            return c != pixels::window && c != pixels::mid && c != pixels::light;
        });
        QVERIFY(ink.left() >= 8 && ink.left() <= 10);
        // Allows the last glyph to reach one pixel past its advance.
        QVERIFY(ink.right() < captionEnd + 1);
        QVERIFY(pixels::count(image, ink, pixels::windowText) > 0);
    }
    QCOMPARE(box.focusPolicy(), Qt::NoFocus);
}

void CaptionsTest::bevelIsALoweredBoxOverItsParent()
{
    QWidget parent;
    parent.setPalette(pixels::rolePalette());
    parent.setAutoFillBackground(true);
    parent.resize(100, 80);
    auto *bevel = new Bevel(&parent);
    // The bevel covers columns 10 to 69 and rows 20 to 59, which gives the edge pixels probed
    // below. Its parent owns it, so nothing here deletes it.
    bevel->setGeometry(10, 20, 60, 40);
    const QImage image = pixels::snapshot(parent);
    QCOMPARE(image.pixelColor(40, 20), pixels::mid);
    QCOMPARE(image.pixelColor(10, 40), pixels::mid);
    QCOMPARE(image.pixelColor(40, 59), pixels::light);
    QCOMPARE(image.pixelColor(69, 40), pixels::light);
    QCOMPARE(image.pixelColor(40, 21), pixels::window); // one pixel only
    QCOMPARE(image.pixelColor(40, 40), pixels::window); // see-through inside
    // Clicks must go to whatever lies under the bevel.
    QVERIFY(bevel->testAttribute(Qt::WA_TransparentForMouseEvents));
}

QTEST_MAIN(CaptionsTest)
#include "captions_test.moc"
