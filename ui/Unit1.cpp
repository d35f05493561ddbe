#include "Unit1.h"

#include "Unit2.h"
#include "Unit3.h"
#include "errorbox.h"
#include "layout.h"
#include "programend.h"
#include "testtext.h"
#include "windowfocus.h"
#include "windowplacement.h"
#include "x11frame.h"
#include "widgets/bevel.h"
#include "widgets/bitbutton.h"
#include "widgets/colours.h"
#include "widgets/enterkey.h"
#include "widgets/gauge.h"
#include "widgets/label.h"
#include "widgets/memo.h"
#include "widgets/menubar.h"
#include "widgets/panel.h"
#include "widgets/pictures.h"
#include "widgets/progressbar.h"
#include "widgets/statictext.h"

#include "quiz/error.h"
#include "quiz/judge.h"
#include "quiz/loader.h"

#include <QApplication>
#include <QCloseEvent>
#include <QDir>
#include <QFileDialog>
#include <QFileInfo>
#include <QLayout>
#include <QMenuBar>
#include <QPushButton>

TForm1 *Form1 = nullptr;

namespace {

using namespace colours;

constexpr FontSpec sans(int px, bool bold = true, bool italic = false)
{
    return {Face::MsSansSerif, px, bold, italic};
}
constexpr FontSpec numeral{Face::ArialBlack, 19, true, false};
constexpr PanelLook raisedFrame{BevelKind::Raised, BevelKind::Lowered, 1, 0, false};

// The main window's controls, in order of creation: that is also their stacking and tab order.
const ControlRow controlTable[] = {
    {.name = "Bevel1", .kind = Kind::Bevel, .geometry = {0, 144, 769, 305}, .accessibleName = "Область відповідей"},
    {.name = "Label1", .kind = Kind::Label, .geometry = {8, 152, 753, 25}, .text = "Відповіді на питання",
     .font = sans(16), .fontColour = clLime, .colour = clNavy, .alignment = Qt::AlignHCenter},
    {.name = "Label2", .kind = Kind::Label, .geometry = {0, 48, 145, 24}, .text = "Запитання №",
     .font = sans(19, true, true), .fontColour = clYellow, .alignment = Qt::AlignHCenter, .autoSize = true},
    {.name = "Label3", .kind = Kind::Label, .geometry = {544, 48, 164, 24}, .text = "Всього питань:",
     .font = sans(19, true, true), .fontColour = clBlue, .autoSize = true},
    {.name = "Label4", .kind = Kind::Label, .geometry = {8, 376, 14, 27}, .text = "5", .font = numeral,
     .fontColour = clAqua, .autoSize = true, .accessibleName = "Номер відповіді 5"},
    {.name = "Gauge1", .kind = Kind::Gauge, .geometry = {736, 184, 17, 233}, .colour = clGreen,
     .backColour = clInactiveCaptionText, .accessibleName = "Правильні відповіді"},
    {.name = "Gauge2", .kind = Kind::Gauge, .geometry = {752, 184, 17, 233}, .colour = clRed,
     .backColour = clInactiveCaptionText, .accessibleName = "Неправильні відповіді"},
    {.name = "Panel1", .kind = Kind::Panel, .geometry = {0, 0, 769, 33}, .text = "", .font = sans(19),
     .fontColour = clLime, .colour = clInactiveCaption, .alignment = Qt::AlignLeft,
     .panel = {BevelKind::Raised, BevelKind::Lowered, 1, 2, false}, .accessibleName = "Назва тесту"},
    {.name = "Panel2", .kind = Kind::Panel, .geometry = {0, 80, 769, 65}, .text = "Panel2",
     .font = sans(13, false), .fontColour = clWindowText, .colour = clBtnFace, .alignment = Qt::AlignHCenter,
     .panel = {BevelKind::Lowered, BevelKind::None, 1, 5, true}, .accessibleName = "Рамка запитання"},
    {.name = "Memo1", .kind = Kind::Memo, .parent = "Panel2", .geometry = {0, 0, 761, 57}, .text = "",
     .font = sans(13), .fontColour = clWindowText, .colour = clWindow, .accessibleName = "Запитання"},
    {.name = "Panel7", .kind = Kind::Panel, .geometry = {144, 40, 57, 33}, .text = "", .font = sans(24),
     .fontColour = clWhite, .colour = clTeal, .alignment = Qt::AlignHCenter, .panel = raisedFrame,
     .accessibleName = "Номер запитання"},
    {.name = "StaticText1", .kind = Kind::StaticText, .geometry = {8, 184, 18, 31}, .text = "1", .font = numeral,
     .fontColour = clAqua, .accessibleName = "Номер відповіді 1"},
    {.name = "StaticText2", .kind = Kind::StaticText, .geometry = {8, 232, 18, 31}, .text = "2", .font = numeral,
     .fontColour = clAqua, .accessibleName = "Номер відповіді 2"},
    {.name = "StaticText3", .kind = Kind::StaticText, .geometry = {8, 280, 18, 31}, .text = "3", .font = numeral,
     .fontColour = clAqua, .accessibleName = "Номер відповіді 3"},
    {.name = "StaticText4", .kind = Kind::StaticText, .geometry = {8, 328, 18, 31}, .text = "4", .font = numeral,
     .fontColour = clAqua, .accessibleName = "Номер відповіді 4"},
    {.name = "BitBtn1", .kind = Kind::BitButton, .geometry = {656, 456, 113, 41}, .text = "Вихід",
     .font = sans(16), .fontColour = clBlue, .accessibleDescription = "Закрити програму"},
    {.name = "Button5", .kind = Kind::PushButton, .geometry = {0, 456, 641, 41}, .cursor = Qt::PointingHandCursor,
     .text = "<<< ПОЧАТИ ТЕСТУВАННЯ >>>", .font = sans(19), .fontColour = clBlack,
     .accessibleDescription = "Почати тестування або перейти до наступного запитання"},
    {.name = "Panel8", .kind = Kind::Panel, .geometry = {712, 40, 57, 33}, .text = "", .font = sans(24),
     .fontColour = clLime, .colour = clTeal, .alignment = Qt::AlignHCenter, .panel = raisedFrame,
     .accessibleName = "Всього питань"},
    {.name = "Button1", .kind = Kind::PushButton, .geometry = {32, 184, 697, 41}, .enabled = false,
     .cursor = Qt::PointingHandCursor, .text = "Перша відповідь", .font = sans(13), .fontColour = clWindowText,
     .accessibleDescription = "Варіант відповіді 1"},
    {.name = "Button2", .kind = Kind::PushButton, .geometry = {32, 232, 697, 41}, .enabled = false,
     .cursor = Qt::PointingHandCursor, .text = "Друга відповідь", .font = sans(13), .fontColour = clWindowText,
     .accessibleDescription = "Варіант відповіді 2"},
    {.name = "Button3", .kind = Kind::PushButton, .geometry = {32, 280, 697, 41}, .enabled = false,
     .cursor = Qt::PointingHandCursor, .text = "Третя відповідь", .font = sans(13), .fontColour = clWindowText,
     .accessibleDescription = "Варіант відповіді 3"},
    {.name = "Button4", .kind = Kind::PushButton, .geometry = {32, 328, 697, 41}, .enabled = false,
     .cursor = Qt::PointingHandCursor, .text = "Четверта відповідь", .font = sans(13), .fontColour = clWindowText,
     .accessibleDescription = "Варіант відповіді 4"},
    {.name = "Button6", .kind = Kind::PushButton, .geometry = {32, 376, 697, 41}, .enabled = false,
     .cursor = Qt::PointingHandCursor, .text = "П'ята відповідь", .font = sans(13), .fontColour = clWindowText,
     .accessibleDescription = "Варіант відповіді 5"},
    {.name = "Panel3", .kind = Kind::Panel, .geometry = {240, 40, 273, 33}, .text = "",
     .font = {Face::TimesNewRoman, 16, true, false}, .fontColour = clYellow, .colour = clBtnFace,
     .alignment = Qt::AlignHCenter, .panel = {BevelKind::Lowered, BevelKind::Raised, 2, 0, false},
     .accessibleName = "Оцінка відповіді"},
    {.name = "ProgressBar1", .kind = Kind::ProgressBar, .geometry = {8, 424, 753, 17},
     .accessibleName = "Хід тестування"},
};

// The verdicts belong to the pressed button, not to the right answer.
struct Verdicts {
    const char *right;
    const char *wrong;
};
constexpr Verdicts verdicts[quiz::ChoicesPerQuestion] = {
    {"ВГАДАВ!", "НЕ ВГАДАВ!"},    {"ПРАВИЛЬНО!", "НЕПРАВИЛЬНО!"}, {"МОЛОДЕЦЬ!", "НЕ ВИВЧИВ!"},
    {"ВІРНО!", "НЕУДАЧА!"},       {"ТОЧНО! ТОЧНО!", "НІ, НЕПРАВИЛЬНО!"},
};

// A path as the core opens it: the system's bytes on Unix, UTF-8 on Windows (where
// QFile::encodeName gives the ANSI code page).
std::string corePath(const QString &path)
{
#ifdef Q_OS_WIN
    return path.toUtf8().toStdString();
#else
    return QFile::encodeName(path).toStdString();
#endif
}

// Makes the title file's folder the current one and says how to open the title file there.
// Qt holds file names as UTF-8 text, so a folder named in other bytes (a test unpacked from a
// Windows archive) has no exact name in the dialog. The program started in such a folder still
// opens a title file typed there: by its bare name, from where it is.
std::string enterFolderOf(const QFileInfo &titleFile)
{
    const QString folder = titleFile.absolutePath();
    if (folder == QDir::currentPath() && !QFileInfo::exists(folder))
        return corePath(titleFile.fileName());
    QDir::setCurrent(folder);
    return corePath(titleFile.absoluteFilePath());
}

constexpr QSize controlArea{769, 497};
constexpr int band = 10;

} // namespace

