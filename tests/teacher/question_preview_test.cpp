// SPDX-License-Identifier: GPL-3.0-or-later
#include "teacher/pupilprogram.h"
#include "teacher/questionpreview.h"

#include "checker/draft.h"
#include "checker/draftfiles.h"

#include "tests/support/program_driver.h"
#include "tests/support/qt_path.h"
#include "tests/support/scratch_folder.h"

#include "ui/Unit1.h"
#include "ui/desktop.h"
#include "ui/widgets/bitbutton.h"
#include "ui/widgets/panel.h"

#include "quiz/error.h"

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QImage>
#include <QPainter>
#include <QPushButton>
#include <QStyleFactory>
#include <QVBoxLayout>
#include <QtTest>

#include <filesystem>
#include <map>

using Choices = std::array<std::string, quiz::ChoicesPerQuestion>;

namespace {

// Every control the preview shows that lies apart from the others; Panel2 holds the question box.
const QStringList Compared{"Panel1",  "Label2",      "Panel7",      "Label3",      "Panel8",      "Panel2",
                           "Label1",  "StaticText1", "StaticText2", "StaticText3", "StaticText4", "Label4",
                           "Button1", "Button2",     "Button3",     "Button4",     "Button6"};

using Pictures = std::map<QString, QImage>;
// The key of the whole area's picture. It sits in the same map as the control names, so one loop
// can compare everything.
const QString Ground = QStringLiteral("the ground");

// What window shows of each compared control below area, one picture a control, and of the
// whole area (Ground).
Pictures picturesOf(QWidget *window, const QWidget *area)
{
    // One grab serves all the pictures, so they show the same moment. RGB32 gives both sides one
    // format, without which QImage counts them as different.
    const QImage whole = window->grab().toImage().convertToFormat(QImage::Format_RGB32);
    Pictures pictures;
    for (const QString &name : Compared) {
        const auto *control = area->findChild<QWidget *>(name);
        if (!control)
            qFatal("no control %s", qPrintable(name));
        // mapTo goes through the parents in between. geometry() would not do here, as it is
        // relative to the direct parent, which may be a panel.
        pictures[name] = whole.copy(QRect(control->mapTo(window, QPoint(0, 0)), control->size()));
    }
    pictures[Ground] = whole.copy(QRect(area->mapTo(window, QPoint(0, 0)), area->size()));
    return pictures;
}

// Paints over, in picture, the places of the pupil's controls that the preview leaves out.
void blotLeftOut(QImage &picture, const std::map<QString, QRect> &pupilControls, const QWidget *previewArea)
{
    // The places are in the area's own coordinates, so picture has to be the area's picture, not
    // the window's. Painting the same colour on both sides makes these places equal.
    QPainter painter(&picture);
    for (const auto &[name, place] : pupilControls) {
        if (!previewArea->findChild<QWidget *>(name))
            painter.fillRect(place, Qt::magenta);
    }
}

// A teacher's desktop unlike the pupils' program: another style, colours and font, for as
// long as it lives.
class TeacherDesktop {
public:
    TeacherDesktop()
    {
        // The application takes ownership of the style and deletes the one before it, so no
        // pointer to the old style is kept for later.
        QApplication::setStyle(QStyleFactory::create(QStringLiteral("Fusion")));
        QPalette palette(QColor(40, 40, 60), QColor(90, 30, 30));
        palette.setColor(QPalette::Base, QColor(20, 60, 20));
        palette.setColor(QPalette::Text, QColor(250, 200, 0));
        QApplication::setPalette(palette);
        QFont font(QStringLiteral("serif"));
        font.setPixelSize(17);
        QApplication::setFont(font);
    }
    // Style and palette are made anew from the program's own functions; the font alone was kept
    // from before.
    ~TeacherDesktop()
    {
        QApplication::setStyle(ui::createProgramStyle());
        QApplication::setPalette(ui::programPalette());
        QApplication::setFont(m_font);
    }
    TeacherDesktop(const TeacherDesktop &) = delete;
    TeacherDesktop &operator=(const TeacherDesktop &) = delete;

private:
    // Initialised before the constructor's body runs, so it holds the font that was set before the
    // body changes it.
    QFont m_font = QApplication::font();
};

// The way back from qtPath. UTF-16 on both sides keeps Ukrainian names whole on Windows, where a
// plain string would be read in the ANSI code page.
std::filesystem::path diskPath(const QString &path)
{
    return std::filesystem::path(path.toStdU16String());
}

} // namespace

