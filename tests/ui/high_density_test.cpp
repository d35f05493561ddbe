// SPDX-License-Identifier: GPL-3.0-or-later
// Runs with QT_SCALE_FACTOR=2: every window is read back at two device pixels a layout pixel.
#include "tests/support/painted_pictures.h"
#include "tests/support/program_driver.h"
#include "tests/ui/widgets/pixels.h"

#include "ui/Unit1.h"
#include "ui/Unit2.h"
#include "ui/Unit3.h"
#include "ui/controltable.h"
#include "ui/widgets/bitbutton.h"
#include "ui/widgets/colours.h"
#include "ui/widgets/drawing.h"
#include "ui/widgets/gauge.h"
#include "ui/widgets/groupbox.h"
#include "ui/widgets/memo.h"
#include "ui/widgets/panel.h"
#include "ui/widgets/pictures.h"
#include "ui/widgets/progressbar.h"

#include <QAbstractTextDocumentLayout>
#include <QLabel>
#include <QPainter>
#include <QPushButton>
#include <QTextBlock>
#include <QtTest>

#include <memory>

using namespace ui;
using namespace widgets;

namespace {

using namespace widgets::colours;
// Grabs the program's windows at double density and compares the pixels with each window's control
// table. checkWindow() goes through the rows and picks a check by control kind: checkEdges() walks
// inwards over frame lines, and checkTextFits() compares a caption's ink with the same text drawn
// alone and unclipped. Positions are computed in layout pixels and turned into device pixels by
// onGrab(), so this factor must match the one the program runs under. The tests check the windows
// before, during and after a run, then the button pictures and the program icon.
constexpr int scale = 2;

// The desktop palette's roles, as prepareDesktop sets them.
const QColor shadow = clBtnShadow;       // Mid
const QColor highlight = clBtnHighlight; // Light
const QColor black = clBlack;            // Shadow
const QColor face = clBtnFace;           // Midlight, Button

// Any name other than the first two gives the table of Form3.
std::span<const ControlRow> rowsOf(const QString &window)
{
    if (window == "Form1")
        return TForm1::controlRows();
    if (window == "Form2")
        return TForm2::controlRows();
    return TForm3::controlRows();
}

QImage grabAtDeviceResolution(QWidget *window)
{
    const QPixmap pixmap = window->grab();
    // Another ratio means the scale factor was not set for this run. Only a warning is possible
    // here; the size comparison in checkWindow() then fails.
    if (pixmap.devicePixelRatio() != scale)
        qWarning("grabbed at device pixel ratio %g", pixmap.devicePixelRatio());
    // RGB32 has no alpha, so colours can be compared exactly with the opaque ones in the tables.
    return pixmap.toImage().convertToFormat(QImage::Format_RGB32);
}

// A control's rectangle in the window's grab, in device pixels.
QRect onGrab(const QWidget *control, const QRect &logical)
{
    // The corner and the size are scaled separately: a control at 10,20 of 30x40 becomes 20,40 of
    // 60x80.
    return QRect(control->mapTo(control->window(), logical.topLeft()) * scale, logical.size() * scale);
}

// The colours met walking `length` layout pixels in from a control's edge, one a device pixel.
QList<QColor> walk(const QImage &image, QPoint device, QPoint step, int length)
{
    // A length of 3 layout pixels gives 6 colours, since the step is one device pixel.
    QList<QColor> seen;
    for (int i = 0; i < length * scale; ++i, device += step)
        seen << image.pixelColor(device);
    return seen;
}

// Turns {shadow, face} into {shadow, shadow, face, face}. A frame line drawn one device pixel
// thick, or blended with its neighbour, does not match this.
QList<QColor> doubled(const QList<QColor> &layout)
{
    QList<QColor> device;
    for (const QColor &colour : layout)
        device << colour << colour;
    return device;
}

// Zero times gives an empty list, so a border of no width adds nothing to the expected colours.
QList<QColor> repeated(const QColor &colour, int times)
{
    return QList<QColor>(times, colour);
}

// Walking in from all four sides, at a layout distance `across` from the walk's start corner,
// expecting `fromTopLeft` from the top and the left and `fromBottomRight` from the other two.
void checkEdges(const QImage &image, const QWidget *control, int across, const QList<QColor> &fromTopLeft,
                const QList<QColor> &fromBottomRight, const QString &sides = QStringLiteral("TLBR"))
{
    // The walks start on the outermost pixels. QRect's bottom and right are inclusive: a control
    // 40 high at the top of the grab covers rows 0 to 79, and the walk from the bottom starts at
    // 79.
    const QRect device = onGrab(control, control->rect());
    const int a = across * scale;
    const struct {
        QChar side;
        QPoint start;
        QPoint step;
        const QList<QColor> &expected;
    } walks[] = {
        {u'T', {device.left() + a, device.top()}, {0, 1}, fromTopLeft},
        {u'L', {device.left(), device.top() + a}, {1, 0}, fromTopLeft},
        {u'B', {device.left() + a, device.bottom()}, {0, -1}, fromBottomRight},
        {u'R', {device.right(), device.top() + a}, {-1, 0}, fromBottomRight},
    };
    for (const auto &w : walks) {
        if (!sides.contains(w.side))
            continue;
        // The expected list sets how far to walk, so an empty list checks nothing on that side.
        const QList<QColor> seen = walk(image, w.start, w.step, int(w.expected.size()));
        QString names;
        for (const QColor &c : seen)
            names += c.name() + u' ';
        // A failure returns from this function only. The caller goes on with its next check, and
        // the test still counts as failed.
        QVERIFY2(seen == doubled(w.expected), qPrintable(control->objectName() + u' ' + w.side + u' ' + names));
    }
}

// Light falls from the top left. A lowered bevel is dark at the top left and light at the bottom
// right; a raised one is the reverse. The comparison covers both: shadow comes out for lowered
// with top-left and for raised with bottom-right.
QList<QColor> bevelFrom(BevelKind kind, int width, bool topLeft)
{
    if (kind == BevelKind::None)
        return {};
    const bool lowered = kind == BevelKind::Lowered;
    return repeated(lowered == topLeft ? shadow : highlight, width);
}

// A panel from the outside in, as its table row describes it, in its present colour, ending with
// one pixel of fill.
QList<QColor> panelFrom(const ControlRow &row, const QColor &colour, bool topLeft)
{
    // Builds the colours in layout pixels. A single border, a raised outer bevel of width 1, a
    // border of width 2 and no inner bevel give, from the top left, shadow, black, highlight and
    // three times the fill: two for the border and one for the inside.
    QList<QColor> colours;
    if (row.panel.singleBorder)
        colours << (topLeft ? shadow : highlight) << (topLeft ? black : face);
    colours << bevelFrom(row.panel.outer, row.panel.bevelWidth, topLeft);
    colours << repeated(colour, row.panel.borderWidth);
    colours << bevelFrom(row.panel.inner, row.panel.bevelWidth, topLeft);
    // The closing pixel of fill shows that the frame ends where it should; a frame one pixel too
    // thick would cover it.
    colours << colour;
    return colours;
}

// The ink of a text drawn as into `area` but unclipped, at the device resolution, in device
// pixels from the area's top-left corner.
QRect inkOfText(const QString &text, const QFont &font, int flags, QSize area)
{
    // Room around the area for ink that runs out of it. The image is larger by twice this margin,
    // 400 by 200, so overflow is measured rather than lost at the image's edge.
    const QPoint margin(200, 100);
    QImage image((area + QSize(400, 200)) * scale, QImage::Format_RGB32);
    // With the ratio set, the painter works in layout pixels and renders the text at full device
    // resolution, as in the grab.
    image.setDevicePixelRatio(scale);
    image.fill(Qt::white);
    QPainter painter(&image);
    painter.setFont(font);
    painter.setPen(Qt::black);
    painter.drawText(QRect(margin, area), flags | Qt::TextDontClip, text);
    painter.end();
    // Moving back by the margin makes the result relative to the area; a text that sticks out to
    // the left or above gets negative coordinates.
    return pixels::inkBounds(image, image.rect(), Qt::white).translated(-margin * scale);
}

// Ink of a text: a blend of its background towards its colour, not a frame line's colour.
bool isInk(const QColor &c, const QColor &background, const QColor &textColour)
{
    const QColor &b = background, &t = textColour;
    // Treats colours as points: d leads from the background to the text colour and v from the
    // background to the pixel. A smoothed edge of a letter lies on or near the line between the
    // two.
    const double d[] = {double(t.red() - b.red()), double(t.green() - b.green()), double(t.blue() - b.blue())};
    const double v[] = {double(c.red() - b.red()), double(c.green() - b.green()), double(c.blue() - b.blue())};
    // This is the squared length of d, so the background and the text colour must differ or the
    // division has nothing to divide by.
    const double length = d[0] * d[0] + d[1] * d[1] + d[2] * d[2];
    // The pixel's place along the line, 0 at the background and 1 at the text colour. For black on
    // white, a grey of 128 gives 127/255, about 0.5.
    const double share = std::clamp((v[0] * d[0] + v[1] * d[1] + v[2] * d[2]) / length, 0.0, 1.0);
    double off = 0;
    for (int i = 0; i < 3; ++i)
        off += (v[i] - share * d[i]) * (v[i] - share * d[i]);
    // Compares the squared distance from the line with 24 squared, 576. The grey of 128 lies on
    // the line and is ink; pure red on the same white is at 43350 and is not. The background
    // itself is on the line too, so it is ruled out by name.
    return c != background && off < 24 * 24;
}

// A text fits its control when all of it shows: the same ink as the whole text drawn alone.
void checkTextFits(const QImage &image, const QWidget *control, const QRect &area, const QColor &background,
                   const QString &text, int flags)
{
    const QRect device = onGrab(control, area);
    const QColor textColour = control->palette().color(QPalette::WindowText);
    // Searches inside the control's area only, so a text cut off there gives smaller bounds than
    // the free drawing. Both rectangles are relative to the area, which means a shifted text fails
    // as well.
    const QRect seen = pixels::boundsWhere(image, device, [&](QColor c) {
                           return isInk(c, background, textColour);
                       }).translated(-device.topLeft());
    const QRect whole = inkOfText(text, control->font(), flags, area.size());
    const auto describe = [](const QRect &r) {
        return QStringLiteral("%1,%2 %3x%4").arg(r.x()).arg(r.y()).arg(r.width()).arg(r.height());
    };
    QVERIFY2(seen == whole, qPrintable(control->objectName() + QStringLiteral(" \"") + text + QStringLiteral("\": ") +
                                       describe(seen) + QStringLiteral(" of ") + describe(whole)));
}

// The picture as the button shows it: transparent colour on the face, each pixel twice each way.
QImage crispDouble(const QPixmap &picture)
{
    QImage source = picture.toImage().convertToFormat(QImage::Format_RGB32);
    // The bottom-left pixel sets the transparent colour; all pixels equal to it take the button's
    // face colour.
    const QRgb transparent = source.pixel(0, source.height() - 1);
    for (int y = 0; y < source.height(); ++y)
        for (int x = 0; x < source.width(); ++x)
            if (source.pixel(x, y) == transparent)
                source.setPixel(x, y, face.rgb());
    // Fast transformation repeats pixels without blending, so each becomes an exact block of 2x2.
    return source.scaled(source.size() * scale, Qt::IgnoreAspectRatio, Qt::FastTransformation);
}

void checkPicture(const QImage &image, const BitButton *button, const QPixmap &picture)
{
    // Picture, 4-pixel gap and caption are centred together.
    const int contents = picture.width() + 4 + button->fontMetrics().horizontalAdvance(button->text());
    // In layout pixels: a button 100 wide with a picture of 16 and a caption of 40 has contents of
    // 60, so the picture starts at 20.
    const QRect logical((button->width() - contents) / 2, (button->height() - picture.height()) / 2, picture.width(),
                        picture.height());
    QImage shown = image.copy(onGrab(button, logical));
    // Makes the cut-out a plain grid of device pixels for the comparison.
    shown.setDevicePixelRatio(1);
    QCOMPARE(shown, crispDouble(picture));
}

void saveScreenshot(const QImage &image, const QString &name)
{
    // Pictures are saved only when this variable names a folder.
    const QString folder = qEnvironmentVariable("KVARTOL_SCREENSHOTS");
    if (!folder.isEmpty())
        image.save(QDir(folder).filePath(name));
}

} // namespace

