// SPDX-License-Identifier: GPL-3.0-or-later
#include "tests/ui/widgets/pixels.h"

#include "ui/widgets/colours.h"
#include "ui/widgets/gauge.h"
#include "ui/widgets/progressbar.h"

#include <QtTest>

#include <climits>

using namespace widgets;

namespace {

// Checks a vertical gauge and a horizontal progress bar by painting them at fixed sizes and
// counting or probing pixels, and by reading back the range each one keeps. Two helpers build the
// widgets with known colours and sizes, so expected positions can be written as plain numbers. Qt
// Test runs a slot that has a matching _data slot once per row, and the values travel from row to
// check through columns matched by name and type. The height rule is tested first as a bare
// calculation, then the same heights are looked for in the painted gauge.
const QColor fore{0, 128, 0};
const QColor back{212, 208, 200};

// The answer area's gauges: 17 x 233, so 231 pixels inside the frame.
std::unique_ptr<Gauge> makeGauge(int maximum, int progress)
{
    auto gauge = std::make_unique<Gauge>();
    gauge->resize(17, 233);
    gauge->setColours(fore, back);
    // The maximum goes in before the progress because progress is clamped to the range; in the
    // other order a value could be cut to whatever maximum a new gauge starts with.
    gauge->setMaxValue(maximum);
    gauge->setProgress(progress);
    return gauge;
}

// The run's progress bar: 753 x 17.
std::unique_ptr<ProgressBar> makeBar(int maximum, int position)
{
    auto bar = std::make_unique<ProgressBar>();
    // The checks compare pixels with the role colours in pixels::, so the bar must be painted from
    // this palette and not from the desktop's.
    bar->setPalette(pixels::rolePalette());
    bar->resize(753, 17);
    bar->setMaximum(maximum);
    bar->setPosition(position);
    return bar;
}

} // namespace

// Qt Test calls private slots by itself, as tests or as row suppliers, so a plain helper belongs
// outside this section.
class BarsTest : public QObject {
    Q_OBJECT
private slots:
    void barHeightRule_data();
    void barHeightRule();
    void gaugeDrawsItsBarFromTheBottom_data();
    void gaugeDrawsItsBarFromTheBottom();
    void gaugeHoldsProgressInRange_data();
    void gaugeHoldsProgressInRange();
    void progressBarFillsInBlocks_data();
    void progressBarFillsInBlocks();
    void progressBarHoldsPositionInRange();
    void progressBarIsNoTabStop();
};

// The expected heights fit one rule: take the whole percent, rounded down, then that percent of
// inner + 1, rounded down again, and cap it at inner. For 2 of 3, 200 / 3 gives 66, and 66 * 232 /
// 100 = 153.12 gives 153.
void BarsTest::barHeightRule_data()
{
    QTest::addColumn<int>("inner");
    QTest::addColumn<int>("minimum");
    QTest::addColumn<int>("maximum");
    QTest::addColumn<int>("progress");
    QTest::addColumn<int>("height");
    QTest::newRow("1 of 3: 33 percent of 232") << 231 << 0 << 3 << 1 << 76;
    QTest::newRow("2 of 3: 66 percent") << 231 << 0 << 3 << 2 << 153;
    QTest::newRow("3 of 3 is capped at the inner height") << 231 << 0 << 3 << 3 << 231;
    QTest::newRow("nothing yet") << 231 << 0 << 3 << 0 << 0;
    // Maximum equals minimum here, so there is no span to divide by and the height must still come
    // out as 0.
    QTest::newRow("empty range") << 231 << 0 << 0 << 0 << 0;
    QTest::newRow("whole percent rounded down: 99.9") << 231 << 0 << 1000 << 999 << 229;
    // Shows that the percent is rounded before it is scaled: 2.5 becomes 2, and 2% of 232 is 4.64,
    // so 4. Scaling 2.5% directly would give 5.
    QTest::newRow("1 of 40") << 231 << 0 << 40 << 1 << 4;
    // The minimum is subtracted from both sides: (15 - 10) of (20 - 10) is 50%, and 50% of 100 is
    // 50.
    QTest::newRow("from a minimum") << 99 << 10 << 20 << 15 << 50;
    // Progress times 100 does not fit in a 32-bit int. The share is just under half, so it counts
    // as 49%, and 49% of 232 is 113.68.
    QTest::newRow("huge range does not overflow") << 231 << 0 << INT_MAX << INT_MAX / 2 << 113;
    // The span itself, maximum minus minimum, is already too large for an int.
    QTest::newRow("whole of a huge range") << 231 << INT_MIN << INT_MAX << INT_MAX << 231;
}