std::span<const ControlRow> TForm1::controlRows()
{
    return controlTable;
}

TForm1::TForm1(QWidget *parent)
    : QMainWindow(parent, Qt::Window | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowSystemMenuHint
                              | Qt::WindowMinimizeButtonHint | Qt::WindowCloseButtonHint)
{
    setObjectName(QStringLiteral("Form1"));
    setWindowTitle(QStringLiteral("KVARTOL"));
    setWindowIcon(pictures::programIconSet());
    setWindowModality(Qt::NonModal);
    setLayoutDirection(Qt::LeftToRight);
    setWindowLook(this, clMenu, sans(11, false));

    auto *client = new QWidget(this);
    client->setFixedSize(controlArea.grownBy({band, band, band, band}));
    setCentralWidget(client);
    auto *area = new QWidget(client);
    area->setObjectName(QStringLiteral("ControlArea"));
    area->setGeometry(QRect({band, band}, controlArea));

    const auto controls = buildControls(area, controlTable);
    Bevel1 = control<Bevel>(controls, "Bevel1");
    Label1 = control<Label>(controls, "Label1");
    Label2 = control<Label>(controls, "Label2");
    Label3 = control<Label>(controls, "Label3");
    Label4 = control<Label>(controls, "Label4");
    Gauge1 = control<Gauge>(controls, "Gauge1");
    Gauge2 = control<Gauge>(controls, "Gauge2");
    Panel1 = control<Panel>(controls, "Panel1");
    Panel2 = control<Panel>(controls, "Panel2");
    Memo1 = control<Memo>(controls, "Memo1");
    Panel7 = control<Panel>(controls, "Panel7");
    StaticText1 = control<StaticText>(controls, "StaticText1");
    StaticText2 = control<StaticText>(controls, "StaticText2");
    StaticText3 = control<StaticText>(controls, "StaticText3");
    StaticText4 = control<StaticText>(controls, "StaticText4");
    BitBtn1 = control<BitButton>(controls, "BitBtn1");
    Button5 = control<QPushButton>(controls, "Button5");
    Panel8 = control<Panel>(controls, "Panel8");
    Button1 = control<QPushButton>(controls, "Button1");
    Button2 = control<QPushButton>(controls, "Button2");
    Button3 = control<QPushButton>(controls, "Button3");
    Button4 = control<QPushButton>(controls, "Button4");
    Button6 = control<QPushButton>(controls, "Button6");
    Panel3 = control<Panel>(controls, "Panel3");
    ProgressBar1 = control<ProgressBar>(controls, "ProgressBar1");

    BitBtn1->setGlyph(pictures::doorPicture(), pictures::greyedDoorPicture());
    BitBtn1->setCloseKind();
    connect(Button5, &QPushButton::clicked, this, guarded([this] { Button5Click(); }));
    connect(Button1, &QPushButton::clicked, this, guarded([this] { Button1Click(); }));
    connect(Button2, &QPushButton::clicked, this, guarded([this] { Button2Click(); }));
    connect(Button3, &QPushButton::clicked, this, guarded([this] { Button3Click(); }));
    connect(Button4, &QPushButton::clicked, this, guarded([this] { Button4Click(); }));
    connect(Button6, &QPushButton::clicked, this, guarded([this] { Button6Click(); }));

    pressFocusedButtonOnEnter(this);
    keepFrameButtons(this, FrameButtons::MinimiseAndClose);
    createMenu();
    createOpenDialog();
    Memo1->setFocus();
    layout()->setSizeConstraint(QLayout::SetFixedSize);
    layout()->activate(); // the size is known before the window is first placed
}