class HighDensityTest : public QObject {
    Q_OBJECT

private slots:
    void initTestCase();
    void init();
    void cleanup() { driver.reset(); }

    void windowsScaleAsAWhole_data();
    void windowsScaleAsAWhole();
    void mainWindowDuringARun();
    void resultsWindow();
    void programIconIsSharpAtEveryDensity();

private:
    void checkWindow(const QString &name);
    std::unique_ptr<ProgramDriver> driver;
};

void HighDensityTest::initTestCase()
{
    ProgramDriver::prepareTestDesktop();
}

void HighDensityTest::init()
{
    // Each test and each data row gets a newly started program, so a run played in one does not
    // show in the next.
    driver = std::make_unique<ProgramDriver>();
    TestFolder folder = TestFolder::simple(3);
    folder.title = QStringList{QStringLiteral("Географія України"), QStringLiteral("клас")};
    folder.questions[0] = QStringLiteral("Яка річка найдовша в Україні?");
    driver->startInFileOrder(folder);
}

void HighDensityTest::windowsScaleAsAWhole_data()
{
    QTest::addColumn<QString>("window");
    QTest::newRow("main window") << "Form1";
    QTest::newRow("About window") << "Form2";
    QTest::newRow("results window") << "Form3";
}

void HighDensityTest::windowsScaleAsAWhole()
{
    QFETCH(QString, window);
    checkWindow(window);
}

