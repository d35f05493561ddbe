// SPDX-License-Identifier: GPL-3.0-or-later
#include "ui/Unit1.h"

#include "ui/controltable.h"
#include "ui/cp1251text.h"
#include "ui/errorbox.h"
#include "ui/programend.h"
#include "ui/registrystandin.h"
#include "ui/systemopendialog.h"
#include "ui/widgets/bitbutton.h"
#include "ui/widgets/colours.h"
#include "ui/widgets/enterkey.h"
#include "ui/widgets/gauge.h"
#include "ui/widgets/memo.h"
#include "ui/widgets/menubar.h"
#include "ui/widgets/panel.h"
#include "ui/widgets/pictures.h"
#include "ui/widgets/progressbar.h"
#include "ui/windowstates.h"
#include "ui/x11frame.h"

#include "quiz/error.h"
#include "quiz/judge.h"
#include "quiz/loader.h"

#include <QAction>
#include <QApplication>
#include <QCloseEvent>
#include <QDir>
#include <QFileDialog>
#include <QFileInfo>
#include <QLayout>
#include <QMenu>
#include <QMenuBar>
#include <QPushButton>

namespace ui {

TForm1 *Form1 = nullptr;

namespace {

using namespace widgets::colours;

constexpr widgets::FontSpec sans(int px, bool bold = true, bool italic = false)
{
    return {widgets::Face::MsSansSerif, px, bold, italic};
}
constexpr widgets::FontSpec numeral{widgets::Face::ArialBlack, 19, true, false};
constexpr PanelLook raisedFrame{widgets::BevelKind::Raised, widgets::BevelKind::Lowered, 1, 0, false};

// The main window's controls, in order of creation: that is also their stacking and tab order.
// clang-format off
const ControlRow controlTable[] = {
    {.name = "Bevel1", .kind = ControlKind::Bevel, .geometry = {0, 144, 769, 305}, .accessibleName = "Область відповідей"},
    {.name = "Label1", .kind = ControlKind::Label, .geometry = {8, 152, 753, 25}, .text = "Відповіді на питання",
     .font = sans(16), .fontColour = clLime, .colour = clNavy, .alignment = Qt::AlignHCenter},
    {.name = "Label2", .kind = ControlKind::Label, .geometry = {0, 48, 145, 24}, .text = "Запитання №",
     .font = sans(19, true, true), .fontColour = clYellow, .alignment = Qt::AlignHCenter, .autoSize = true},
    {.name = "Label3", .kind = ControlKind::Label, .geometry = {544, 48, 164, 24}, .text = "Всього питань:",
     .font = sans(19, true, true), .fontColour = clBlue, .autoSize = true},
    {.name = "Label4", .kind = ControlKind::Label, .geometry = {8, 376, 14, 27}, .text = "5", .font = numeral,
     .fontColour = clAqua, .autoSize = true, .accessibleName = "Номер відповіді 5"},
    {.name = "Gauge1", .kind = ControlKind::Gauge, .geometry = {736, 184, 17, 233}, .colour = clGreen,
     .backColour = clInactiveCaptionText, .accessibleName = "Правильні відповіді"},
    {.name = "Gauge2", .kind = ControlKind::Gauge, .geometry = {752, 184, 17, 233}, .colour = clRed,
     .backColour = clInactiveCaptionText, .accessibleName = "Неправильні відповіді"},
    {.name = "Panel1", .kind = ControlKind::Panel, .geometry = {0, 0, 769, 33}, .text = "", .font = sans(19),
     .fontColour = clLime, .colour = clInactiveCaption, .alignment = Qt::AlignLeft,
     .panel = {widgets::BevelKind::Raised, widgets::BevelKind::Lowered, 1, 2, false}, .accessibleName = "Назва тесту"},
    {.name = "Panel2", .kind = ControlKind::Panel, .geometry = {0, 80, 769, 65}, .text = "Panel2",
     .font = sans(13, false), .fontColour = clWindowText, .colour = clBtnFace, .alignment = Qt::AlignHCenter,
     .panel = {widgets::BevelKind::Lowered, widgets::BevelKind::None, 1, 5, true}, .accessibleName = "Рамка запитання"},
    {.name = "Memo1", .kind = ControlKind::Memo, .parent = "Panel2", .geometry = {0, 0, 761, 57}, .text = "",
     .font = sans(13), .fontColour = clWindowText, .colour = clWindow, .accessibleName = "Запитання"},
    {.name = "Panel7", .kind = ControlKind::Panel, .geometry = {144, 40, 57, 33}, .text = "", .font = sans(24),
     .fontColour = clWhite, .colour = clTeal, .alignment = Qt::AlignHCenter, .panel = raisedFrame,
     .accessibleName = "Номер запитання"},
    {.name = "StaticText1", .kind = ControlKind::StaticText, .geometry = {8, 184, 18, 31}, .text = "1", .font = numeral,
     .fontColour = clAqua, .accessibleName = "Номер відповіді 1"},
    {.name = "StaticText2", .kind = ControlKind::StaticText, .geometry = {8, 232, 18, 31}, .text = "2", .font = numeral,
     .fontColour = clAqua, .accessibleName = "Номер відповіді 2"},
    {.name = "StaticText3", .kind = ControlKind::StaticText, .geometry = {8, 280, 18, 31}, .text = "3", .font = numeral,
     .fontColour = clAqua, .accessibleName = "Номер відповіді 3"},
    {.name = "StaticText4", .kind = ControlKind::StaticText, .geometry = {8, 328, 18, 31}, .text = "4", .font = numeral,
     .fontColour = clAqua, .accessibleName = "Номер відповіді 4"},
    {.name = "BitBtn1", .kind = ControlKind::BitButton, .geometry = {656, 456, 113, 41}, .text = "Вихід",
     .font = sans(16), .fontColour = clBlue, .accessibleDescription = "Закрити програму"},
    {.name = "Button5", .kind = ControlKind::PushButton, .geometry = {0, 456, 641, 41}, .cursor = Qt::PointingHandCursor,
     .text = "<<< ПОЧАТИ ТЕСТУВАННЯ >>>", .font = sans(19), .fontColour = clBlack,
     .accessibleDescription = "Почати тестування або перейти до наступного запитання"},
    {.name = "Panel8", .kind = ControlKind::Panel, .geometry = {712, 40, 57, 33}, .text = "", .font = sans(24),
     .fontColour = clLime, .colour = clTeal, .alignment = Qt::AlignHCenter, .panel = raisedFrame,
     .accessibleName = "Всього питань"},
    {.name = "Button1", .kind = ControlKind::PushButton, .geometry = {32, 184, 697, 41}, .enabled = false,
     .cursor = Qt::PointingHandCursor, .text = "Перша відповідь", .font = sans(13), .fontColour = clWindowText,
     .accessibleDescription = "Варіант відповіді 1"},
    {.name = "Button2", .kind = ControlKind::PushButton, .geometry = {32, 232, 697, 41}, .enabled = false,
     .cursor = Qt::PointingHandCursor, .text = "Друга відповідь", .font = sans(13), .fontColour = clWindowText,
     .accessibleDescription = "Варіант відповіді 2"},
    {.name = "Button3", .kind = ControlKind::PushButton, .geometry = {32, 280, 697, 41}, .enabled = false,
     .cursor = Qt::PointingHandCursor, .text = "Третя відповідь", .font = sans(13), .fontColour = clWindowText,
     .accessibleDescription = "Варіант відповіді 3"},
    {.name = "Button4", .kind = ControlKind::PushButton, .geometry = {32, 328, 697, 41}, .enabled = false,
     .cursor = Qt::PointingHandCursor, .text = "Четверта відповідь", .font = sans(13), .fontColour = clWindowText,
     .accessibleDescription = "Варіант відповіді 4"},
    {.name = "Button6", .kind = ControlKind::PushButton, .geometry = {32, 376, 697, 41}, .enabled = false,
     .cursor = Qt::PointingHandCursor, .text = "П'ята відповідь", .font = sans(13), .fontColour = clWindowText,
     .accessibleDescription = "Варіант відповіді 5"},
    {.name = "Panel3", .kind = ControlKind::Panel, .geometry = {240, 40, 273, 33}, .text = "",
     .font = {widgets::Face::TimesNewRoman, 16, true, false}, .fontColour = clYellow, .colour = clBtnFace,
     .alignment = Qt::AlignHCenter, .panel = {widgets::BevelKind::Lowered, widgets::BevelKind::Raised, 2, 0, false},
     .accessibleName = "Оцінка відповіді"},
    {.name = "ProgressBar1", .kind = ControlKind::ProgressBar, .geometry = {8, 424, 753, 17},
     .accessibleName = "Хід тестування"},
};
// clang-format on

// The verdicts belong to the pressed button, not to the right answer.
struct Verdicts {
    const char *right;
    const char *wrong;
};
constexpr Verdicts verdicts[quiz::ChoicesPerQuestion] = {
    {"ВГАДАВ!", "НЕ ВГАДАВ!"}, {"ПРАВИЛЬНО!", "НЕПРАВИЛЬНО!"},        {"МОЛОДЕЦЬ!", "НЕ ВИВЧИВ!"},
    {"ВІРНО!", "НЕУДАЧА!"},    {"ТОЧНО! ТОЧНО!", "НІ, НЕПРАВИЛЬНО!"},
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

void createMenu(TForm1 *window)
{
    auto *menuBar = new widgets::MenuBar(window);
    window->setMenuBar(menuBar);
    menuBar->setObjectName(QStringLiteral("MainMenu1"));
    QMenu *N1 = menuBar->addMenu(QStringLiteral("Файл"));
    N1->setObjectName(QStringLiteral("N1"));
    QAction *N3 = N1->addAction(QStringLiteral("Вихід із програми"));
    N3->setObjectName(QStringLiteral("N3"));
    QMenu *N4 = menuBar->addMenu(QStringLiteral("Про програму"));
    N4->setObjectName(QStringLiteral("N4"));
    QAction *N5 = N4->addAction(QStringLiteral("Автор"));
    N5->setObjectName(QStringLiteral("N5"));
    QObject::connect(N3, &QAction::triggered, window, guarded([window] { window->N3Click(); }));
    QObject::connect(N5, &QAction::triggered, window, guarded([window] { window->N5Click(); }));
}

QFileDialog *createOpenDialog(QWidget *window)
{
    [[maybe_unused]] const RegistryStandIn keepHistoryOut;
    auto *dialog = new QFileDialog(window);
    dialog->setObjectName(QStringLiteral("OpenDialog1"));
    dialog->setWindowTitle(QStringLiteral("Завантаження питань тесту"));
#ifndef Q_OS_WIN
    // Qt's own dialog on X11 and Wayland: the same look on every desktop, and tests can drive
    // it. Windows users get the system's dialog they know.
    dialog->setOption(QFileDialog::DontUseNativeDialog);
#endif
    dialog->setAcceptMode(QFileDialog::AcceptOpen);
    dialog->setFileMode(QFileDialog::AnyFile); // a typed name that does not exist fails at the open
    dialog->setNameFilter(QStringLiteral("Файли тестування (*.tst)"));
    dialog->setDefaultSuffix(QStringLiteral("tst"));
    dialog->setSizeGripEnabled(true);
    dialog->setDirectory(QDir::currentPath());
    return dialog;
}

void showWhatWasRead(TForm1 &window, const quiz::LoadReport &report)
{
    if (report.titleHadLines) {
        // Only what can show becomes text: a title line can be as long as its file.
        window.Panel1->setCaption(fromTestText(window.Panel1->shownPartOf(std::string_view(report.title))));
        window.Panel8->setCaption(fromTestText(window.Panel8->shownPartOf(std::string_view(report.secondCaption))));
    }
    if (report.questionsCounted) {
        window.ProgressBar1->setMaximum(report.questionCount);
        window.Gauge1->setMaxValue(report.questionCount);
        window.Gauge2->setMaxValue(report.questionCount);
        window.Panel8->setCaption(QString::number(report.questionCount));
    }
}

std::array<QPushButton *, quiz::ChoicesPerQuestion> answerButtons(const TForm1 &window)
{
    return {window.Button1, window.Button2, window.Button3, window.Button4, window.Button6};
}

// Qt's Windows plugin asks Direct3D which screen suits OpenGL whenever it makes a window of the
// plain Window type; under Wine that starts the software OpenGL renderer (+100 MB) for a window
// that never draws with it. As a dialog-type window the main window is made without the question.
#ifdef Q_OS_WIN
constexpr Qt::WindowType mainWindowType = Qt::Dialog;
#else
constexpr Qt::WindowType mainWindowType = Qt::Window;
#endif

} // namespace

std::span<const ControlRow> TForm1::controlRows()
{
    return controlTable;
}

void TForm1::giveWindowLook(QWidget *window)
{
    setWindowLook(window, clMenu, sans(11, false));
}

TForm1::TForm1(QWidget *parent)
    : QMainWindow(parent, mainWindowType | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowSystemMenuHint |
                              Qt::WindowMinimizeButtonHint | Qt::WindowCloseButtonHint)
{
    setObjectName(QStringLiteral("Form1"));
    setWindowTitle(QStringLiteral("KVARTOL"));
    setWindowIcon(widgets::pictures::programIconSet());
    setWindowModality(Qt::NonModal);
    setLayoutDirection(Qt::LeftToRight);
    giveWindowLook(this);

    auto *client = new QWidget(this);
    client->setFixedSize(controlArea.grownBy({band, band, band, band}));
    setCentralWidget(client);
    auto *area = new QWidget(client);
    area->setObjectName(QStringLiteral("ControlArea"));
    area->setGeometry(QRect({band, band}, controlArea));

    buildControls(area, controlTable);
    Panel1 = builtControl<widgets::Panel>(area, "Panel1");
    Memo1 = builtControl<widgets::Memo>(area, "Memo1");
    Panel7 = builtControl<widgets::Panel>(area, "Panel7");
    Panel8 = builtControl<widgets::Panel>(area, "Panel8");
    Panel3 = builtControl<widgets::Panel>(area, "Panel3");
    Gauge1 = builtControl<widgets::Gauge>(area, "Gauge1");
    Gauge2 = builtControl<widgets::Gauge>(area, "Gauge2");
    ProgressBar1 = builtControl<widgets::ProgressBar>(area, "ProgressBar1");
    BitBtn1 = builtControl<widgets::BitButton>(area, "BitBtn1");
    Button5 = builtControl<QPushButton>(area, "Button5");
    Button1 = builtControl<QPushButton>(area, "Button1");
    Button2 = builtControl<QPushButton>(area, "Button2");
    Button3 = builtControl<QPushButton>(area, "Button3");
    Button4 = builtControl<QPushButton>(area, "Button4");
    Button6 = builtControl<QPushButton>(area, "Button6");

    BitBtn1->setGlyph(widgets::pictures::doorPicture(), widgets::pictures::greyedDoorPicture());
    BitBtn1->setCloseKind();
    connect(Button5, &QPushButton::clicked, this, guarded([this] { Button5Click(); }));
    connect(Button1, &QPushButton::clicked, this, guarded([this] { Button1Click(); }));
    connect(Button2, &QPushButton::clicked, this, guarded([this] { Button2Click(); }));
    connect(Button3, &QPushButton::clicked, this, guarded([this] { Button3Click(); }));
    connect(Button4, &QPushButton::clicked, this, guarded([this] { Button4Click(); }));
    connect(Button6, &QPushButton::clicked, this, guarded([this] { Button6Click(); }));

    widgets::pressFocusedButtonOnEnter(this);
    keepFrameButtons(this, FrameButtons::MinimiseAndClose);
    createMenu(this);
    OpenDialog1 = createOpenDialog(this);
    Memo1->setFocus();
    layout()->setSizeConstraint(QLayout::SetFixedSize);
    layout()->activate(); // the size is known before the window is first placed
}

TForm1::~TForm1()
{
    [[maybe_unused]] const RegistryStandIn keepHistoryOut;
    delete OpenDialog1;
}

void TForm1::FormCreate()
{
    OpenDialog1->setWindowTitle(QStringLiteral("Завантаження теми тесту"));
    QString chosenName;
    if (const std::optional<QString> systemChoice = chooseInSystemDialog(*OpenDialog1)) {
        chosenName = *systemChoice;
    } else if (OpenDialog1->exec() == QDialog::Accepted && !OpenDialog1->selectedFiles().isEmpty()) {
        chosenName = OpenDialog1->selectedFiles().first();
    }
    if (chosenName.isEmpty())
        throw quiz::Error("Файл теми тесту не вибрано: тест не завантажено");

    // The data files lie beside the title file and are read by their bare names from the
    // current folder, which the choice makes the title file's.
    const QFileInfo titleFile(chosenName);
    const std::string titlePath = enterFolderOf(titleFile);

    quiz::LoadReport report;
    // What was read before a failure is shown all the same. Not from a scope guard: showing it
    // allocates, and nothing may throw while an exception unwinds.
    try {
        quiz::loadTest(".", titlePath, Bank, Run, report);
    } catch (...) {
        showWhatWasRead(*this, report);
        throw;
    }
    showWhatWasRead(*this, report);
}

void TForm1::Button5Click()
{
    // Without a question left the draw could never end: refuse the press and change nothing.
    if (!quiz::hasUnaskedQuestion(Bank))
        throw quiz::Error("У тесті немає питань, тестування неможливе");

    Memo1->clearLines();
    ProgressBar1->step();
    for (QPushButton *button : answerButtons(*this))
        button->setEnabled(true);
    for (QPushButton *button : answerButtons(*this))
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
        emit lastQuestionDrawn();
    }
    Memo1->appendLine(fromTestText(drawn.text));
    const auto buttons = answerButtons(*this);
    for (std::size_t i = 0; i < buttons.size(); ++i)
        buttons[i]->setText(fromTestText(drawn.choices[i]));
}

void TForm1::answer(int answerNumber)
{
    const auto buttons = answerButtons(*this);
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
        emit lastAnswerGiven();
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
    emit aboutRequested();
}

void TForm1::closeEvent(QCloseEvent *event)
{
    // Once the test is over, the mark stays in front of the teacher: while the results window
    // is on screen, a close request from the desktop is refused (on X11 the close box and the
    // task bar send the same one) and shows the pupil that window, whose button is the way
    // out. Once that window was closed some other way than by its button, or is down, the
    // main window closes again, or nothing could end the program. Log-off and the program's
    // own requests always end it.
    const bool resultsShown = m_closeHolder && isOnScreen(m_closeHolder);
    if (!isEnabled() && resultsShown && !m_closeRequestedByProgram && !qApp->isSavingSession()) {
        event->ignore();
        bringForward(m_closeHolder);
        return;
    }
    event->accept();
    endProgram();
}

} // namespace ui