// Checks the preview by comparing its pixels with those of the pupils' form showing the same
// question, and checks the start of the pupils' program with a small script in its place.
class QuestionPreviewTest : public QObject {
    Q_OBJECT

private slots:
    void initTestCase() { ProgramDriver::prepareTestDesktop(); }
    void looksAsThePupilSeesIt_data();
    void looksAsThePupilSeesIt();
    void startsThePupilProgram_data();
    void startsThePupilProgram();
};

void QuestionPreviewTest::looksAsThePupilSeesIt_data()
{
    QTest::addColumn<QString>("title");
    QTest::addColumn<QString>("text");
    QTest::addColumn<QStringList>("choices");

    // Every row needs a text for each choice of a question, because the test reads the list by the
    // choice's index and at() does not allow an index past the end.
    const QStringList plain{"Київ", "Львів", "Одеса", "Харків", "Дніпро"};
    QTest::newRow("plain") << "Географія України"
                           << "Яке місто є столицею України?" << plain;
    // Qt reads an ampersand in a label or button as the mark of a shortcut letter. Here it stands
    // first, last, doubled and between spaces, so one that is swallowed or underlined changes the
    // picture.
    QTest::newRow("ampersand") << "Фізика & хімія"
                               << "Що таке H & O?" << QStringList{"A & B", "&Так", "Ні&", "&&", "Рік & день"};
    QTest::newRow("long question") << "Історія"
                                   << QStringLiteral("Довге питання, що не вміщається в рамку запитання. ").repeated(40)
                                   << plain;
    QTest::newRow("long choice") << "Історія"
                                 << "Яке?"
                                 << QStringList{QStringLiteral("Дуже довга відповідь ").repeated(20), "Б", "В", "Г",
                                                "Ґ"};
}

void QuestionPreviewTest::looksAsThePupilSeesIt()
{
    QFETCH(QString, title);
    QFETCH(QString, text);
    QFETCH(QStringList, choices);

    // The question second of three, as the editor would save it.
    checker::DraftQuestion shown;
    // toStdString gives UTF-8, the same encoding as the literals of the other questions.
    shown.text = text.toStdString();
    for (std::size_t i = 0; i < shown.choices.size(); ++i)
        shown.choices[i] = choices.at(static_cast<qsizetype>(i)).toStdString();
    const checker::DraftQuestion other{.text = "Інше питання", .choices = {"1", "2", "3", "4", "5"}, .key = 1};
    const checker::Draft draft{.title = title.toStdString(), .secondLine = "клас", .questions = {other, shown, other}};

    Pictures pupil;
    std::map<QString, QRect> pupilControls; // by name, in the control area
    {
        // The driver lives in this block only, so it is gone before the teacher's style is set.
        // What outlives it, the pictures and rectangles, are copies and not pointers to its
        // widgets.
        ProgramDriver driver;
        for (const checker::FolderFile &file : checker::draftFiles(draft, "test.tst"))
            testsupport::writeFile(diskPath(driver.path(QString::fromStdString(file.name))), file.bytes);
        driver.start(driver.path(QStringLiteral("test.tst")));
        QVERIFY(driver.boxes.empty());
        // A fixed result in place of Pick makes the run repeatable. The three clicks then bring
        // the form to the number 2, which is checked before any picture is taken.
        ui::Form1->Pick = [](std::int32_t) { return 0; };
        ui::Form1->Button5Click();
        ui::Form1->Button1Click();
        ui::Form1->Button5Click();
        QCOMPARE(ui::Form1->Panel7->caption(), QStringLiteral("2"));
        ui::Form1->BitBtn1->setFocus(); // no caret or focus frame in what is compared
        const auto *area = ui::Form1->findChild<QWidget *>(QStringLiteral("ControlArea"));
        pupil = picturesOf(ui::Form1, area);
        // For a direct child, geometry() is already in the area's coordinates, which is what
        // blotLeftOut paints in. Deeper children would give places relative to their own parents.
        for (const auto *control : area->findChildren<QWidget *>(Qt::FindDirectChildrenOnly))
            pupilControls[control->objectName()] = control->geometry();
    }

    // Set only after the pupil's pictures are taken, so that they keep the program's look. Being
    // declared before the window, it is also destroyed after it.
    const TeacherDesktop teacherDesktop;
    QWidget window;
    auto *preview = new QuestionPreview(&window);
    (new QVBoxLayout(&window))->addWidget(preview);
    window.show();
    QVERIFY(QTest::qWaitForWindowExposed(&window));
    // Number 2 of 3 matches the state in which the pupil's form was pictured.
    preview->showQuestion(draft.title, shown.text, shown.choices, 2, 3);
    QCOMPARE(preview->accessibleName(), QStringLiteral("Попередній перегляд"));
    preview->findChild<QPushButton *>(QStringLiteral("TakeTest"))->setFocus(); // as in the pupil's
    Pictures previewed = picturesOf(&window, preview->controlArea());
    // Where the controls stand and what lies between them, as far as the preview reaches.
    pupil[Ground] = pupil[Ground].copy(QRect(QPoint(0, 0), previewed[Ground].size()));
    // Both pictures get the same blots, each judged by what the preview lacks, so a control left
    // out on purpose does not count as a difference.
    blotLeftOut(pupil[Ground], pupilControls, preview->controlArea());
    blotLeftOut(previewed[Ground], pupilControls, preview->controlArea());

    // The first difference ends the row. Both pictures are saved before that, named after the row
    // and the control, so they can be looked at side by side.
    for (const QString &name : Compared + QStringList{Ground}) {
        if (previewed.at(name) != pupil.at(name)) {
            const QString stem =
                QDir::temp().filePath(QStringLiteral("preview-%1-%2").arg(QTest::currentDataTag(), name));
            pupil.at(name).save(stem + QStringLiteral("-pupil.png"));
            previewed.at(name).save(stem + QStringLiteral("-preview.png"));
            QFAIL(qPrintable(QStringLiteral("%1 differs from the pupil's: %2-*.png").arg(name, stem)));
        }
    }
}

