// SPDX-License-Identifier: GPL-3.0-or-later
// A desktop whose "MS Sans Serif" is the old bitmap face (Wine's, of a few cell sizes and
// without Cyrillic where the toolkit can use it): the windows must not be drawn in it.
#include "ui/widgets/fonts.h"

#include <QFontDatabase>
#include <QFontInfo>
#include <QRawFont>
#include <QtTest>

using namespace widgets;

Q_DECLARE_METATYPE(widgets::Face)

class BitmapFaceTest : public QObject {
    Q_OBJECT
private slots:
    void initTestCase();
    void captionsDrawWholeInOneFace_data();
    void captionsDrawWholeInOneFace();
};

void BitmapFaceTest::initTestCase()
{
    // Before the first font is made: the faces are decided once.
    QVERIFY2(QFontDatabase::addApplicationFont(QStringLiteral(KVARTOL_BITMAP_SANS_SERIF)) >= 0,
             KVARTOL_BITMAP_SANS_SERIF);
    QVERIFY(!QFontDatabase::isSmoothlyScalable(QStringLiteral("MS Sans Serif")));
}

void BitmapFaceTest::captionsDrawWholeInOneFace_data()
{
    QTest::addColumn<Face>("face");
    QTest::addColumn<int>("pixelHeight");
    QTest::addColumn<bool>("bold");
    QTest::addColumn<bool>("italic");
    QTest::addColumn<QString>("caption");
    QTest::newRow("question number caption") << Face::MsSansSerif << 19 << true << true << "Запитання №";
    QTest::newRow("question count caption") << Face::MsSansSerif << 19 << true << true << "Всього питань:";
    QTest::newRow("answer area heading") << Face::MsSansSerif << 16 << true << false << "Відповіді на питання";
    QTest::newRow("answer button") << Face::MsSansSerif << 13 << false << false << "П'ята відповідь";
    QTest::newRow("about memo") << Face::MsSansSerif << 13 << true << false << "Версія 3.2005";
    QTest::newRow("question number") << Face::MsSansSerif << 24 << true << false << "40";
    QTest::newRow("window default") << Face::MsSansSerif << 11 << false << false << "Файл";
}

void BitmapFaceTest::captionsDrawWholeInOneFace()
{
    QFETCH(Face, face);
    QFETCH(int, pixelHeight);
    QFETCH(bool, bold);
    QFETCH(bool, italic);
    QFETCH(QString, caption);
    const QString family = familyFor(face);
    QVERIFY2(QFontDatabase::isSmoothlyScalable(family), qPrintable(family));
    const QFont font = makeFont({face, pixelHeight, bold, italic});
    const QFontInfo info(font);
    QCOMPARE(info.family(), family);
    QCOMPARE(info.pixelSize(), pixelHeight);
    // Every character from the chosen face itself, none from a fallback.
    const QRawFont raw = QRawFont::fromFont(font, QFontDatabase::Cyrillic);
    QVERIFY(raw.isValid());
    QCOMPARE(raw.familyName(), family);
    for (const QChar c : caption)
        QVERIFY2(raw.supportsCharacter(c), qPrintable(QString(c)));
}

QTEST_MAIN(BitmapFaceTest)
#include "bitmap_face_test.moc"