void BarsTest::barHeightRule()
{
    QFETCH(int, inner);
    QFETCH(int, minimum);
    QFETCH(int, maximum);
    QFETCH(int, progress);
    QFETCH(int, height);
    QCOMPARE(Gauge::barHeight(inner, minimum, maximum, progress), height);
}

void BarsTest::gaugeDrawsItsBarFromTheBottom_data()
{
    QTest::addColumn<int>("maximum");
    QTest::addColumn<int>("progress");
    QTest::addColumn<int>("height");
    QTest::newRow("1 of 3") << 3 << 1 << 76;
    QTest::newRow("3 of 3") << 3 << 3 << 231;
    QTest::newRow("0 of 0") << 0 << 0 << 0;
    QTest::newRow("0 of 100") << 100 << 0 << 0;
    QTest::newRow("more than the maximum") << 3 << 7 << 231;
}

void BarsTest::gaugeDrawsItsBarFromTheBottom()
{
    QFETCH(int, maximum);
    QFETCH(int, progress);
    QFETCH(int, height);
    auto gauge = makeGauge(maximum, progress);
    const QImage image = pixels::snapshot(*gauge);

    const QRect inner(1, 1, 15, 231);
    // Together with the background count below, this accounts for all 15 * 231 inner pixels, so no
    // third colour can appear there.
    QCOMPARE(pixels::count(image, inner, fore), 15 * height);
    // At height 0 no pixel matches, so there are no bounds to compare. At 76 the bar covers rows
    // 156 to 231, ending just above the bottom frame line.
    if (height > 0)
        QCOMPARE(pixels::boundsWhere(image, inner, [](QColor c) { return c == fore; }),
                 QRect(1, 232 - height, 15, height));
    QCOMPARE(pixels::count(image, inner, back), 15 * (231 - height));

    // The black frame all round.
    const QColor black = colours::clBlack;
    QCOMPARE(pixels::count(image, QRect(0, 0, 17, 1), black), 17);
    QCOMPARE(pixels::count(image, QRect(0, 232, 17, 1), black), 17);
    QCOMPARE(pixels::count(image, QRect(0, 0, 1, 233), black), 233);
    QCOMPARE(pixels::count(image, QRect(16, 0, 1, 233), black), 233);
}

void BarsTest::gaugeHoldsProgressInRange_data()
{
    QTest::addColumn<int>("maximum");
    QTest::addColumn<int>("progress");
    QTest::addColumn<int>("loweredMaximum"); // set afterwards
    QTest::addColumn<int>("expectedMaximum");
    QTest::addColumn<int>("expectedProgress");
    QTest::newRow("within range") << 10 << 7 << 10 << 10 << 7;
    QTest::newRow("above the maximum") << 10 << 12 << 10 << 10 << 10;
    QTest::newRow("below the minimum") << 10 << -1 << 10 << 10 << 0;
    QTest::newRow("maximum lowered below progress") << 10 << 7 << 5 << 5 << 5;
    QTest::newRow("maximum lowered above progress") << 10 << 3 << 5 << 5 << 3;
    QTest::newRow("maximum to the minimum") << 10 << 7 << 0 << 0 << 0;
    QTest::newRow("maximum below the minimum") << 10 << 7 << -4 << 0 << 0;
}

void BarsTest::gaugeHoldsProgressInRange()
{
    QFETCH(int, maximum);
    QFETCH(int, progress);
    QFETCH(int, loweredMaximum);
    QFETCH(int, expectedMaximum);
    QFETCH(int, expectedProgress);
    auto gauge = makeGauge(maximum, progress);
    // Lowering the maximum must pull the stored progress down with it, and a maximum below the
    // minimum of 0 is raised to 0.
    gauge->setMaxValue(loweredMaximum);
    QCOMPARE(gauge->range().minimum, 0);
    QCOMPARE(gauge->range().maximum, expectedMaximum);
    QCOMPARE(gauge->range().value, expectedProgress);
}