void TForm1::createMenu()
{
    MainMenu1 = new MenuBar(this);
    setMenuBar(MainMenu1);
    MainMenu1->setObjectName(QStringLiteral("MainMenu1"));
    N1 = MainMenu1->addMenu(QStringLiteral("Файл"));
    N1->setObjectName(QStringLiteral("N1"));
    N3 = N1->addAction(QStringLiteral("Вихід із програми"));
    N3->setObjectName(QStringLiteral("N3"));
    N4 = MainMenu1->addMenu(QStringLiteral("Про програму"));
    N4->setObjectName(QStringLiteral("N4"));
    N5 = N4->addAction(QStringLiteral("Автор"));
    N5->setObjectName(QStringLiteral("N5"));
    connect(N3, &QAction::triggered, this, guarded([this] { N3Click(); }));
    connect(N5, &QAction::triggered, this, guarded([this] { N5Click(); }));
}

void TForm1::createOpenDialog()
{
    OpenDialog1 = new QFileDialog(this);
    OpenDialog1->setObjectName(QStringLiteral("OpenDialog1"));
    OpenDialog1->setWindowTitle(QStringLiteral("Завантаження питань тесту"));
#ifndef Q_OS_WIN
    // Qt's own dialog on X11 and Wayland: the same look on every desktop, and tests can drive
    // it. Windows users get the system's dialog they know.
    OpenDialog1->setOption(QFileDialog::DontUseNativeDialog);
#endif
    OpenDialog1->setAcceptMode(QFileDialog::AcceptOpen);
    OpenDialog1->setFileMode(QFileDialog::AnyFile); // a typed name that does not exist fails at the open
    OpenDialog1->setNameFilter(QStringLiteral("Файли тестування (*.tst)"));
    OpenDialog1->setDefaultSuffix(QStringLiteral("tst"));
    OpenDialog1->setSizeGripEnabled(true);
    OpenDialog1->setDirectory(QDir::currentPath());
}

