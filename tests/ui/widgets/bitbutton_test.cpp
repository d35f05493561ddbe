// SPDX-License-Identifier: GPL-3.0-or-later
#include "tests/support/painted_pictures.h"
#include "tests/ui/widgets/pixels.h"

#include "ui/widgets/bitbutton.h"
#include "ui/widgets/colours.h"
#include "ui/widgets/fonts.h"
#include "ui/widgets/pictures.h"

#include <QDialog>
#include <QPainter>
#include <QSet>
#include <QtTest>

using namespace widgets;

namespace {

// Checks a push button that shows a picture beside its caption, along with the pictures
// themselves. Most tests paint a button of fixed size, find the picture and the caption in the
// image by colour, and compare where they lie or which colours have gone. The test glyph is
// painted in colours chosen to be easy to find again, so its pixels can be told from the button's
// own. Others click the button inside a real window, read its focus and size properties, or
// examine the stock pictures and the scaled program icon pixel by pixel.
const QColor glyphColour{0, 200, 0};
const QColor cornerColour{255, 0, 255};
const QColor greyedColour{255, 128, 0};

// 12 x 12 in one colour, with its bottom-left pixel and the whole left column in another.
QPixmap testGlyph(const QColor &colour = glyphColour)
{
    // This format has no alpha channel, so a see-through part can come only from how the button
    // treats the bottom-left pixel's colour. With the left column gone, 11 x 12 pixels of the main
    // colour remain.
    QImage image(12, 12, QImage::Format_RGB32);
    image.fill(colour);
    for (int y = 0; y < 12; ++y)
        image.setPixelColor(0, y, cornerColour);
    return QPixmap::fromImage(image);
}

std::unique_ptr<BitButton> makeButton(const QString &caption)
{
    auto button = std::make_unique<BitButton>();
    button->setPalette(pixels::rolePalette());
    // The braces give face, pixel height, bold and italic: 16 pixels high, bold, upright.
    button->setFont(makeFont({Face::MsSansSerif, 16, true, false}));
    button->setText(caption);
    // Tests rely on this size being the same for each button, since they centre against it and
    // reuse one image's rectangle on another.
    button->resize(200, 41);
    return button;
}

// Counts close requests, because visibility alone cannot tell one request from two.
class CountingWindow : public QWidget {
public:
    int closes = 0;

protected:
    void closeEvent(QCloseEvent *event) override
    {
        ++closes;
        // The base handler accepts the event, so the window really does hide.
        QWidget::closeEvent(event);
    }
};

// How far right of its origin a caption's first ink lies.
int inkOffset(const QFont &font, const QString &caption)
{
    // A first letter seldom starts exactly at the text origin. Measuring that offset with the same
    // font and caption lets a test work back from visible ink to the position the button drew at.
    QImage image(400, 60, QImage::Format_RGB32);
    image.fill(Qt::white);
    QPainter painter(&image);
    painter.setFont(font);
    painter.setPen(Qt::blue);
    painter.drawText(QRect(0, 0, 400, 60), Qt::AlignLeft | Qt::AlignVCenter, caption);
    // Painting is finished before the image is read.
    painter.end();
    return pixels::inkBounds(image, image.rect(), QColor(Qt::white)).left();
}

// Callers convert to RGB32 first, so each value has full alpha and can be compared directly with
// QColor::rgb().
QSet<QRgb> coloursOf(const QImage &image)
{
    QSet<QRgb> colours;
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x)
            colours.insert(image.pixel(x, y));
    return colours;
}

} // namespace

// Slots run in the order declared here, and each test builds its own widgets, so none depends on
// what an earlier one left behind.
class BitButtonTest : public QObject {
    Q_OBJECT
private slots:
    void pictureLeftOfCaptionBothCentred_data();
    void pictureLeftOfCaptionBothCentred();
    void disabledShowsGreyedPictureAndCaption_data();
    void disabledShowsGreyedPictureAndCaption();
    void closeKindClosesItsWindow_data();
    void closeKindClosesItsWindow();
    void closeKindShowsTheDoor();
    void neverTheDefaultButton();
    void sizeHintHoldsPictureAndCaption();
    void pictures_data();
    void pictures();
    void largerProgramIconIsTheSameDrawing_data();
    void largerProgramIconIsTheSameDrawing();
};

void BitButtonTest::pictureLeftOfCaptionBothCentred_data()
{
    QTest::addColumn<QString>("caption");
    QTest::newRow("short") << "Вихід";
    QTest::newRow("long") << "Вихід із програми";
}

