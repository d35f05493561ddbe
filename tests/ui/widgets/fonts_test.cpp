#include "ui/widgets/fonts.h"

#include <QFontInfo>
#include <QtTest>

Q_DECLARE_METATYPE(Face)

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
    QTest::addColumn<QStringList>("families"); // the design face, then its stand-in
    QTest::addColumn<int>("minWeight");
    QTest::newRow("window default") << Face::MsSansSerif << 11 << false << false
                                    << QStringList{"MS Sans Serif", "Liberation Sans"} << 400;
    QTest::newRow("question number caption") << Face::MsSansSerif << 19 << true << true
                                             << QStringList{"MS Sans Serif", "Liberation Sans"} << 700;
    QTest::newRow("answer numbers") << Face::ArialBlack << 19 << true << false
                                    << QStringList{"Arial Black", "Liberation Sans"} << 700;
    QTest::newRow("mark") << Face::ArialNarrow << 83 << true << false
                          << QStringList{"Arial Narrow", "Liberation Sans Narrow"} << 700;
    QTest::newRow("verdict") << Face::TimesNewRoman << 16 << true << false
                             << QStringList{"Times New Roman", "Liberation Serif"} << 700;
}

void FontsTest::designFaceOrItsStandIn()
{
    QFETCH(Face, face);
    QFETCH(int, pixelHeight);
    QFETCH(bool, bold);
    QFETCH(bool, italic);
    QFETCH(QStringList, families);
    QFETCH(int, minWeight);
    const QFont font = makeFont({face, pixelHeight, bold, italic});
    QCOMPARE(font.family(), families.first()); // the real face wins where it is installed
    QCOMPARE(font.pixelSize(), pixelHeight);
    const QFontInfo info(font);
    QVERIFY2(families.contains(info.family()), qPrintable(info.family()));
    QCOMPARE(info.pixelSize(), pixelHeight);
    QCOMPARE(info.italic(), italic);
    QVERIFY(info.weight() >= minWeight);
    if (!bold && face != Face::ArialBlack)
        QVERIFY(info.weight() < 600);
}

QTEST_MAIN(FontsTest)
#include "fonts_test.moc"