void TForm1::FormCreate()
{
    OpenDialog1->setWindowTitle(QStringLiteral("Завантаження теми тесту"));
    const bool chosen = OpenDialog1->exec() == QDialog::Accepted;
    const QStringList files = OpenDialog1->selectedFiles();
    if (!chosen || files.isEmpty() || files.first().isEmpty())
        throw quiz::Error("Файл теми тесту не вибрано: тест не завантажено");

    // The data files lie beside the title file and are read by their bare names.
    const QFileInfo titleFile(files.first());
    const std::string titlePath = enterFolderOf(titleFile);

    quiz::LoadReport report;
    // What was read before a failure is shown all the same. Not from a scope guard: showing it
    // allocates, and nothing may throw while an exception unwinds.
    try {
        quiz::loadTest(titlePath, Bank, Run, report);
    } catch (...) {
        showWhatWasRead(report);
        throw;
    }
    showWhatWasRead(report);
}

void TForm1::showWhatWasRead(const quiz::LoadReport &report)
{
    if (report.titleHadLines) {
        Panel1->setCaption(fromTestText(report.title));
        Panel8->setCaption(fromTestText(report.secondCaption));
    }
    if (report.questionsCounted) {
        ProgressBar1->setMaximum(report.questionCount);
        Gauge1->setMaxValue(report.questionCount);
        Gauge2->setMaxValue(report.questionCount);
        Panel8->setCaption(QString::number(report.questionCount));
    }
}