void BitButtonTest::pictureLeftOfCaptionBothCentred()
{
    QFETCH(QString, caption);
    auto button = makeButton(caption);
    button->setGlyph(testGlyph());
    const QImage image = pixels::snapshot(*button);

    // The left column had the bottom-left pixel's colour, so it is see-through.
    QCOMPARE(pixels::count(image, image.rect(), cornerColour), 0);
    // The bounds leave out the see-through left column, so they are 11 wide and start one pixel
    // right of the picture's true edge.
    const QRect glyph = pixels::boundsWhere(image, image.rect(), [](QColor c) { return c == glyphColour; });
    QCOMPARE(glyph.size(), QSize(11, 12));
    // A 12-pixel picture cannot sit exactly in the middle of 41 rows: the margin would be 14.5.
    // Starting at row 14 or at row 15 is accepted.
    QVERIFY(qAbs(glyph.center().y() - image.rect().center().y()) <= 1);

    // Smoothed letter edges blend with the face, so the test asks for clearly more blue than red
    // or green instead of one exact colour. A grey has equal parts and never passes.
    const QRect text = pixels::boundsWhere(image, image.rect(), [](QColor c) {
        return c.blue() - std::max(c.red(), c.green()) > 80; // the caption's blue, not the face
    });
    const QFontMetrics metrics(button->font());
    // Steps back over the see-through column, which still takes up room in the layout.
    const int glyphLeft = glyph.left() - 1;
    QCOMPARE(text.left(), glyphLeft + 12 + 4 + inkOffset(button->font(), caption));
    // Picture, gap of 4 and caption are centred as one block. With a caption advance of 50, the
    // total would be 66, the picture would start at (200 - 66) / 2 = 67 and the caption at 83.
    const int total = 12 + 4 + metrics.horizontalAdvance(caption);
    QCOMPARE(glyphLeft, (button->width() - total) / 2);
}

void BitButtonTest::disabledShowsGreyedPictureAndCaption_data()
{
    QTest::addColumn<bool>("ownGreyed");
    QTest::newRow("greyed picture given") << true;
    QTest::newRow("greyed picture derived") << false;
}

void BitButtonTest::disabledShowsGreyedPictureAndCaption()
{
    QFETCH(bool, ownGreyed);
    auto button = makeButton(QStringLiteral("Вихід"));
    // A null second picture makes the button derive the greyed version from the first.
    button->setGlyph(testGlyph(), ownGreyed ? testGlyph(greyedColour) : QPixmap());
    const QImage enabled = pixels::snapshot(*button);
    button->setEnabled(false);
    const QImage disabled = pixels::snapshot(*button);

    QVERIFY(pixels::count(enabled, enabled.rect(), glyphColour) > 0);
    QCOMPARE(pixels::count(disabled, disabled.rect(), glyphColour), 0);
    QCOMPARE(pixels::count(disabled, disabled.rect(), cornerColour), 0);
    // The place is taken from the enabled image, since the glyph's own colour is gone once the
    // button is disabled. This works because disabling must not move the picture.
    const QRect glyph = pixels::boundsWhere(enabled, enabled.rect(), [](QColor c) { return c == glyphColour; });
    // A picture supplied for the disabled state must appear unaltered, in each of its 132 visible
    // pixels. For a derived one the test asks just that some shadow colour shows.
    if (ownGreyed)
        QCOMPARE(pixels::count(disabled, glyph, greyedColour), 11 * 12);
    else
        QVERIFY(pixels::count(disabled, glyph, colours::clBtnShadow) > 0);

    // The caption: in its own colour while enabled, etched in shadow and highlight when not.
    const QRect caption(glyph.right() + 4, 0, enabled.width() - glyph.right() - 4, enabled.height());
    // The strip starts beyond the picture, so glyph pixels cannot be mistaken for caption colours.
    QVERIFY(pixels::count(enabled, caption, pixels::buttonText) > 0);
    QCOMPARE(pixels::count(disabled, caption, pixels::buttonText), 0);
    QVERIFY(pixels::count(disabled, caption, pixels::mid) > 0);
    QVERIFY(pixels::count(disabled, caption, pixels::light) > 0);
}

void BitButtonTest::closeKindClosesItsWindow_data()
{
    QTest::addColumn<bool>("closeKind");
    QTest::newRow("close kind") << true;
    QTest::newRow("ordinary kind") << false;
}