// Every control of a window as its table row has it, at twice the pixels.
void HighDensityTest::checkWindow(const QString &name)
{
    QWidget *window = formNamed(name);
    const QImage image = grabAtDeviceResolution(window);
    // Guards all later positions: if the grab is not exactly double, the rest of the checks are
    // skipped.
    QCOMPARE(image.size(), window->size() * scale);

    for (const ControlRow &row : rowsOf(name)) {
        auto *control = window->findChild<QWidget *>(QString::fromUtf8(row.name));
        QVERIFY(control);
        // Labels are held to their position only, further down.
        if (row.kind != ControlKind::Label && row.kind != ControlKind::StaticText)
            QCOMPARE(control->size(), row.geometry.size()); // the layout itself is not scaled

        const QString text = row.text ? QString::fromUtf8(row.text) : QString();
        switch (row.kind) {
        case ControlKind::Panel: {
            // The casts in this switch rely on the table's kind matching the widget's class.
            auto *panel = static_cast<Panel *>(control);
            const QList<QColor> fromTopLeft = panelFrom(row, panel->colour(), true);
            const QList<QColor> fromBottomRight = panelFrom(row, panel->colour(), false);
            // The number of layout pixels before the fill. Walks run one pixel further along than
            // this, clear of the frame on the adjoining side.
            const int inset = int(fromTopLeft.size()) - 1;
            // Children cover a panel from its top-left corner: walk in only where it shows.
            QRect children;
            // Unites the rectangles of the direct children; grandchildren lie inside those and
            // would add nothing in the panel's coordinates.
            for (const QWidget *child : panel->findChildren<QWidget *>(Qt::FindDirectChildrenOnly))
                children |= child->geometry();
            if (children.isValid()) {
                // The number of pixels left uncovered at the top left. With the children starting
                // at 4 from the top and 6 from the left, only the first 4 expected colours are
                // compared. It must not exceed the length of the list.
                const qsizetype before = std::min<qsizetype>(children.top(), children.left());
                // The same for the bottom right: in a panel 100 high, children ending at row 95
                // leave 4 rows, 96 to 99.
                const qsizetype after =
                    std::min(panel->height() - 1 - children.bottom(), panel->width() - 1 - children.right());
                checkEdges(image, panel, inset + 1, fromTopLeft.first(before), {}, "TL");
                checkEdges(image, panel, inset + 1, {}, fromBottomRight.first(after), "BR");
            } else {
                checkEdges(image, panel, inset + 1, fromTopLeft, fromBottomRight);
                // A caption is checked only on a panel without children, where nothing can cover
                // it.
                if (!panel->shownCaption().isEmpty())
                    checkTextFits(image, panel, panel->captionArea(), panel->colour(), panel->shownCaption(),
                                  int(row.alignment | Qt::AlignVCenter) | Qt::TextSingleLine);
            }
            break;
        }
        case ControlKind::Bevel:
            // Lowered, with the window's colour inside; its top edge lies under the question frame.
            checkEdges(image, control, 200 - row.geometry.top(), {shadow, clMenu}, {highlight, clMenu}, "L");
            // The left and right walks take their height from the parent's coordinates, 200 and
            // 430, by subtracting the bevel's own top.
            checkEdges(image, control, 430 - row.geometry.top(), {shadow, clMenu}, {highlight, clMenu}, "R");
            checkEdges(image, control, 400, {shadow, clMenu}, {highlight, clMenu}, "B");
            break;
        case ControlKind::Gauge:
            checkEdges(image, control, control->width() / 2, {black, row.backColour}, {black, row.backColour}, "T");
            // The sides are walked a quarter of the way down, where the background must still be
            // empty when one answer of three has been counted, since this check also runs during a
            // run.
            checkEdges(image, control, control->height() / 4, {black, row.backColour}, {black, row.backColour}, "LR");
            break;
        case ControlKind::ProgressBar:
            // These walks keep to the right end of the bar, which is still unfilled when one
            // question of three has been shown.
            checkEdges(image, control, control->height() / 2, {shadow, face}, {highlight, face}, "R");
            checkEdges(image, control, control->width() - 3, {shadow, face}, {highlight, face}, "TB");
            break;
        case ControlKind::Memo: {
            auto *memo = static_cast<Memo *>(control);
            // A sunken edge of two lines: dark from the top and left, light from the bottom and
            // right, then the memo's own colour.
            const QList<QColor> inward{shadow, black, row.colour};
            const QList<QColor> outward{highlight, face, row.colour};
            // Four pixels from the far end is past both edge lines and away from text, which
            // starts at the top left.
            checkEdges(image, memo, memo->height() - 4, inward, outward, "LR");
            checkEdges(image, memo, memo->width() - 4, inward, outward, "TB");
            // No line with text is cut at the bottom.
            const auto *layout = memo->document()->documentLayout();
            // Empty lines may run past the bottom; only those with text must end within the
            // visible height.
            for (QTextBlock block = memo->document()->begin(); block.isValid(); block = block.next())
                if (!block.text().isEmpty())
                    QVERIFY2(layout->blockBoundingRect(block).bottom() <= memo->viewport()->height(),
                             qPrintable(block.text()));
            break;
        }
        case ControlKind::GroupBox: {
            auto *box = static_cast<GroupBox *>(control);
            const QColor fill = box->palette().color(QPalette::Window);
            const int top = box->frameTop();
            // The frame begins frameTop() pixels below the box's top, so that many pixels of plain
            // fill are expected first.
            QList<QColor> fromTop = repeated(fill, top);
            fromTop << shadow << highlight << fill;
            // Four pixels in, the walk passes left of the caption, which starts at 8. The frame is
            // a dark and a light line side by side.
            checkEdges(image, box, 4, fromTop, {highlight, shadow, fill}, "T");
            // From the right the same pair is met in reverse: the light line first, then the dark
            // one.
            checkEdges(image, box, box->height() - 4, {shadow, highlight, fill}, {highlight, shadow, fill}, "LR");
            // The caption is not clipped to its box: it may reach a little past it.
            const QRect captionBox(8, 0, box->fontMetrics().horizontalAdvance(stripMnemonics(text)) + 2,
                                   box->fontMetrics().height() + 2);
            // The ampersand of a mnemonic is not drawn, so it is removed before measuring.
            checkTextFits(image, box, captionBox, fill, stripMnemonics(text), Qt::AlignLeft | Qt::AlignTop);
            break;
        }
        case ControlKind::Label:
        case ControlKind::StaticText: {
            auto *label = static_cast<QLabel *>(control);
            // The size is left unchecked, unlike that of the other controls.
            QCOMPARE(control->pos(), row.geometry.topLeft());
            const QColor background = label->palette().color(QPalette::Window);
            checkEdges(image, label, 0, {background}, {background}, row.kind == ControlKind::Label ? "T" : "TL");
            checkTextFits(image, label, label->rect(), background, label->text(), int(label->alignment()));
            break;
        }
        case ControlKind::PushButton:
        case ControlKind::BitButton: {
            // The desktop draws the button; its caption must show whole inside the bevel.
            auto *button = static_cast<QPushButton *>(control);
            // Leaves out three pixels on each side for the bevel, whose lines would otherwise
            // count as ink.
            const QRect inside = button->rect().adjusted(3, 3, -3, -3);
            const QRect ink = pixels::inkBounds(image, onGrab(button, inside), face);
            const QSize caption =
                inkOfText(stripMnemonics(button->text()), button->font(), Qt::AlignCenter, inside.size()).size();
            // At least the caption's size, not exactly: a picture on a BitButton is ink as well
            // and makes the bounds larger.
            QVERIFY2(ink.width() >= caption.width() && ink.height() >= caption.height(),
                     qPrintable(button->objectName()));
            // The ink must stay one device pixel clear of the inner area's edge; ink that touches
            // it may continue beyond and be cut.
            QVERIFY2(onGrab(button, inside).adjusted(1, 1, -1, -1).contains(ink), qPrintable(button->objectName()));
            break;
        }
        }
    }
}