void QuestionPreviewTest::startsThePupilProgram_data()
{
    QTest::addColumn<bool>("withProgram");
    QTest::addColumn<bool>("withTitleFile");
    // A part of the expected message, not the whole of it; the test looks for it inside the
    // error's text.
    QTest::addColumn<QString>("refusal"); // empty: started

    QTest::newRow("no program beside") << false << true << "Програми для учнів KVARTOL немає в теці";
    QTest::newRow("no title file") << true << false << "немає файлу назви тесту (.tst)";
    QTest::newRow("started in the test folder") << true << true << "";
}

void QuestionPreviewTest::startsThePupilProgram()
{
    QFETCH(bool, withProgram);
    QFETCH(bool, withTitleFile);
    QFETCH(QString, refusal);
#ifdef Q_OS_WIN
    // The refused rows still run on Windows, since the program is not executed in them.
    if (refusal.isEmpty())
        QSKIP("the stand-in program is a shell script");
    const std::string programName = "programs/KVARTOL.exe";
#else
    const std::string programName = "programs/KVARTOL";
#endif

    const testsupport::ScratchFolder scratch;
    testsupport::TestFiles files;
    // An unset title is not written, yet writeTest still returns the path it would have had, so
    // the folder can be taken from it below.
    if (!withTitleFile)
        files.title.reset();
    const QString testFolder = testsupport::qtPath(scratch.writeTest(files).parent_path());
    const QString programs = testsupport::qtPath(scratch.path() / "programs");
    // Made in every row, so that in the first one the folder exists and just the program in it is
    // lacking.
    QDir().mkpath(programs);
    const QString startedIn = programs + QStringLiteral("/started-in");
    if (withProgram) {
        // Says where it was started, then ends.
        const QString program = testsupport::qtPath(scratch.write(
            programName, "#!/bin/sh\npwd -P > \"$0.tmp\" && mv \"$0.tmp\" \"$(dirname \"$0\")/started-in\"\n"));
        // A file written through a stream has no execute permission, and the script could not be
        // started without it.
        QFile::setPermissions(program, QFile::permissions(program) | QFile::ExeOwner);
    }

    try {
        startPupilProgram(testFolder, programs);
        // Reached when no exception came, which is right only for a row without a refusal. The
        // handler checks the opposite and then leaves, as nothing was started.
        QVERIFY2(refusal.isEmpty(), "started");
    } catch (const quiz::Error &e) {
        QVERIFY2(!refusal.isEmpty(), e.what());
        QVERIFY2(QString::fromUtf8(e.what()).contains(refusal), e.what());
        return;
    }
    // The script writes its answer under another name and renames it, so the file is complete as
    // soon as it exists.
    QVERIFY(QTest::qWaitFor([&] { return QFile::exists(startedIn); }, 10000));
    QFile told(startedIn);
    QVERIFY(told.open(QIODevice::ReadOnly));
    // pwd -P prints the folder with links resolved, so the expected path has to be canonical too,
    // for instance where the temporary directory is itself a link.
    QCOMPARE(QString::fromLocal8Bit(told.readAll()).trimmed(), QDir(testFolder).canonicalPath());
}

QTEST_MAIN(QuestionPreviewTest)
#include "question_preview_test.moc"