std::array<QPushButton *, quiz::ChoicesPerQuestion> TForm1::answerButtons() const
{
    return {Button1, Button2, Button3, Button4, Button6};
}

void TForm1::Button5Click()
{
    // Without a question left the draw could never end: refuse the press and change nothing.
    if (!quiz::hasUnaskedQuestion(Bank))
        throw quiz::Error("У тесті немає питань, тестування неможливе");

    Memo1->clearLines();
    ProgressBar1->step();
    for (QPushButton *button : answerButtons())
        button->setEnabled(true);
    for (QPushButton *button : answerButtons())
        button->setText(QString());
    Panel3->setColour(clBtnFace);
    Panel3->setCaption(QString());
    Button5->setText(QStringLiteral("<<< Наступне питання >>>"));
    Button5->setEnabled(false);

    const quiz::DrawnQuestion drawn = quiz::drawQuestion(Bank, Run, Pick).value();
    Panel7->setCaption(QString::number(drawn.ordinal));
    if (drawn.last) {
        Button5->setEnabled(false);
        BitBtn1->setEnabled(false);
        if (Form3)
            Form3->setEnabled(true);
    }
    Memo1->appendLine(fromTestText(drawn.text));
    const auto buttons = answerButtons();
    for (std::size_t i = 0; i < buttons.size(); ++i)
        buttons[i]->setText(fromTestText(drawn.choices[i]));
}

void TForm1::answer(int answerNumber)
{
    const auto buttons = answerButtons();
    QPushButton *pressed = buttons[static_cast<std::size_t>(answerNumber - 1)];
    for (QPushButton *button : buttons) {
        if (button != pressed)
            button->setEnabled(false);
    }
    pressed->setEnabled(false);

    const quiz::Judgement judgement = quiz::judgeAnswer(Bank, Run, answerNumber);
    const Verdicts &verdict = verdicts[answerNumber - 1];
    Panel3->setColour(judgement.right ? clGreen : clRed);
    Panel3->setCaption(QString::fromUtf8(judgement.right ? verdict.right : verdict.wrong));
    Gauge1->setProgress(Run.CorrectCount);
    Gauge2->setProgress(Run.WrongCount);

    if (judgement.last) {
        Button5->setEnabled(false);
        if (Form3)
            WindowFocus::instance().showWindow(Form3);
        setEnabled(false);
    } else {
        Button5->setEnabled(true);
    }
}

void TForm1::N3Click()
{
    close();
}

void TForm1::closeByProgram()
{
    m_closeRequestedByProgram = true;
    close();
    m_closeRequestedByProgram = false;
}

void TForm1::N5Click()
{
    if (!Form2 || Form2->isVisible())
        return;
    bringToMonitorOf(Form2, this);
    WindowFocus::instance().showWindow(Form2);
}

void TForm1::closeEvent(QCloseEvent *event)
{
    // Once the test is over, the mark stays in front of the teacher: while the results window
    // is on screen, a close request from the desktop is refused (on X11 the close box and the
    // task bar send the same one). Once that window was closed some other way than by its
    // button, the main window closes again, or nothing could end the program. Log-off and the
    // program's own requests always end it.
    const bool resultsShown = Form3 && Form3->isVisible();
    if (!isEnabled() && resultsShown && !m_closeRequestedByProgram && !qApp->isSavingSession()) {
        event->ignore();
        return;
    }
    event->accept();
    endProgram();
}
