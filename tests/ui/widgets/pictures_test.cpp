// SPDX-License-Identifier: GPL-3.0-or-later
// The files of pictures/ and what the program reads of them are, pixel for pixel, the drawings
// scripts/make-pictures made them from.
#include "tests/support/painted_pictures.h"

#include "ui/widgets/pictures.h"

#include <QtTest>

using namespace widgets;

namespace painted = testsupport::painted;

// Compares images pixel for pixel with what the painted functions draw, first the files under
// :/tree/ and then what the pictures functions return. The data slot loads and paints both images
// of a row and the test slot compares them, so a new picture needs one more row.
class PicturesTest : public QObject {
    Q_OBJECT

private slots:
    void filesAreTheDrawings_data();
    void filesAreTheDrawings();
    void oneIconSetServesEveryWindow();
};

namespace {

// Images of different formats compare unequal even with the same pixels; the conversion also drops
// transparency, which is therefore not compared.
QImage rgb(const QImage &image)
{
    return image.convertToFormat(QImage::Format_RGB32);
}

QImage file(const QString &name)
{
    return rgb(QImage(QStringLiteral(":/tree/%1").arg(name)));
}

} // namespace

void PicturesTest::filesAreTheDrawings_data()
{
    QTest::addColumn<QImage>("shown");
    QTest::addColumn<QImage>("drawn");
    for (const int side : {16, 32, 48, 64, 128, 256}) {
        const QString name = QStringLiteral("program-%1.png").arg(side);
        QTest::newRow(qPrintable(name)) << file(name) << rgb(painted::programIcon(side));
    }
    for (const int side : {32, 64, 96, 128}) {
        const QString name = QStringLiteral("program-%1.bmp").arg(side);
        QTest::newRow(qPrintable(name)) << file(name) << rgb(painted::programIcon(side));
    }
    QTest::newRow("door.png") << file(QStringLiteral("door.png")) << rgb(painted::door());
    QTest::newRow("smiley.png") << file(QStringLiteral("smiley.png")) << rgb(painted::smiley());

    // What the program takes from its resources.
    const QIcon icon = pictures::programIconSet();
    // Checked first because QIcon scales a larger picture down for a side it lacks, which would
    // hide a missing one behind a mere pixel difference.
    QCOMPARE(icon.availableSizes(), (QList<QSize>{{32, 32}, {64, 64}, {96, 96}, {128, 128}}));
    for (const int side : {32, 64, 96, 128}) {
        QTest::addRow("program's icon at %d", side)
            << rgb(icon.pixmap(QSize(side, side), 1.0).toImage()) << rgb(painted::programIcon(side));
    }
    QTest::newRow("program's door") << rgb(pictures::doorPicture().toImage()) << rgb(painted::door());
    QTest::newRow("program's smiley") << rgb(pictures::smileyPicture().toImage()) << rgb(painted::smiley());
}

void PicturesTest::filesAreTheDrawings()
{
    QFETCH(QImage, shown);
    QFETCH(QImage, drawn);
    // Two null images are equal, so without this a failed load and a failed drawing would pass
    // together.
    QVERIFY(!drawn.isNull());
    QCOMPARE(shown, drawn);
}

// Every window's icon shares the sides one read.
void PicturesTest::oneIconSetServesEveryWindow()
{
    // Two calls give the same key when their icons share data; an icon built anew would have its
    // own.
    QCOMPARE(pictures::programIconSet().cacheKey(), pictures::programIconSet().cacheKey());
}

QTEST_MAIN(PicturesTest)
#include "pictures_test.moc"