void HighDensityTest::mainWindowDuringARun()
{
    QTest::mouseClick(Form1->Button5, Qt::LeftButton);
    Form1->Memo1->setFocus(); // no focus frame on a button
    // The same table check again, now with a question shown and the answer buttons in use.
    checkWindow("Form1");
    const QImage image = grabAtDeviceResolution(Form1);
    saveScreenshot(image, QStringLiteral("main-window-scale-2.png"));

    // The question shows whole, in the memo's top-left corner.
    const QRect question =
        pixels::inkBounds(image, onGrab(Form1->Memo1, Form1->Memo1->rect().adjusted(2, 2, -2, -2)), clWindow);
    // Only the size is kept, and below only the width is compared, so the place where the text is
    // drawn does not matter.
    const QSize whole =
        inkOfText(Form1->Memo1->lines().first(), Form1->Memo1->font(), Qt::AlignLeft, QSize(700, 20)).size();
    QVERIFY(qAbs(question.width() - whole.width()) <= 1);
    // One block filled of three questions, in device pixels.
    const QRect bar = onGrab(Form1->ProgressBar1, Form1->ProgressBar1->rect());
    // One row of device pixels through the middle of the bar. The bounds run from the first navy
    // pixel to the last, so gaps between them count towards the width.
    const QRect blocks = pixels::boundsWhere(image, QRect(bar.left(), bar.center().y(), bar.width(), 1),
                                             [](QColor c) { return c == clNavy; });
    QCOMPARE(blocks.width(), Form1->ProgressBar1->filledWidth() * scale);
    checkPicture(image, Form1->BitBtn1, pictures::doorPicture());

    QTest::mouseClick(Form1->Button1, Qt::LeftButton);
    // The click moved the focus to the answer button, so it is taken back before the next grab.
    Form1->Memo1->setFocus();
    checkWindow("Form1"); // the verdict fits its panel
    const QImage answered = grabAtDeviceResolution(Form1);
    const QRect gauge = onGrab(Form1->Gauge1, Form1->Gauge1->rect());
    // Counts green in a column one device pixel wide, which gives the bar's height directly.
    const int green = pixels::count(answered, QRect(gauge.center().x(), gauge.top(), 1, gauge.height()), clGreen);
    // One right answer of three, in layout pixels, doubled for the grab.
    QCOMPARE(green, Gauge::barHeight(231, 0, 3, 1) * scale);
}

