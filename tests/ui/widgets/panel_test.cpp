// SPDX-License-Identifier: GPL-3.0-or-later
#include "tests/ui/widgets/pixels.h"

#include "ui/widgets/fonts.h"
#include "ui/widgets/panel.h"

#include <QtTest>

using namespace widgets;

// Paints a Panel in a palette whose roles have distinct colours and reads the result back from a
// snapshot. Bevels are checked by walking in from an edge and turning each pixel into a letter,
// captions by the bounds of their ink or by comparing two panels. makePanel gives the tests a
// common starting look, so numbers such as an inset of 4 follow from its bevels. The _data slots
// fill the rows that QtTest feeds to the slot of the same name.
Q_DECLARE_METATYPE(widgets::BevelKind)

namespace {

// One letter a role: the colours met walking in from an edge.
QColor roleColour(QChar letter)
{
    switch (letter.unicode()) {
    case 'L':
        return pixels::light;
    case 'M':
        return pixels::mid;
    case 'S':
        return pixels::shadow;
    case 'l':
        return pixels::midlight;
    default:
        return pixels::window;
    }
}

// Reads length pixels, moving by step, as one letter a pixel. A colour that is none of the five
// candidates stays '?', so a failed comparison shows where a foreign colour lies. The five colours
// differ, so at most one candidate matches.
QString profile(const QImage &image, QPoint from, QPoint step, int length)
{
    QString result;
    for (int i = 0; i < length; ++i, from += step) {
        const QColor c = image.pixelColor(from);
        QChar letter = u'?';
        for (const QChar candidate : {u'L', u'M', u'S', u'l', u'W'})
            if (roleColour(candidate) == c)
                letter = candidate;
        result += letter;
    }
    return result;
}

// The bevels set here take 1 + 2 + 1 = 4 pixels on each side, so a 120 by 40 panel has a caption
// area of 112 by 32. The role palette has to be in place for profile() to recognise the bevels.
std::unique_ptr<Panel> makePanel(QSize size, const QString &caption = {}, Qt::Alignment alignment = Qt::AlignHCenter)
{
    auto panel = std::make_unique<Panel>();
    panel->setPalette(pixels::rolePalette());
    panel->setFont(makeFont({Face::MsSansSerif, 19, true, false}));
    panel->setBevels(BevelKind::Raised, BevelKind::Lowered, 1, 2);
    panel->setCaptionAlignment(alignment);
    panel->setCaption(caption);
    panel->resize(size);
    return panel;
}

} // namespace

class PanelTest : public QObject {
    Q_OBJECT
private slots:
    void bevelsFromOutsideIn_data();
    void bevelsFromOutsideIn();
    void captionShowsFirstLineOnly_data();
    void captionShowsFirstLineOnly();
    void ampersands_data();
    void ampersands();
    void tabsAreExpanded();
    void captionIsVerticallyCentredAndAligned_data();
    void captionIsVerticallyCentredAndAligned();
    void longCaptionIsCutAtTheAreaNotWrapped();
    void colourComesFromTheWindowRole();
    void isNoTabStop();
};

void PanelTest::bevelsFromOutsideIn_data()
{
    QTest::addColumn<BevelKind>("outer");
    QTest::addColumn<BevelKind>("inner");
    QTest::addColumn<int>("bevelWidth");
    QTest::addColumn<int>("borderWidth");
    QTest::addColumn<bool>("singleBorder");
    QTest::addColumn<QString>("fromTopLeft");     // walking in from the top and from the left
    QTest::addColumn<QString>("fromBottomRight"); // walking in from the bottom and from the right
    QTest::addColumn<int>("inset");               // of the caption area

    using B = BevelKind;
    // Reads as outer bevel 1, border 2, inner bevel 1, then the caption area; light and mid swap
    // between top left and bottom right. The inset is 1 + 2 + 1 = 4.
    QTest::newRow("title banner") << B::Raised << B::Lowered << 1 << 2 << false << "LWWMW"
                                  << "MWWLW" << 4;
    QTest::newRow("number panel") << B::Raised << B::Lowered << 1 << 0 << false << "LMW"
                                  << "MLW" << 2;
    QTest::newRow("verdict panel") << B::Lowered << B::Raised << 2 << 0 << false << "MMLLW"
                                   << "LLMMW" << 4;
    QTest::newRow("mark panel") << B::Raised << B::Lowered << 5 << 0 << false << "LLLLLMMMMMW"
                                << "MMMMMLLLLLW" << 10;
    // The edge is three pixels deep here, and with the border of 5 the inset is 8; the walk of 10
    // pixels ends two pixels into the caption area.
    QTest::newRow("question frame with single border") << B::Lowered << B::None << 1 << 5 << true << "MSMWWWWWWW"
                                                       << "LlLWWWWWWW" << 8;
    // A bevel of kind None takes no room whatever the width: 3 is given, yet the inset is the
    // border's 2.
    QTest::newRow("no bevels") << B::None << B::None << 3 << 2 << false << "WWWW"
                               << "WWWW" << 2;
    QTest::newRow("inner only") << B::None << B::Raised << 1 << 1 << false << "WLW"
                                << "WMW" << 2;
}