void BitButtonTest::closeKindClosesItsWindow()
{
    QFETCH(bool, closeKind);
    CountingWindow window;
    // Closing the direct parent would hide just this area, so the nesting shows that the whole
    // window is the target. Both children belong to the window through their parent links and need
    // no delete.
    auto *area = new QWidget(&window); // the button sits deeper than the window itself
    auto *button = new BitButton(area);
    int clicks = 0;
    connect(button, &QPushButton::clicked, this, [&] { ++clicks; });
    if (closeKind) {
        button->setCloseKind();
        button->setCloseKind(); // twice is still one close request
    }
    // The window has to be visible first; otherwise isVisible() would be false whatever the click
    // did.
    window.show();
    button->click();
    // The click must still reach other listeners, whether or not the button also closes the
    // window.
    QCOMPARE(clicks, 1);
    QCOMPARE(window.isVisible(), !closeKind);
    QCOMPARE(window.closes, closeKind ? 1 : 0);
}

void BitButtonTest::closeKindShowsTheDoor()
{
    auto button = makeButton(QStringLiteral("Вихід"));
    button->setCloseKind();
    const QImage image = pixels::snapshot(*button);
    QVERIFY(pixels::count(image, image.rect(), QColor(0, 0, 128)) > 0);   // door frame
    QCOMPARE(pixels::count(image, image.rect(), QColor(128, 128, 0)), 0); // olive is see-through

    // A picture set beforehand stays.
    auto own = makeButton(QStringLiteral("Вихід"));
    own->setGlyph(testGlyph());
    own->setCloseKind();
    // The rectangle comes from the first button's image, which fits because makeButton gives both
    // the same size.
    QVERIFY(pixels::count(pixels::snapshot(*own), image.rect(), glyphColour) > 0);
}

void BitButtonTest::neverTheDefaultButton()
{
    // A dialog is the case that matters: an ordinary push button inside one becomes auto-default,
    // so Enter could trigger it.
    QDialog dialog;
    auto *button = new BitButton(&dialog);
    QVERIFY(!button->autoDefault());
    QVERIFY(!button->isDefault());
    QCOMPARE(button->focusPolicy(), Qt::StrongFocus);
}

void BitButtonTest::sizeHintHoldsPictureAndCaption()
{
    auto button = makeButton(QStringLiteral("Вихід із програми"));
    button->setGlyph(pictures::smileyPicture());
    const QSize hint = button->sizeHint();
    // The smiley is 29 x 27 and the gap is 4. These are lower bounds, since the style may add its
    // own margins.
    QVERIFY(hint.width() >= 29 + 4 + QFontMetrics(button->font()).horizontalAdvance(button->text()));
    QVERIFY(hint.height() >= 27);
}

void BitButtonTest::pictures_data()
{
    QTest::addColumn<QPixmap>("picture");
    QTest::addColumn<QSize>("size");
    QTest::addColumn<int>("maxColours");
    QTest::addColumn<QList<QColor>>("contains");
    QTest::addColumn<QList<QColor>>("lacks");
    QTest::addColumn<QColor>("bottomLeft"); // the transparent colour, or none

    const QColor black(0, 0, 0), white(255, 255, 255), yellow(255, 255, 0), magenta(255, 0, 255), cyan(0, 255, 255),
        navy(0, 0, 128), olive(128, 128, 0), grey(128, 128, 128);
    // A device pixel ratio of 1.0 is requested so that the result is 32 pixels wide even on a
    // scaled display.
    QTest::newRow("program icon") << pictures::programIconSet().pixmap(QSize(32, 32), 1.0) << QSize(32, 32) << 16
                                  << QList<QColor>{magenta, cyan, QColor(0, 128, 0), black, yellow} << QList<QColor>{}
                                  << QColor();
    QTest::newRow("door") << pictures::doorPicture() << QSize(18, 18) << 16
                          << QList<QColor>{navy,  magenta, QColor(128, 0, 128), cyan,
                                           white, grey,    QColor(0, 255, 0),   black}
                          << QList<QColor>{} << olive;
    // Grey, white and the olive background already use up the limit of 3, so any further colour
    // fails. The smiley's limit of 5 is likewise filled by the colours it must contain.
    QTest::newRow("greyed door") << pictures::greyedDoorPicture() << QSize(18, 18) << 3 << QList<QColor>{grey, white}
                                 << QList<QColor>{navy, magenta, cyan, black} << olive;
    QTest::newRow("smiley") << pictures::smileyPicture() << QSize(29, 27) << 5
                            << QList<QColor>{yellow, black, QColor(0, 0, 255), QColor(255, 0, 0), white}
                            << QList<QColor>{} << white;
}