void HighDensityTest::resultsWindow()
{
    // Three questions, each answered with the first button, which is the right one in this folder.
    for (int k = 0; k < 3; ++k) {
        QTest::mouseClick(Form1->Button5, Qt::LeftButton);
        QTest::mouseClick(Form1->Button1, Qt::LeftButton);
    }
    // Waits for the window and its mark together, since the mark can arrive after the window
    // shows.
    QVERIFY(QTest::qWaitFor([] { return Form3->isVisible() && !Form3->Panel1->caption().isEmpty(); }));
    // As in the main window, this keeps the focus frame off the button.
    Form3->Memo2->setFocus();
    checkWindow("Form3"); // the mark "11" fits its panel
    const QImage image = grabAtDeviceResolution(Form3);
    saveScreenshot(image, QStringLiteral("results-window-scale-2.png"));
    checkPicture(image, Form3->findChild<BitButton *>("BitBtn1"), pictures::smileyPicture());
}

void HighDensityTest::programIconIsSharpAtEveryDensity()
{
    // Not the 32-pixel icon blown up: the icon painted at 64 pixels.
    QImage shown = Form1->windowIcon().pixmap(QSize(32, 32), scale).toImage().convertToFormat(QImage::Format_RGB32);
    // Asking for 32 layout pixels at scale 2 gives 64 device pixels; with the ratio at 1 the image
    // compares as a plain 64x64 picture.
    shown.setDevicePixelRatio(1);
    QCOMPARE(shown.size(), QSize(64, 64));
    QCOMPARE(shown, testsupport::painted::programIcon(64).convertToFormat(QImage::Format_RGB32));
}

QTEST_MAIN(HighDensityTest)
#include "high_density_test.moc"