void BarsTest::progressBarFillsInBlocks_data()
{
    // Inside the frame and a pixel of trough: 749 x 13, so blocks 8 wide every 10 pixels.
    QTest::addColumn<int>("maximum");
    QTest::addColumn<int>("position");
    QTest::addColumn<int>("filled");
    QTest::newRow("nothing") << 100 << 0 << 0;
    QTest::newRow("maximum 0") << 0 << 0 << 0;
    // 1% of 749 is 7.49 pixels, and a block that has been started is drawn whole, hence 8.
    QTest::newRow("a sliver gets a whole block") << 100 << 1 << 8;
    // 38 blocks end at 37 * 10 + 8 = 378, because the gap after the last block is not counted.
    QTest::newRow("half: 374.5 pixels, 38 blocks") << 100 << 50 << 378;
    QTest::newRow("1 of 3: 249.7 pixels, 25 blocks") << 3 << 1 << 248;
    // 749 pixels take 75 blocks, which end at 74 * 10 + 8 = 748.
    QTest::newRow("all: the last block is cut at the end") << 3 << 3 << 748;
}

void BarsTest::progressBarFillsInBlocks()
{
    QFETCH(int, maximum);
    QFETCH(int, position);
    QFETCH(int, filled);
    auto bar = makeBar(maximum, position);
    QCOMPARE(bar->filledWidth(), filled);

    const QImage image = pixels::snapshot(*bar);
    const QRect blocks(2, 2, 749, 13);
    // The search covers the whole widget, so highlight colour that strayed onto the frame or
    // trough would widen the bounds and fail the test.
    const QRect painted = pixels::boundsWhere(image, bar->rect(), [](QColor c) { return c == pixels::highlight; });
    if (filled == 0) {
        QVERIFY(painted.isEmpty());
    } else {
        QCOMPARE(painted, QRect(blocks.topLeft(), QSize(filled, 13)));
        // Blocks of 8 with gaps of 2 along the middle row.
        for (int x = 0; x < filled; ++x)
            QCOMPARE(image.pixelColor(blocks.left() + x, 8) == pixels::highlight, x % 10 < 8);
    }
    // A sunken 1-pixel frame round a trough in the Button role.
    QCOMPARE(image.pixelColor(300, 0), pixels::mid);
    QCOMPARE(image.pixelColor(0, 8), pixels::mid);
    QCOMPARE(image.pixelColor(300, 16), pixels::light);
    QCOMPARE(image.pixelColor(752, 8), pixels::light);
    // This row and the column at 751 lie between frame and blocks, so they keep the trough colour
    // even when the bar is full.
    QCOMPARE(image.pixelColor(300, 1), pixels::button);
    QCOMPARE(image.pixelColor(751, 8), pixels::button);
}

void BarsTest::progressBarHoldsPositionInRange()
{
    auto bar = makeBar(10, 12);
    QCOMPARE(bar->range().value, 10);
    bar->setPosition(-3);
    QCOMPARE(bar->range().value, 0);
    bar->setPosition(7);
    bar->setMaximum(4);
    QCOMPARE(bar->range().maximum, 4);
    QCOMPARE(bar->range().value, 4);
    // At the maximum a step changes nothing. Once the maximum is 40, the next step gives 5, which
    // shows that the position cut to 4 was stored and the earlier 7 forgotten.
    bar->step();
    QCOMPARE(bar->range().value, 4);
    bar->setMaximum(40);
    bar->step();
    QCOMPARE(bar->range().value, 5);
}

void BarsTest::progressBarIsNoTabStop()
{
    ProgressBar bar;
    // NoFocus rules out focus by mouse click as well as by the Tab key.
    QCOMPARE(bar.focusPolicy(), Qt::NoFocus);
}

// Supplies main() with the application object that widgets need before they can be built. The moc
// include follows because the Q_OBJECT class is defined in this source file.
QTEST_MAIN(BarsTest)
#include "bars_test.moc"
