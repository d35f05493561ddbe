// SPDX-License-Identifier: GPL-3.0-or-later
#include "ui/widgets/fonts.h"

#include <QFontDatabase>
#include <QFontInfo>
#include <QtTest>

using namespace widgets;

Q_DECLARE_METATYPE(widgets::Face)

class FontsTest : public QObject {
    Q_OBJECT
private slots:
    void designFaceOrItsStandIn_data();
    void designFaceOrItsStandIn();
};

void FontsTest::designFaceOrItsStandIn_data()
{
    QTest::addColumn<Face>("face");
    QTest::addColumn<int>("pixelHeight");
    QTest::addColumn<bool>("bold");
    QTest::addColumn<bool>("italic");
    QTest::addColumn<QString>("design");
    QTest::addColumn<QString>("standIn");
    // A lower bound, as a face may be heavier than asked: 400 is normal weight and 700 bold.
    QTest::addColumn<int>("minWeight");
    QTest::newRow("window default") << Face::MsSansSerif << 11 << false << false << "MS Sans Serif"
                                    << "Liberation Sans" << 400;
    QTest::newRow("question number caption") << Face::MsSansSerif << 19 << true << true << "MS Sans Serif"
                                             << "Liberation Sans" << 700;
    QTest::newRow("answer numbers") << Face::ArialBlack << 19 << true << false << "Arial Black"
                                    << "Liberation Sans" << 700;
    QTest::newRow("mark") << Face::ArialNarrow << 83 << true << false << "Arial Narrow"
                          << "Liberation Sans Narrow" << 700;
    QTest::newRow("verdict") << Face::TimesNewRoman << 16 << true << false << "Times New Roman"
                             << "Liberation Serif" << 700;
}

void FontsTest::designFaceOrItsStandIn()
{
    QFETCH(Face, face);
    QFETCH(int, pixelHeight);
    QFETCH(bool, bold);
    QFETCH(bool, italic);
    QFETCH(QString, design);
    QFETCH(QString, standIn);
    QFETCH(int, minWeight);
    // Here (fontconfig, or the offscreen platform's font folder under Wine) only the stand-ins are
    // installed; on a Windows desktop the real faces are.
    const QString expected = QFontDatabase::hasFamily(design) ? design : standIn;
    const QFont font = makeFont({face, pixelHeight, bold, italic});
    QCOMPARE(familyFor(face), expected);
    // The font names the family that draws it, so no request goes through a fallback search.
    QCOMPARE(font.family(), expected);
    QCOMPARE(font.pixelSize(), pixelHeight);
    // QFontInfo describes the font that was matched, while QFont's getters repeat the request, so
    // a missing family or style shows up here.
    const QFontInfo info(font);
    QCOMPARE(info.family(), expected);
    QCOMPARE(info.pixelSize(), pixelHeight);
    QCOMPARE(info.italic(), italic);
    QVERIFY(info.weight() >= minWeight);
    // Arial Black is heavy without being asked for bold, so it is exempt. Of the rows above, the
    // window default is the one that is not bold and reaches this check.
    if (!bold && face != Face::ArialBlack)
        QVERIFY(info.weight() < 600);
}

QTEST_MAIN(FontsTest)
#include "fonts_test.moc"