void PanelTest::bevelsFromOutsideIn()
{
    QFETCH(BevelKind, outer);
    QFETCH(BevelKind, inner);
    QFETCH(int, bevelWidth);
    QFETCH(int, borderWidth);
    QFETCH(bool, singleBorder);
    QFETCH(QString, fromTopLeft);
    QFETCH(QString, fromBottomRight);
    QFETCH(int, inset);

    auto panel = makePanel({60, 40});
    panel->setBevels(outer, inner, bevelWidth, borderWidth);
    panel->setSingleBorder(singleBorder);
    const QImage image = pixels::snapshot(*panel);
    const int n = int(fromTopLeft.size());
    // The walks start mid-edge, clear of the corners where light and mid sides meet. The longest
    // profile has 11 pixels, so a walk stays in its own half of the 60 by 40 panel.
    QCOMPARE(profile(image, {30, 0}, {0, 1}, n), fromTopLeft);
    QCOMPARE(profile(image, {0, 20}, {1, 0}, n), fromTopLeft);
    QCOMPARE(profile(image, {30, 39}, {0, -1}, n), fromBottomRight);
    QCOMPARE(profile(image, {59, 20}, {-1, 0}, n), fromBottomRight);
    QCOMPARE(panel->captionArea(), panel->rect().adjusted(inset, inset, -inset, -inset));
}

void PanelTest::captionShowsFirstLineOnly_data()
{
    QTest::addColumn<QString>("caption");
    QTest::addColumn<QString>("visible");
    QTest::newRow("line feed") << "Ab\nCd"
                               << "Ab";
    QTest::newRow("carriage return") << "Ab\rCd"
                                     << "Ab";
    QTest::newRow("both") << "Ab\r\nCd"
                          << "Ab";
    QTest::newRow("break first") << "\nAb"
                                 << "";
    QTest::newRow("trailing break") << "Ab\n"
                                    << "Ab";
}

void PanelTest::captionShowsFirstLineOnly()
{
    QFETCH(QString, caption);
    QFETCH(QString, visible);
    auto withBreak = makePanel({120, 40}, caption);
    auto plain = makePanel({120, 40}, visible);
    // Both captions are centred, so even an undrawn second line that counted in the width or
    // height would shift the text and fail.
    QCOMPARE(pixels::snapshot(*withBreak), pixels::snapshot(*plain));
}

void PanelTest::ampersands_data()
{
    QTest::addColumn<QString>("caption");
    QTest::addColumn<QString>("drawn"); // the glyphs that show
    QTest::newRow("mnemonic") << "A&b"
                              << "Ab";
    QTest::newRow("leading mnemonic") << "&Ab"
                                      << "Ab";
    QTest::newRow("doubled") << "A&&b"
                             << "A&b";
}

void PanelTest::ampersands()
{
    QFETCH(QString, caption);
    QFETCH(QString, drawn);
    auto panel = makePanel({120, 40}, caption, Qt::AlignLeft);
    const QImage image = pixels::snapshot(*panel);
    const QRect area = panel->captionArea();
    const QFontMetrics metrics(panel->font());

    // The advance includes the blank margins beside the glyphs, which the ink does not, hence the
    // 3 pixels of play.
    const QRect ink = pixels::inkBounds(image, area, pixels::window);
    QVERIFY2(qAbs(ink.width() - metrics.horizontalAdvance(drawn)) <= 3,
             qPrintable(QStringLiteral("ink %1 px wide").arg(ink.width())));

    // The drawn text cannot serve as the plain caption when it holds an "&": "A&b" would itself be
    // read as a mnemonic.
    if (drawn.contains(u'&'))
        return;
    // A single "&" adds only an underline, below the baseline of the plain glyphs.
    auto plain = makePanel({120, 40}, drawn, Qt::AlignLeft);
    const QRect added = pixels::differenceBounds(image, pixels::snapshot(*plain));
    // The line is centred in the area, so its baseline lies half the spare height plus the ascent
    // below the top.
    const int baseline = area.top() + (area.height() - metrics.height()) / 2 + metrics.ascent();
    QVERIFY(!added.isEmpty());
    QVERIFY(added.top() >= baseline);
}

