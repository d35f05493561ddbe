// SPDX-License-Identifier: GPL-3.0-or-later
#include "ui/widgets/captioncut.h"
#include "ui/widgets/fonts.h"

#include <QFontMetricsF>
#include <QtTest>

#include <vector>

using namespace widgets;

namespace {

// Checks cutCaption against a slow reference that walks the caption one character at a time. The
// data rows give captions, and the test runs both ways over one font at widths from 0 to 597 in
// steps of 3, comparing part, captionWidth and shift each time. The reference first reduces the
// caption to its drawn characters with their source offsets, then finds both cut edges from
// running sums of advances.
bool isLineBreak(QChar c)
{
    return c == u'\n' || c == u'\r' || c == QChar::LineSeparator || c == QChar::ParagraphSeparator;
}

// The plain way: every character the caption draws, from its start, with its place.
CaptionCut plainCut(const QString &caption, const QFont &font, int width)
{
    struct Drawn {
        qsizetype start;
        qsizetype end;
        QChar c;
    };
    std::vector<Drawn> drawn;
    for (qsizetype i = 0; i < caption.size(); ++i) {
        const qsizetype start = i;
        // A mark is joined to the character after it, so start stays on the mark: "&Так" gives a
        // first entry from 0 to 2, and "&&" draws one '&'. A mark that ends the caption adds no
        // entry.
        if (caption[i] == u'&' && ++i == caption.size())
            break;
        drawn.push_back({start, i + 1, isLineBreak(caption[i]) ? QChar(u' ') : caption[i]});
    }
    const QFontMetricsF metrics(font);
    // Each advance is rounded to float before it is summed, so captionWidth and x are built from
    // the same rounded terms.
    const auto advance = [&](QChar c) { return qreal(float(metrics.horizontalAdvance(c))); };
    CaptionCut cut;
    for (const Drawn &d : drawn)
        cut.captionWidth += advance(d.c);

    // The range kept is the centred width plus two of the widest glyphs on either side. With
    // captionWidth 1000, width 200 and maxWidth 20 it runs from 360 to 640.
    const qreal margin = 2 * metrics.maxWidth();
    const qreal left = (cut.captionWidth - width) / 2 - margin;
    const qreal right = (cut.captionWidth + width) / 2 + margin;
    std::size_t k = 0;
    qreal x = 0;
    for (; k < drawn.size() && x + advance(drawn[k].c) <= left; ++k)
        x += advance(drawn[k].c);
    // When no drawn character is left, the part starts after the last one, or at 0 if nothing is
    // drawn.
    const qsizetype first = k < drawn.size() ? drawn[k].start : drawn.empty() ? 0 : drawn.back().end;
    const qreal partLeft = x;
    // Stays so when the right edge is not reached, which keeps a lone mark at the end in the part.
    qsizetype end = caption.size();
    QString shown;
    for (; k < drawn.size(); ++k) {
        x += advance(drawn[k].c);
        shown += drawn[k].c;
        if (x >= right) {
            end = drawn[k].end;
            break;
        }
    }
    cut.part = caption.sliced(first, end - first);
    for (QChar &c : cut.part) {
        if (isLineBreak(c))
            c = u' ';
    }
    // Distance from the middle of the caption to the middle of the part, positive when the part
    // lies to the right.
    cut.shift = partLeft + metrics.horizontalAdvance(shown) / 2 - cut.captionWidth / 2;
    return cut;
}

QString repeated(const QString &text, int times)
{
    QString result;
    for (int i = 0; i < times; ++i)
        result += text;
    return result;
}

} // namespace

class CaptionCutTest : public QObject {
    Q_OBJECT
private slots:
    void cutsAsThePlainWay_data();
    void cutsAsThePlainWay();
};

void CaptionCutTest::cutsAsThePlainWay_data()
{
    QTest::addColumn<QString>("caption");
    QTest::newRow("words") << repeated(QStringLiteral("Відповідь довга "), 30);
    QTest::newRow("marks everywhere") << repeated(QStringLiteral("&В&&ід&&&по&в"), 40);
    QTest::newRow("a last lone mark") << repeated(QStringLiteral("ab"), 150) + u'&';
    QTest::newRow("line breaks, no space") << repeated(QStringLiteral("a\nb\rc\u2028d\u2029e\r\n"), 40);
    QTest::newRow("wide and narrow") << repeated(QStringLiteral("WWiiMM.."), 50);
    QTest::newRow("short") << QStringLiteral("&Так");
    QTest::newRow("empty") << QString();
}

// At widths from none to past the whole caption, so that the cut meets every kind of
// character at both edges.
void CaptionCutTest::cutsAsThePlainWay()
{
    QFETCH(QString, caption);
    const QFont font = makeFont({Face::MsSansSerif, 13, true, false});
    for (int width = 0; width < 600; width += 3) {
        const CaptionCut cut = cutCaption(caption, font, width);
        const CaptionCut plain = plainCut(caption, font, width);
        QCOMPARE(cut.part, plain.part);
        QCOMPARE(cut.captionWidth, plain.captionWidth);
        QCOMPARE(cut.shift, plain.shift);
    }
}

QTEST_MAIN(CaptionCutTest)
#include "captioncut_test.moc"