void BitButtonTest::pictures()
{
    QFETCH(QPixmap, picture);
    QFETCH(QSize, size);
    QFETCH(int, maxColours);
    QFETCH(QList<QColor>, contains);
    QFETCH(QList<QColor>, lacks);
    QFETCH(QColor, bottomLeft);

    QCOMPARE(picture.size(), size);
    // Transparency is marked by a colour and not by alpha, so the pixmap has to be fully opaque.
    QVERIFY(!picture.hasAlpha());
    const QImage image = picture.toImage().convertToFormat(QImage::Format_RGB32);
    const QSet<QRgb> colours = coloursOf(image);
    QVERIFY2(colours.size() <= maxColours, qPrintable(QString::number(colours.size())));
    for (const QColor &colour : contains)
        QVERIFY2(colours.contains(colour.rgb()), qPrintable(colour.name()));
    for (const QColor &colour : lacks)
        QVERIFY2(!colours.contains(colour.rgb()), qPrintable(colour.name()));
    // An invalid colour, as in the program icon's row, means the picture has no transparent colour
    // to check.
    if (bottomLeft.isValid()) {
        QCOMPARE(image.pixelColor(0, size.height() - 1), bottomLeft);
        // The transparent colour is the background: the picture's border is mostly made of it.
        const int border = pixels::count(image, QRect(0, 0, size.width(), 1), bottomLeft) +
                           pixels::count(image, QRect(0, 0, 1, size.height()), bottomLeft);
        // Just the top row and left column are sampled, with their shared corner counted twice.
        // For the 18 x 18 door the sum must exceed 36 / 3 = 12.
        QVERIFY(border > (size.width() + size.height()) / 3);
    }
}

void BitButtonTest::largerProgramIconIsTheSameDrawing_data()
{
    QTest::addColumn<int>("side");
    QTest::newRow("64") << 64;
    QTest::newRow("128") << 128;
    QTest::newRow("48, not a multiple of 32") << 48;
}

// Away from the edges of its shapes, the larger icon shows at each point the colour of the
// 32-pixel icon's pixel there: the bands, the letter and the plus signs are all scaled.
void BitButtonTest::largerProgramIconIsTheSameDrawing()
{
    QFETCH(int, side);
    const QImage picture = testsupport::painted::programIcon(side);
    QCOMPARE(picture.size(), QSize(side, side));
    QVERIFY(!picture.hasAlphaChannel());
    const QImage large = picture.convertToFormat(QImage::Format_RGB32);
    const QImage small = testsupport::painted::programIcon().convertToFormat(QImage::Format_RGB32);

    int compared = 0;
    // The outermost pixels are skipped so that the 3 x 3 neighbourhood below stays inside the
    // image.
    for (int y = 1; y < 31; ++y) {
        for (int x = 1; x < 31; ++x) {
            const QRgb colour = small.pixel(x, y);
            // A point counts as flat when its eight neighbours share its colour. Near an edge, the
            // larger drawing may rightly differ from enlarged pixels.
            bool flat = true;
            for (int dy = -1; dy <= 1; ++dy)
                for (int dx = -1; dx <= 1; ++dx)
                    flat = flat && small.pixel(x + dx, y + dy) == colour;
            if (!flat)
                continue;
            // Maps the centre of a small pixel, x + 0.5, to the larger scale in whole numbers,
            // multiplying before dividing. For x = 10, side 64 gives 21 and side 48 gives 1008 /
            // 64 = 15.
            const int largeX = (2 * x + 1) * side / 64, largeY = (2 * y + 1) * side / 64;
            QVERIFY2(large.pixel(largeX, largeY) == colour, qPrintable(QStringLiteral("%1,%2").arg(x).arg(y)));
            ++compared;
        }
    }
    // Without this count the test would pass even if no point had been flat enough to compare.
    // There are 30 * 30 = 900 candidates.
    QVERIFY(compared > 300); // most of the picture lies inside its shapes
}

// The generated main() creates the application object before any slot runs, which the pixmaps and
// fonts need as much as the widgets do.
QTEST_MAIN(BitButtonTest)
#include "bitbutton_test.moc"