void PanelTest::tabsAreExpanded()
{
    auto tabbed = makePanel({200, 40}, QStringLiteral("A\tb"), Qt::AlignLeft);
    auto spaced = makePanel({200, 40}, QStringLiteral("A b"), Qt::AlignLeft);
    const QRect tabInk = pixels::inkBounds(pixels::snapshot(*tabbed), tabbed->captionArea(), pixels::window);
    const QRect spaceInk = pixels::inkBounds(pixels::snapshot(*spaced), spaced->captionArea(), pixels::window);
    // A tab drawn as one space would give ink of equal width; it has to push the "b" at least
    // three spaces further.
    QVERIFY(tabInk.width() >= spaceInk.width() + 3 * QFontMetrics(tabbed->font()).horizontalAdvance(u' '));
}

void PanelTest::captionIsVerticallyCentredAndAligned_data()
{
    QTest::addColumn<Qt::Alignment>("alignment");
    QTest::newRow("left") << Qt::Alignment(Qt::AlignLeft);
    QTest::newRow("centred") << Qt::Alignment(Qt::AlignHCenter);
}

void PanelTest::captionIsVerticallyCentredAndAligned()
{
    QFETCH(Qt::Alignment, alignment);
    auto panel = makePanel({200, 80}, QStringLiteral("Hq"), alignment);
    const QImage image = pixels::snapshot(*panel);
    const QRect area = panel->captionArea();
    const QRect ink = pixels::inkBounds(image, area, pixels::window);
    const QFontMetrics metrics(panel->font());
    const int lineTop = area.top() + (area.height() - metrics.height()) / 2;
    QVERIFY2(ink.top() >= lineTop && ink.bottom() <= lineTop + metrics.height(),
             qPrintable(QStringLiteral("ink rows %1-%2, line from %3, %4 high")
                            .arg(ink.top())
                            .arg(ink.bottom())
                            .arg(lineTop)
                            .arg(metrics.height())));
    QVERIFY(qAbs((ink.top() + ink.bottom()) / 2 - area.center().y()) <= 3);
    if (alignment == Qt::AlignLeft)
        QVERIFY(ink.left() - area.left() <= 2);
    else
        QVERIFY(qAbs(ink.center().x() - area.center().x()) <= 2);
    // Some pixels must have the pure text colour, as ink by itself is anything that is not
    // background.
    QVERIFY(pixels::count(image, ink, pixels::windowText) > 0);
}

void PanelTest::longCaptionIsCutAtTheAreaNotWrapped()
{
    const QString words = QStringLiteral("Wide words that never fit in this small banner at all");
    for (const Qt::Alignment alignment : {Qt::AlignLeft, Qt::AlignHCenter}) {
        auto panel = makePanel({100, 60}, words, alignment);
        const QImage image = pixels::snapshot(*panel);
        const QRect area = panel->captionArea();
        QCOMPARE(profile(image, {50, 0}, {0, 1}, 5), QStringLiteral("LWWMW"));
        // Four letters stop at x = 96, just short of the caption area, where row 30 may hold text.
        // The walk from the top can take a fifth because the centred line leaves that row empty.
        QCOMPARE(profile(image, {99, 30}, {-1, 0}, 4), QStringLiteral("MWWL"));
        QCOMPARE(profile(image, {0, 30}, {1, 0}, 4), QStringLiteral("LWWM"));
        // Searches the whole image, bevels included, so that text outside the area is found; the
        // bevel colours are left out for that reason.
        const QRect ink = pixels::boundsWhere(image, image.rect(), [](QColor c) {
            return c != pixels::window && c != pixels::light && c != pixels::mid;
        });
        QVERIFY(area.contains(ink));
        QVERIFY(ink.height() <= QFontMetrics(panel->font()).height());
        // Text runs to both edges of the area: it was cut, not squeezed or elided.
        QVERIFY(ink.left() - area.left() <= 2);
        QVERIFY(area.right() - ink.right() <= 2);
    }
}

void PanelTest::colourComesFromTheWindowRole()
{
    auto panel = makePanel({40, 30});
    panel->setColour(QColor(0, 128, 0));
    QCOMPARE(panel->colour(), QColor(0, 128, 0));
    QCOMPARE(pixels::snapshot(*panel).pixelColor(20, 15), QColor(0, 128, 0));
    QVERIFY(!panel->autoFillBackground());
}

void PanelTest::isNoTabStop()
{
    // Built without makePanel, so the policy is the one a new Panel has.
    Panel panel;
    QCOMPARE(panel.focusPolicy(), Qt::NoFocus);
}

QTEST_MAIN(PanelTest)
#include "panel_test.moc"
