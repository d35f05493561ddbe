// SPDX-License-Identifier: GPL-3.0-or-later
#include "teacher/teacherwindow.h"

#include "teacher/diskpath.h"
#include "teacher/teacherdialogs.h"

#include "checker/aikenimport.h"
#include "checker/exitstatus.h"
#include "checker/fixrun.h"
#include "checker/locate.h"
#include "checker/messages.h"
#include "checker/checkoutofmemory.h"
#include "checker/draftfiles.h"
#include "checker/testsave.h"
#include "checker/report.h"
#include "checker/testexport.h"
#include "checker/pdf/pdfexport.h"

#include "teacher/pupilprogram.h"
#include "teacher/questionpreview.h"

#include "quiz/error.h"
#include "ui/screenful.h"

#include <QAction>
#include <QButtonGroup>
#include <QCloseEvent>
#include <QComboBox>
#include <QGridLayout>
#include <QKeyEvent>
#include <QListWidget>
#include <QMenu>
#include <QMenuBar>
#include <QRadioButton>
#include <QScrollArea>
#include <QTemporaryDir>
#include <QSplitter>
#include <QStatusBar>
#include <QStyle>
#include <QTabWidget>
#include <QDir>
#include <QFileInfo>
#include <QFormLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QThread>
#include <QTimer>
#include <QTreeWidget>
#include <QVBoxLayout>

#include <algorithm>
#include <atomic>
#include <limits>
#include <sstream>
#include <string_view>

namespace {

namespace fs = std::filesystem;

// Work that ends within this many milliseconds shows no progress bar, so a quick check does not
// make one flash.
constexpr int SlowWorkMs = 500;

// How much of a line is shown (screenfulBytes), set by the window for its work's threads.
std::atomic<std::size_t> shownLineBytes{std::size_t{1} << 20};

// A report's line can hold a test's line, as long as its file: of each, what a screen holds
// becomes text, and a cut line ends in "…".
QString fromUtf8(std::string_view text)
{
    // Read once, so that the whole text is cut at one length. The limit is in bytes and holds for
    // each line, not for the text as a whole.
    const std::size_t most = shownLineBytes;
    QString shown;
    while (true) {
        // With no newline left, end is npos and substr() takes the rest, so the last line goes the
        // same way as the others. "ab\ncd" gives "ab" and a newline on the first pass, then "cd"
        // on the second, and returns.
        const std::size_t end = text.find('\n');
        const std::string_view line = text.substr(0, end);
        const std::string_view start = ui::utf8Start(line, most);
        shown += QString::fromUtf8(start.data(), static_cast<qsizetype>(start.size()));
        // A start shorter than its line means that the line was cut.
        if (start.size() < line.size())
            shown += u'…';
        if (end == std::string_view::npos)
            return shown;
        shown += u'\n';
        // The newline was found at end, so end + 1 is at most the text's size. A text that ends in
        // a newline leaves an empty last line, and the newline stays in what is shown.
        text.remove_prefix(end + 1);
    }
}

// One kind of export as the window offers it: the label goes to the list and the menu, the
// extension to the suggested file name (without its leading dot), the filter to the save dialog.
struct Format {
    checker::ExportFormat format;
    const char *label;
    const char *extension;
    const char *filter;
};

// The place in this table is the number that exportAs() takes. The combo box and the export menu
// are both filled from it in this order, so a new row appears in both without further changes.
const Format Formats[] = {
    {checker::ExportFormat::Aiken, "Aiken (.txt)", "txt", "Aiken (*.txt)"},
    {checker::ExportFormat::Gift, "GIFT (.gift.txt)", "gift.txt", "GIFT (*.txt)"},
    {checker::ExportFormat::MoodleXml, "Moodle XML (.xml)", "xml", "Moodle XML (*.xml)"},
    {checker::ExportFormat::Pdf, "PDF для друку (.pdf)", "pdf", "PDF (*.pdf)"},
};

// The command line's words for what stopped the work.
WorkResult guarded(const std::function<WorkResult()> &work)
{
    // The work runs in a worker thread, where an exception that got out would end the program.
    // Each one derived from std::exception becomes a failure text instead, which finish() shows.
    // The handlers are tried in order, so std::bad_alloc has to stand before std::exception, its
    // base.
    try {
        return work();
    } catch (const checker::CheckOutOfMemory &e) {
        return {{}, fromUtf8(checker::messages::checkOutOfMemory(e.file())), std::nullopt, std::nullopt, {}};
    } catch (const std::bad_alloc &) {
        return {{}, fromUtf8(checker::messages::OutOfMemoryAnywhere), std::nullopt, std::nullopt, {}};
    } catch (const std::exception &e) {
        return {{}, fromUtf8(checker::messages::unexpectedFailure(e.what())), std::nullopt, std::nullopt, {}};
    }
}

// Fills the check and the report but leaves opened empty, so finish() renews the checker's pane
// and does not touch the draft. recheck() relies on that after a save.
WorkResult checked(const fs::path &titleFile)
{
    WorkResult result;
    result.check = checker::checkTest(titleFile);
    std::ostringstream out;
    checker::printCheck(out, *result.check);
    // Moving the stream lets str() hand over its buffer rather than copy a report that may be
    // long.
    result.report = fromUtf8(std::move(out).str());
    return result;
}

// The accessible name is given apart from the text because the text holds "&" for the key and
// often a final "…", which a screen reader need not say.
QPushButton *button(const QString &text, const QString &accessibleName, QWidget *parent)
{
    auto *b = new QPushButton(text, parent);
    b->setAccessibleName(accessibleName);
    return b;
}

// Converts the whole text, where fromUtf8() cuts long lines. It is for texts that must not be
// shortened, such as a field's content that the teacher will edit and send back.
QString utf8(const std::string &text)
{
    return QString::fromStdString(text);
}

// A new test starts with one empty question, ready to be written.
checker::Draft newDraft()
{
    checker::Draft draft;
    draft.questions.resize(1);
    return draft;
}

// The question a change touched: the first that differs, or the last when only the count did.
int changedQuestion(const checker::Draft &before, const checker::Draft &after)
{
    // Compares the questions both drafts have. Numbers count from 1, so index i answers i + 1.
    const auto n = std::min(before.questions.size(), after.questions.size());
    for (std::size_t i = 0; i < n; ++i) {
        if (before.questions[i] != after.questions[i])
            return static_cast<int>(i) + 1;
    }
    // When all the shared questions are equal, the change was at the end. A fourth added after
    // three gives min(3 + 1, 4) = 4; deleting the last of three gives min(2 + 1, 2) = 2, the
    // question that is last now. Deleting the only one gives 0.
    if (before.questions.size() != after.questions.size())
        return static_cast<int>(std::min(n + 1, after.questions.size()));
    // 0 says that no question differs, as when the title alone was changed.
    return 0;
}

// Tells whether a finding covers a question, both counted from 1. A finding may cover a run: place
// 3 with lastQuestion 5 concerns 3, 4 and 5, while place 3 with lastQuestion 0 concerns 3 alone,
// thanks to the max(). A finding at question 0 is about the whole test and concerns no single
// question.
bool concerns(const checker::DraftFinding &finding, int question)
{
    const int last = std::max(finding.place.question, finding.lastQuestion);
    return finding.place.question > 0 && finding.place.question <= question && question <= last;
}

QString told(const checker::DraftFinding &finding)
{
    return utf8(checker::messages::draftPlace(finding)) + QStringLiteral(": ") +
           utf8(checker::messages::draftFinding(finding));
}

// What was found in the files stays on its question as questions come and go, and goes once
// the teacher has changed the text or key it concerns.
void followChange(std::vector<checker::DraftFinding> &findings, const checker::DraftChange &change)
{
    using Change = checker::DraftChange;
    // The steps are followed one by one, so each sees the numbers as the step before it left them.
    for (const auto &step : change.steps()) {
        std::erase_if(findings, [&](checker::DraftFinding &f) {
            // Gives a question number its value after the step. Numbers of 0 or less name no
            // question and stay. After an insert at 3, question 3 becomes 4 and question 2 stays
            // 2.
            auto renumber = [&](std::int32_t &n) {
                if (n <= 0)
                    return;
                if (const auto *insert = std::get_if<Change::Insert>(&step); insert && n >= insert->question)
                    ++n;
                else if (const auto *remove = std::get_if<Change::Remove>(&step); remove && n > remove->question)
                    --n;
                else if (const auto *move = std::get_if<Change::Move>(&step)) {
                    // The moved question takes its new number, and those it passed shift by one
                    // the other way. A move from 2 to 5 turns 2 into 5 and 3, 4, 5 into 2, 3, 4; a
                    // move from 5 to 2 turns 5 into 2 and 2, 3, 4 into 3, 4, 5.
                    if (n == move->from)
                        n = move->to;
                    else if (move->from < n && n <= move->to)
                        --n;
                    else if (move->to <= n && n < move->from)
                        ++n;
                }
            };
            // A finding goes with its question when it covers nothing beyond it. A run that starts
            // on the removed question and goes on stays: 3 to 5 without question 3 becomes 3 to 4.
            if (const auto *remove = std::get_if<Change::Remove>(&step);
                remove && f.place.question == remove->question && f.lastQuestion <= remove->question)
                return true;
            // A new text ends the findings on that very field. A finding with choice 0 is about
            // all the choices of its question, so a change to one of them ends it. The early
            // return skips the renumbering, which a change of text does not need.
            if (const auto *text = std::get_if<Change::SetText>(&step)) {
                const auto &p = text->place;
                return f.place.field == p.field && f.place.question == p.question &&
                       (f.place.choice == 0 || f.place.choice == p.choice);
            }
            if (const auto *key = std::get_if<Change::SetKey>(&step))
                return f.place.field == checker::Field::Key && f.place.question == key->question;
            // Settled before renumber() changes the first number, or the comparison would mix an
            // old number with a new one.
            const bool run = f.lastQuestion > f.place.question;
            renumber(f.place.question);
            if (run)
                renumber(f.lastQuestion);
            else
                f.lastQuestion = f.place.question;
            // Reached when the finding stays, with its numbers brought up to date in place.
            return false;
        });
    }
}

// Sorts the files made from the draft into the four parts a save takes. The title file is known by
// the name given here, since it differs from test to test; the other three names are fixed. The
// bytes are moved out, as the list of files is not used again.
checker::SavedTest savedTest(const checker::Draft &draft, const std::string &titleName)
{
    checker::SavedTest test;
    test.titleName = titleName;
    for (auto &file : checker::draftFiles(draft, titleName)) {
        if (file.name == titleName)
            test.title = std::move(file.bytes);
        else if (file.name == "kod.txt")
            test.keys = std::move(file.bytes);
        else if (file.name == "vop.txt")
            test.questions = std::move(file.bytes);
        else if (file.name == "otv.txt")
            test.answers = std::move(file.bytes);
    }
    return test;
}

// A text longer than any screen shows its start, and is not edited here: what is typed would
// replace the whole of it.
void fill(QLineEdit *field, const std::string &text)
{
    // Measured in bytes of UTF-8, not in characters, to match the unit of the limit.
    const bool cut = text.size() > shownLineBytes;
    const QString shown = cut ? fromUtf8(text) : utf8(text);
    field->setReadOnly(cut);
    // setText() puts the cursor at the end. Each typed letter comes back here through apply() and
    // showQuestion(), so setting an equal text would throw the cursor out of the middle of a word.
    if (field->text() != shown)
        field->setText(shown);
}

// A field with a finding stands out, and says why to the pointer and to a screen reader.
void mark(QWidget *field, const QStringList &reasons)
{
    // Starts from the parent's palette, not the field's own, which may still hold the colour of an
    // earlier finding. That way a call with no reasons takes the mark off again.
    QPalette palette = field->parentWidget() != nullptr ? field->parentWidget()->palette() : field->palette();
    if (!reasons.isEmpty())
        palette.setColor(QPalette::Base, QColor(0xff, 0xe4, 0xe1));
    field->setPalette(palette);
    // An empty list clears the tip and the description too, so one call both sets and lifts the
    // mark.
    field->setToolTip(reasons.join(QLatin1Char('\n')));
    field->setAccessibleDescription(reasons.join(QLatin1Char(' ')));
}

// Fills opened beside what checked() fills, which makes finish() replace the draft in the editor
// as well as the checker's pane. The recovery text, if not empty, is told to the teacher in a box
// of its own.
WorkResult opened(const fs::path &titleFile, QString recovery)
{
    WorkResult result = checked(titleFile);
    result.opened = checker::openDraft(titleFile);
    result.told = std::move(recovery);
    return result;
}

} // namespace

// The widgets and menus are built first and most signals connected after them; showDraft() and
// setBusy() then bring everything to its first state. The history already holds a draft before the
// first widget exists, so draft() can be used from the start. The dialogs are held by reference
// and must outlive the window.
TeacherWindow::TeacherWindow(TeacherDialogs &dialogs, QWidget *parent)
    : QMainWindow(parent), m_dialogs(dialogs), m_history(newDraft())
{
    // Set before the first text is shown and before a worker can start. The value belongs to the
    // file, not to the window, because fromUtf8() is called in the worker's thread too.
    shownLineBytes = ui::screenfulBytes();
    setObjectName(QStringLiteral("TeacherWindow"));
    m_tabs = new QTabWidget(this);
    m_tabs->setAccessibleName(QStringLiteral("Редактор і перевірка"));
    setCentralWidget(m_tabs);

    // The editor: the test's head, its questions, the chosen one, and the pupil's view of it.
    auto *editor = new QWidget(m_tabs);
    m_testTitle = new QLineEdit(editor);
    m_testTitle->setAccessibleName(QStringLiteral("Назва тесту"));
    m_secondLine = new QLineEdit(editor);
    m_secondLine->setAccessibleName(QStringLiteral("Другий рядок"));
    m_secondLine->setPlaceholderText(QStringLiteral("програма показує тут кількість питань"));
    auto *head = new QFormLayout;
    head->addRow(QStringLiteral("На&зва тесту:"), m_testTitle);
    head->addRow(QStringLiteral("Др&угий рядок:"), m_secondLine);

    auto *listLabel = new QLabel(QStringLiteral("Пита&ння тесту:"), editor);
    m_questions = new QListWidget(editor);
    m_questions->setAccessibleName(QStringLiteral("Питання тесту"));
    // With an internal move the list shifts the row itself and its model tells of it by rowsMoved,
    // which is connected below to bring the draft after it.
    m_questions->setDragDropMode(QAbstractItemView::InternalMove);
    m_questions->setDefaultDropAction(Qt::MoveAction);
    m_questions->setSelectionMode(QAbstractItemView::SingleSelection);
    listLabel->setBuddy(m_questions);
    const struct {
        const char *text;
        const char *name;
        void (TeacherWindow::*act)();
    } questionButtons[] = {
        {"Д&одати", "Додати питання", &TeacherWindow::addQuestion},
        {"Ду&блювати", "Дублювати питання", &TeacherWindow::duplicateQuestion},
        {"Видал&ити", "Видалити питання", &TeacherWindow::deleteQuestion},
    };
    auto *listButtons = new QGridLayout;
    for (const auto &b : questionButtons) {
        auto *pb = button(QString::fromUtf8(b.text), QString::fromUtf8(b.name), editor);
        connect(pb, &QPushButton::clicked, this, b.act);
        // The number of buttons so far is the column: 0, 1, then 2. The same order gives the
        // places in m_questionButtons that showState() uses: 0 adds, 1 duplicates, 2 deletes.
        listButtons->addWidget(pb, 0, static_cast<int>(m_questionButtons.size()));
        m_questionButtons << pb;
    }
    auto *up = button(QStringLiteral("Ви&ще"), QStringLiteral("Перемістити питання вище"), editor);
    auto *down = button(QStringLiteral("Ни&жче"), QStringLiteral("Перемістити питання нижче"), editor);
    connect(up, &QPushButton::clicked, this, [this] { moveQuestion(-1); });
    connect(down, &QPushButton::clicked, this, [this] { moveQuestion(1); });
    listButtons->addWidget(up, 1, 0);
    listButtons->addWidget(down, 1, 1);
    // These take places 3 and 4, which showState() enables by whether there is a question above or
    // below.
    m_questionButtons << up << down;
    auto *listColumn = new QWidget(editor);
    auto *listLayout = new QVBoxLayout(listColumn);
    listLayout->setContentsMargins(0, 0, 0, 0);
    listLayout->addWidget(listLabel);
    listLayout->addWidget(m_questions, 1);
    listLayout->addLayout(listButtons);

    auto *questionColumn = new QWidget(editor);
    auto *fields = new QGridLayout(questionColumn);
    fields->setContentsMargins(0, 0, 0, 0);
    m_text = new QLineEdit(questionColumn);
    m_text->setAccessibleName(QStringLiteral("Текст питання"));
    auto *textLabel = new QLabel(QStringLiteral("Текст пит&ання:"), questionColumn);
    textLabel->setBuddy(m_text);
    fields->addWidget(textLabel, 0, 0);
    fields->addWidget(m_text, 0, 1, 1, 2);
    m_rightGroup = new QButtonGroup(this);
    for (int i = 0; i < 5; ++i) {
        const QString n = QString::number(i + 1);
        m_choices[i] = new QLineEdit(questionColumn);
        m_choices[i]->setAccessibleName(QStringLiteral("Варіант ") + n);
        // The "&" before the digit makes Alt with 1 to 5 go to that choice, through the label's
        // buddy.
        auto *label = new QLabel(QStringLiteral("Варіант &") + n + QLatin1Char(':'), questionColumn);
        label->setBuddy(m_choices[i]);
        m_right[i] = new QRadioButton(QStringLiteral("правильний"), questionColumn);
        m_right[i]->setAccessibleName(QStringLiteral("Правильний варіант ") + n);
        // The ids run from 1 to 5 as a question's key does, so a clicked id goes to
        // setRightChoice() as it is.
        m_rightGroup->addButton(m_right[i], i + 1);
        fields->addWidget(label, i + 1, 0);
        fields->addWidget(m_choices[i], i + 1, 1);
        fields->addWidget(m_right[i], i + 1, 2);
    }
    m_questionFindings = new QLabel(questionColumn);
    m_questionFindings->setWordWrap(true);
    m_questionFindings->setTextInteractionFlags(Qt::TextSelectableByMouse | Qt::TextSelectableByKeyboard);
    m_questionFindings->setAccessibleName(QStringLiteral("Зауваження до питання"));
    m_nearForms = button(QStringLiteral("За&мінити знаки, яких немає у файлах, на близькі"),
                         QStringLiteral("Замінити знаки на близькі"), questionColumn);
    connect(m_nearForms, &QPushButton::clicked, this, &TeacherWindow::replaceNearForms);
    fields->addWidget(m_questionFindings, 6, 0, 1, 3);
    fields->addWidget(m_nearForms, 7, 0, 1, 3);
    // Row 0 holds the text, 1 to 5 the choices, 6 the findings and 7 the button. The empty row 8
    // takes the spare height, so the fields stay together at the top.
    fields->setRowStretch(8, 1);
    fields->setColumnStretch(1, 1);

    // The question as the pupil's window draws it, beside the fields.
    auto *previewBox = new QScrollArea(editor);
    m_preview = new QuestionPreview(previewBox);
    previewBox->setWidget(m_preview);
    // A scroll area takes the focus by default; without this, Tab would stop on a picture of the
    // question where nothing can be typed.
    previewBox->setFocusPolicy(Qt::NoFocus);
    connect(m_preview, &QuestionPreview::takeTestRequested, this, &TeacherWindow::takeTest);

    auto *split = new QSplitter(Qt::Horizontal, editor);
    split->addWidget(listColumn);
    split->addWidget(questionColumn);
    split->addWidget(previewBox);
    split->setStretchFactor(0, 2);
    split->setStretchFactor(1, 3);
    split->setStretchFactor(2, 2);
    auto *editorLayout = new QVBoxLayout(editor);
    editorLayout->addLayout(head);
    editorLayout->addWidget(split, 1);
    m_tabs->addTab(editor, QStringLiteral("&Редактор"));

    // The order a teacher writes a test in: its head, the list, the question, then the buttons.
    QList<QWidget *> order{m_testTitle, m_secondLine, m_questions, m_text};
    order.append(QList<QWidget *>(m_choices.begin(), m_choices.end()));
    order.append(QList<QWidget *>(m_right.begin(), m_right.end()));
    for (auto *b : std::as_const(m_questionButtons))
        order << b;
    order << m_nearForms;
    // Each call places one widget after another, so the chain is laid pair by pair from the start.
    for (qsizetype i = 1; i < order.size(); ++i)
        QWidget::setTabOrder(order[i - 1], order[i]);
    // A line edit holds 32767 characters unless told otherwise and cuts a longer text as it is
    // set. The next edit would then write the cut text into the draft.
    for (auto *field : {m_testTitle, m_secondLine, m_text})
        field->setMaxLength(std::numeric_limits<int>::max());
    for (auto *field : m_choices)
        field->setMaxLength(std::numeric_limits<int>::max());

    // The checker's pane, as it was before the editor came.
    auto *checkPane = new QWidget(m_tabs);
    auto *testLabel = new QLabel(QStringLiteral("Т&ест:"), checkPane);
    m_testPath = new QLineEdit(checkPane);
    m_testPath->setReadOnly(true);
    m_testPath->setPlaceholderText(QStringLiteral("виберіть теку з тестом"));
    m_testPath->setAccessibleName(QStringLiteral("Тека з тестом"));
    testLabel->setBuddy(m_testPath);
    m_choose = button(QStringLiteral("&Вибрати теку з тестом…"), QStringLiteral("Вибрати теку з тестом"), checkPane);

    m_summary = new QLabel(QStringLiteral("Виберіть теку з тестом, і тут буде видно, що покаже програма."), checkPane);
    m_summary->setWordWrap(true);
    m_summary->setTextInteractionFlags(Qt::TextSelectableByMouse | Qt::TextSelectableByKeyboard);
    m_summary->setAccessibleName(QStringLiteral("Підсумок перевірки"));

    auto *findingsLabel = new QLabel(QStringLiteral("Про&блеми (спершу помилки, далі попередження):"), checkPane);
    m_findings = new QTreeWidget(checkPane);
    m_findings->setColumnCount(3);
    m_findings->setHeaderLabels({QStringLiteral("Вага"), QStringLiteral("Де"), QStringLiteral("Що не так")});
    m_findings->setRootIsDecorated(false);
    m_findings->setWordWrap(true);
    m_findings->setAccessibleName(QStringLiteral("Проблеми тесту"));
    // The last column takes the width left over; showCheck() fits the other two to their content.
    m_findings->header()->setSectionResizeMode(2, QHeaderView::Stretch);
    findingsLabel->setBuddy(m_findings);

    m_fix =
        button(QStringLiteral("Записати в&иправлену копію…"), QStringLiteral("Записати виправлену копію"), checkPane);
    m_format = new QComboBox(checkPane);
    // Filled in the table's order, so that exportTest() can pass the current index straight to
    // exportAs().
    for (const auto &format : Formats)
        m_format->addItem(QString::fromUtf8(format.label));
    m_format->setAccessibleName(QStringLiteral("Формат експорту"));
    auto *formatLabel = new QLabel(QStringLiteral("Фор&мат:"), checkPane);
    formatLabel->setBuddy(m_format);
    m_export = button(QStringLiteral("Ек&спортувати…"), QStringLiteral("Експортувати тест"), checkPane);

    auto *importBox = new QGroupBox(QStringLiteral("Новий тест з файлу Aiken"), checkPane);
    m_title = new QLineEdit(importBox);
    // The placeholder says what is used when the field is empty: importAiken() then leaves the
    // option unset.
    m_title->setPlaceholderText(QStringLiteral("з назви файлу"));
    m_title->setAccessibleName(QStringLiteral("Назва нового тесту"));
    m_caption = new QLineEdit(importBox);
    m_caption->setPlaceholderText(QStringLiteral("кількість питань"));
    m_caption->setAccessibleName(QStringLiteral("Другий рядок файлу назви"));
    m_import = button(QStringLiteral("&Імпортувати файл Aiken…"), QStringLiteral("Імпортувати файл Aiken"), importBox);
    auto *importForm = new QFormLayout(importBox);
    importForm->addRow(QStringLiteral("Н&азва:"), m_title);
    importForm->addRow(QStringLiteral("&Другий рядок:"), m_caption);
    importForm->addRow(m_import);

    auto *reportLabel = new QLabel(QStringLiteral("&Звіт:"), checkPane);
    m_report = new QPlainTextEdit(checkPane);
    m_report->setReadOnly(true);
    m_report->setAccessibleName(QStringLiteral("Звіт"));
    reportLabel->setBuddy(m_report);

    auto *testRow = new QHBoxLayout;
    testRow->addWidget(testLabel);
    testRow->addWidget(m_testPath, 1);
    testRow->addWidget(m_choose);
    auto *actionRow = new QHBoxLayout;
    actionRow->addWidget(m_fix);
    actionRow->addStretch(1);
    actionRow->addWidget(formatLabel);
    actionRow->addWidget(m_format);
    actionRow->addWidget(m_export);
    auto *layout = new QVBoxLayout(checkPane);
    layout->addLayout(testRow);
    layout->addWidget(m_summary);
    layout->addWidget(findingsLabel);
    layout->addWidget(m_findings, 2);
    layout->addLayout(actionRow);
    layout->addWidget(importBox);
    layout->addWidget(reportLabel);
    layout->addWidget(m_report, 1);
    m_tabs->addTab(checkPane, QStringLiteral("Перевір&ка"));

    m_progress = new QProgressBar(this);
    m_progress->setRange(0, 0); // how long the work takes is not known
    m_progress->setAccessibleName(QStringLiteral("Іде робота"));
    m_progress->hide();
    m_status = new QLabel(this);
    m_status->setAccessibleName(QStringLiteral("Стан"));
    statusBar()->addWidget(m_status, 1);
    statusBar()->addPermanentWidget(m_progress);
    m_slowWork = new QTimer(this);
    // run() starts the timer and setBusy(false) stops it, so the bar comes up once at most for
    // each piece of work.
    m_slowWork->setSingleShot(true);
    m_slowWork->setInterval(SlowWorkMs);
    connect(m_slowWork, &QTimer::timeout, m_progress, &QWidget::show);

    // The menus: every action of the window, with the keys teachers know from other editors.
    auto action = [this](QMenu *menu, const QString &text, auto slot, QKeySequence key = {}) {
        auto *a = menu->addAction(text);
        a->setShortcut(key);
        a->setShortcutContext(Qt::WindowShortcut);
        // eventFilter() looks through these actions to keep their keys from the text fields. An
        // action given its keys later has to be added by hand, as the redo action is.
        if (!key.isEmpty())
            m_keyed << a;
        // The slot may be a member function or a lambda; for a lambda, "this" is the context that
        // ends the connection with the window.
        connect(a, &QAction::triggered, this, slot);
        return a;
    };
    auto *file = menuBar()->addMenu(QStringLiteral("&Файл"));
    // Actions in m_workActions are disabled while work runs; those in m_testActions need a checked
    // test as well.
    m_workActions << action(file, QStringLiteral("&Новий"), &TeacherWindow::newTest, QKeySequence::New);
    m_workActions << action(file, QStringLiteral("&Відкрити…"), &TeacherWindow::chooseTest, QKeySequence::Open);
    m_saveAction = action(file, QStringLiteral("&Зберегти"), &TeacherWindow::save, QKeySequence(Qt::CTRL | Qt::Key_S));
    m_workActions << m_saveAction
                  << action(file, QStringLiteral("Зберегти &як…"), &TeacherWindow::saveAs,
                            QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_S));
    file->addSeparator();
    m_workActions << action(file, QStringLiteral("&Імпортувати файл Aiken…"), &TeacherWindow::importAiken);
    auto *exports = file->addMenu(QStringLiteral("&Експортувати"));
    for (int i = 0; i < static_cast<int>(std::size(Formats)); ++i) {
        // Drops the label's last word, the extension in brackets: "PDF для друку (.pdf)" becomes
        // "PDF для друку…". A label therefore needs a space before its extension, or nothing but
        // the "…" would be left.
        auto *a = exports->addAction(QString::fromUtf8(Formats[i].label).section(QLatin1Char(' '), 0, -2) +
                                     QStringLiteral("…"));
        // The index is captured by value, as the loop's variable is gone by the time the action is
        // used.
        connect(a, &QAction::triggered, this, [this, i] { exportAs(i); });
        m_testActions << a;
    }
    m_testActions << action(file, QStringLiteral("Записати в&иправлену копію…"), &TeacherWindow::writeFixedCopy);
    file->addSeparator();
    // Not among the actions that work disables, since closeEvent() itself refuses while work runs.
    action(file, QStringLiteral("&Вихід"), &QWidget::close, QKeySequence(Qt::CTRL | Qt::Key_Q));

    auto *edit = menuBar()->addMenu(QStringLiteral("&Правка"));
    m_undoAction = action(edit, QStringLiteral("&Скасувати"), &TeacherWindow::undo, QKeySequence::Undo);
    m_redoAction = action(edit, QStringLiteral("&Повторити"), &TeacherWindow::redo);
    // Two keys for one action, which action() cannot take. It was called without a key and so did
    // not list the action in m_keyed; the next line does.
    m_redoAction->setShortcuts({QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_Z), QKeySequence(Qt::CTRL | Qt::Key_Y)});
    m_keyed << m_redoAction;
    edit->addSeparator();
    m_nearFormsAction = action(edit, QStringLiteral("&Замінити знаки на близькі"), &TeacherWindow::replaceNearForms);

    auto *questions = menuBar()->addMenu(QStringLiteral("Пи&тання"));
    action(questions, QStringLiteral("&Додати"), &TeacherWindow::addQuestion,
           QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_N));
    action(questions, QStringLiteral("Д&ублювати"), &TeacherWindow::duplicateQuestion,
           QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_D));
    action(questions, QStringLiteral("&Видалити"), &TeacherWindow::deleteQuestion,
           QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_Delete));
    action(
        questions, QStringLiteral("&Вище"), [this] { moveQuestion(-1); },
        QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_Up));
    action(
        questions, QStringLiteral("&Нижче"), [this] { moveQuestion(1); },
        QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_Down));

    connect(m_choose, &QPushButton::clicked, this, &TeacherWindow::chooseTest);
    connect(m_fix, &QPushButton::clicked, this, &TeacherWindow::writeFixedCopy);
    connect(m_export, &QPushButton::clicked, this, &TeacherWindow::exportTest);
    connect(m_import, &QPushButton::clicked, this, &TeacherWindow::importAiken);

    // While showDraft() clears and refills the list, the current row changes by itself; m_showing
    // keeps that from drawing a question from a half-filled list.
    connect(m_questions, &QListWidget::currentRowChanged, this, [this] {
        if (!m_showing)
            showQuestion();
    });
    // A drop in the list: the list has moved the row itself; the draft follows, and the list
    // is drawn again from it once the drop is over.
    connect(
        m_questions->model(), &QAbstractItemModel::rowsMoved, this,
        [this](const QModelIndex &, int start, int, const QModelIndex &, int row) {
            // The model counts rows from 0 and names the row before which the dragged one is put,
            // as numbered before the move. Row 1 dropped before row 4 ends at row 3, since its own
            // place closed up: moved(2, 4). Row 3 dropped before row 1 ends there: moved(4, 2).
            if (!m_showing)
                moved(start + 1, (row > start ? row - 1 : row) + 1);
        },
        Qt::QueuedConnection);
    // textEdited comes from the teacher's typing and not from setText(), so filling a field does
    // not count as a change to the draft.
    connect(m_testTitle, &QLineEdit::textEdited, this, [this](const QString &text) {
        edited({checker::Field::Title, 0, 0}, text);
    });
    connect(m_secondLine, &QLineEdit::textEdited, this, [this](const QString &text) {
        edited({checker::Field::SecondLine, 0, 0}, text);
    });
    // The question is asked for at each edit and not when connecting, so the edit goes to the
    // question chosen at that moment. Choice 0 stands for no choice.
    connect(m_text, &QLineEdit::textEdited, this, [this](const QString &text) {
        edited({checker::Field::Text, current(), 0}, text);
    });
    for (int i = 0; i < 5; ++i) {
        connect(m_choices[i], &QLineEdit::textEdited, this, [this, i](const QString &text) {
            edited({checker::Field::Choice, current(), i + 1}, text);
        });
    }
    // idClicked comes from a click and not from setChecked(), so showing a question does not set
    // its key again.
    connect(m_rightGroup, &QButtonGroup::idClicked, this, [this](int id) {
        if (current() > 0)
            apply(checker::setRightChoice(draft(), current(), id));
    });
    // The fields keep no undo of their own: the window's takes back every change, typing too;
    // and the window's keys are the window's wherever the teacher types.
    for (auto *field : {m_testTitle, m_secondLine, m_text})
        field->installEventFilter(this);
    for (auto *field : m_choices)
        field->installEventFilter(this);

    showDraft();
    // No test has been checked yet, so this leaves the export and the corrected copy disabled.
    setBusy(false);
    m_testTitle->setFocus(Qt::OtherFocusReason);
    resize(1100, 760);
}

// Deleting a QThread that still runs ends the program, so the window waits for the work first.
// That can happen although closeEvent() refuses while busy: a close that saves first starts a new
// check of the saved files.
TeacherWindow::~TeacherWindow()
{
    if (m_worker != nullptr) {
        m_worker->wait();
        delete m_worker;
    }
}

bool TeacherWindow::eventFilter(QObject *watched, QEvent *event)
{
    // Qt sends this event to the focused widget before it looks for a shortcut. A line edit would
    // accept it for keys such as Ctrl+Z and use them for its own undo. Returning true keeps the
    // event from the field, and ignoring it lets the search for a shortcut go on.
    if (event->type() == QEvent::ShortcutOverride) {
        const QKeySequence pressed(static_cast<QKeyEvent *>(event)->keyCombination());
        for (const auto *a : std::as_const(m_keyed)) {
            if (a->shortcuts().contains(pressed)) {
                event->ignore(); // to the window's action
                return true;
            }
        }
    }
    return QMainWindow::eventFilter(watched, event);
}

// The test the checker's pane shows, which need not be the one in the editor. m_titleFile follows
// the last check, m_editedFile the draft: after newTest() the first still names the old test while
// the second is empty.
QString TeacherWindow::shownTest() const
{
    return m_titleFile ? qtPathOf(*m_titleFile) : QString();
}

QString TeacherWindow::startFolder() const
{
    // The folder that holds the test's folder: for /a/test/x.tst it is /a.
    return m_titleFile ? qtPathOf(m_titleFile->parent_path().parent_path()) : QDir::homePath();
}

// The chosen question counted from 1, or 0 for none. The row is checked against the draft because
// the list can be behind it: apply() calls this after the draft has changed and before the list is
// filled anew.
int TeacherWindow::current() const
{
    const int row = m_questions->currentRow();
    return row >= 0 && row < static_cast<int>(draft().questions.size()) ? row + 1 : 0;
}

// Takes a number from 1 and brings it into range, so callers need not check it: after the last of
// five is deleted, select(5) chooses the fourth. The inner max() keeps the clamp's bounds in order
// when the draft has no questions.
void TeacherWindow::select(int question)
{
    const int count = static_cast<int>(draft().questions.size());
    m_questions->setCurrentRow(std::clamp(question, 1, std::max(count, 1)) - 1);
}

// Joins two kinds of finding. Those of the draft are worked out afresh on each call, so they go as
// soon as the text is mended. Those in m_fileFindings were seen when the files were read and
// cannot be worked out from the draft, so followChange() has to keep them in step.
std::vector<checker::DraftFinding> TeacherWindow::findings() const
{
    auto all = checker::findingsOf(draft());
    all.insert(all.end(), m_fileFindings.begin(), m_fileFindings.end());
    return all;
}

void TeacherWindow::showDraft()
{
    // Read before clear(), which takes the current row away with the others.
    const int keep = current();
    m_showing = true;
    m_questions->clear();
    const auto &questions = draft().questions;
    // The rows are made empty, owned by the list; showMarks() gives them their text, icon and
    // tips.
    for (std::size_t i = 0; i < questions.size(); ++i)
        new QListWidgetItem(m_questions);
    fill(m_testTitle, draft().title);
    fill(m_secondLine, draft().secondLine);
    m_showing = false;
    select(keep);
    // select() draws the question through the list's signal when the row changes. With an empty
    // list it does not change and no signal comes, yet the fields must still be emptied.
    showQuestion();
}

void TeacherWindow::showQuestion()
{
    m_showing = true;
    const int q = current();
    const checker::DraftQuestion none;
    // With no question chosen an empty one stands in, so the fields are cleared by the same code
    // and then disabled below.
    const auto &question = q > 0 ? draft().questions[static_cast<std::size_t>(q - 1)] : none;
    fill(m_text, question.text);
    for (int i = 0; i < 5; ++i)
        fill(m_choices[i], question.choices[static_cast<std::size_t>(i)]);
    // Checked in the exclusive group, so that Tab comes to the checked one; a key out of range
    // checks none.
    if (question.key >= 1 && question.key <= 5) {
        m_right[question.key - 1]->setChecked(true);
    } else {
        // An exclusive group does not let its checked button be unchecked, so it is made free for
        // a moment. Without this, the mark of the question shown before would stay.
        m_rightGroup->setExclusive(false);
        for (auto *radio : m_right)
            radio->setChecked(false);
        m_rightGroup->setExclusive(true);
    }
    // Qt leaves Tab on the one focused last, which may be another question's answer.
    const int tabbed = question.key >= 1 && question.key <= 5 ? question.key - 1 : 0;
    // Key 3 leaves the third button within reach of Tab; with no valid key it is the first. The
    // others still take a click, and without the change of policy Tab could come to a button that
    // is not the checked one.
    for (int i = 0; i < 5; ++i)
        m_right[i]->setFocusPolicy(i == tabbed ? Qt::StrongFocus : Qt::ClickFocus);
    m_text->setEnabled(q > 0);
    for (int i = 0; i < 5; ++i) {
        m_choices[i]->setEnabled(q > 0);
        m_right[i]->setEnabled(q > 0);
    }
    m_showing = false;
    showMarks();
}

// Puts each finding where it belongs: on its questions in the list, on the fields of the chosen
// one, and in the text under them. It then renews the preview and the window's state. Since
// showQuestion() ends here, the list's texts and marks follow each typed letter.
void TeacherWindow::showMarks()
{
    const auto all = findings();
    const auto &questions = draft().questions;
    const int count = static_cast<int>(questions.size());
    // Bounded by both the list and the draft, which can differ in length until showDraft() has
    // filled the list again.
    for (int i = 0; i < m_questions->count() && i < count; ++i) {
        QStringList reasons;
        for (const auto &f : all) {
            if (concerns(f, i + 1))
                reasons << told(f);
        }
        auto *item = m_questions->item(i);
        const QString text = fromUtf8(questions[static_cast<std::size_t>(i)].text);
        item->setText(QString::number(i + 1) + QStringLiteral(". ") +
                      (text.isEmpty() ? QStringLiteral("(порожнє)") : text));
        item->setIcon(reasons.isEmpty() ? QIcon() : style()->standardIcon(QStyle::SP_MessageBoxWarning));
        item->setToolTip(reasons.join(QLatin1Char('\n')));
        // The warning icon says nothing to a screen reader, so the words are added to the text it
        // reads.
        item->setData(Qt::AccessibleTextRole,
                      reasons.isEmpty() ? item->text() : item->text() + QStringLiteral(" (є зауваження)"));
        item->setData(Qt::AccessibleDescriptionRole, reasons.join(QLatin1Char(' ')));
    }

    const int q = current();
    QStringList title, second, text, key, here;
    std::array<QStringList, 5> choices;
    bool nearForm = false;
    for (const auto &f : all) {
        // Taken over the findings of the whole test, not just the chosen question, because
        // replaceNearForms() works on the whole draft.
        nearForm = nearForm || f.nearForm.has_value();
        const QString why = told(f);
        switch (f.place.field) {
        // "continue" goes on with the loop over findings, so those on the test's head mark their
        // own field and are not listed under the question.
        case checker::Field::Title:
            title << why;
            continue;
        case checker::Field::SecondLine:
            second << why;
            continue;
        default:
            break;
        }
        // Listed whichever question is chosen, as it belongs to none of them.
        if (f.place.question == 0) {
            here << why; // the whole test's
            continue;
        }
        // With no question chosen q is 0, which concerns() refuses, so the whole test's findings
        // alone remain.
        if (!concerns(f, q))
            continue;
        here << why;
        if (f.place.field == checker::Field::Text)
            text << why;
        else if (f.place.field == checker::Field::Key)
            key << why;
        else if (f.place.field == checker::Field::Choice) {
            // Choice 0 means the finding is about the choices together, so all five fields are
            // marked; otherwise the one with that number is.
            for (int i = 0; i < 5; ++i) {
                if (f.place.choice == 0 || f.place.choice == i + 1)
                    choices[static_cast<std::size_t>(i)] << why;
            }
        }
    }
    mark(m_testTitle, title);
    mark(m_secondLine, second);
    mark(m_text, text);
    for (int i = 0; i < 5; ++i) {
        mark(m_choices[i], choices[static_cast<std::size_t>(i)]);
        // A finding on the key is told by all five buttons, as the key is not tied to any one of
        // them.
        m_right[i]->setToolTip(key.join(QLatin1Char('\n')));
        m_right[i]->setAccessibleDescription(key.join(QLatin1Char(' ')));
    }
    m_questionFindings->setText(here.isEmpty() ? QString() : here.join(QLatin1Char('\n')));
    m_questionFindings->setVisible(!here.isEmpty());
    m_nearForms->setVisible(nearForm);
    m_nearFormsAction->setEnabled(nearForm);

    const checker::DraftQuestion none;
    const auto &question = q > 0 ? questions[static_cast<std::size_t>(q - 1)] : none;
    // What a screen holds of each: the pupil's window shows no more.
    const auto start = [](const std::string &whole) { return std::string(ui::utf8Start(whole, shownLineBytes)); };
    std::array<std::string, quiz::ChoicesPerQuestion> shownChoices;
    std::transform(question.choices.begin(), question.choices.end(), shownChoices.begin(), start);
    m_preview->showQuestion(start(draft().title), start(question.text), shownChoices, q, count);
    showState();
}

void TeacherWindow::showState()
{
    const QString name = m_editedFile ? qtPathOf(m_editedFile->filename()) : QStringLiteral("Новий тест");
    // Qt replaces "[*]" with its mark for unsaved changes, or with nothing, as setWindowModified()
    // says.
    setWindowTitle(name + QStringLiteral("[*] — KVARTOL: редактор тестів"));
    setWindowModified(m_history.modified());
    m_undoAction->setEnabled(m_history.canUndo());
    m_redoAction->setEnabled(m_history.canRedo());
    m_undoAction->setText(m_history.canUndo() ? QStringLiteral("&Скасувати: ") + utf8(m_history.undoText())
                                              : QStringLiteral("&Скасувати"));
    m_redoAction->setText(m_history.canRedo() ? QStringLiteral("&Повторити: ") + utf8(m_history.redoText())
                                              : QStringLiteral("&Повторити"));
    const bool any = current() > 0;
    // By their places: duplicating and deleting need a chosen question, moving up needs one above
    // it, moving down one below. Adding, at place 0, is possible at any time.
    m_questionButtons[1]->setEnabled(any);
    m_questionButtons[2]->setEnabled(any);
    m_questionButtons[3]->setEnabled(current() > 1);
    m_questionButtons[4]->setEnabled(any && current() < static_cast<int>(draft().questions.size()));
}

// Edits from the fields, buttons and menus come through here, so the file's findings, the history
// and the view change together. Code that altered the draft elsewhere would leave m_fileFindings
// with old question numbers.
void TeacherWindow::apply(checker::DraftChange change)
{
    // An edit that changes nothing must not become a step to undo.
    if (change.empty())
        return;
    // A copy, because the history changes its draft and the two are compared afterwards.
    const checker::Draft before = draft();
    // Done before the change is moved into the history, after which its steps could not be read.
    followChange(m_fileFindings, change);
    m_history.apply(std::move(change));
    const int touched = changedQuestion(before, draft());
    // The list keeps its rows when their number is the same and the first difference lies in the
    // chosen question, or in none. Anything else needs the list filled anew.
    if (before.questions.size() == draft().questions.size() && (touched == 0 || touched == current())) {
        showQuestion(); // typing: the field keeps its cursor
        return;
    }
    if (touched > 0)
        select(touched);
    showDraft();
}

void TeacherWindow::undo()
{
    goBackOrOn(&checker::DraftHistory::undo);
}

void TeacherWindow::redo()
{
    goBackOrOn(&checker::DraftHistory::redo);
}

// Shows the question the undone or redone change was made to.
void TeacherWindow::goBackOrOn(void (checker::DraftHistory::*step)())
{
    // Copied before the step, so that the two drafts can be compared to find the question to show.
    const checker::Draft before = draft();
    (m_history.*step)();
    if (const int touched = changedQuestion(before, draft()); touched > 0)
        select(touched);
    showDraft();
}

// Title and second line belong to the test and come with question 0. For the other fields 0 means
// that no question is chosen, and there is nothing to write to. m_showing keeps a field being
// filled from being taken for typing.
void TeacherWindow::edited(const checker::Place &place, const QString &text)
{
    if (m_showing ||
        (place.field != checker::Field::Title && place.field != checker::Field::SecondLine && place.question == 0))
        return;
    apply(checker::editText(draft(), place, text.toStdString()));
}

void TeacherWindow::addQuestion()
{
    // After the chosen question, or as the first when none is chosen, since current() is then 0.
    const int at = current() + 1;
    apply(checker::addQuestion(draft(), at));
    // Chosen again although apply() has chosen it: apply() does so before the list is filled anew,
    // when a question added at the end has no row yet.
    select(at);
    m_text->setFocus(Qt::OtherFocusReason);
}

void TeacherWindow::duplicateQuestion()
{
    if (current() == 0)
        return;
    const int at = current() + 1;
    apply(checker::duplicateQuestion(draft(), current()));
    // apply() goes by the first difference, which can lie beyond the copy. With two equal
    // questions and the first one duplicated, the three are alike and it names the third, while
    // the copy is the second.
    select(at);
}

void TeacherWindow::deleteQuestion()
{
    if (current() == 0)
        return;
    const int at = current();
    apply(checker::deleteQuestion(draft(), at));
    // The number now belongs to the question that followed: after deleting 3 of 5 the old fourth
    // is chosen. After deleting the last, select() falls back to the new last one.
    select(at);
}

void TeacherWindow::moveQuestion(int by)
{
    const int from = current();
    const int to = from + by;
    // The menu's keys work at the ends of the list too, where there is nowhere to move.
    if (from == 0 || to < 1 || to > static_cast<int>(draft().questions.size()))
        return;
    moved(from, to);
}

// Serves the buttons and a drop in the list alike. The list is drawn again even when nothing
// moved, since after a drop it must match the draft in any case.
void TeacherWindow::moved(int from, int to)
{
    if (from != to)
        apply(checker::moveQuestion(draft(), from, to));
    // apply() chooses the first question that differs, which for a move from 2 to 5 is 2; the
    // teacher expects to stay on the one moved.
    select(to);
    showDraft();
}

void TeacherWindow::replaceNearForms()
{
    // The whole draft's replacement goes to apply() as a single change.
    apply(checker::replaceNearForms(draft()));
}

// True means that the caller may go on, whether the changes were saved, given up or never there.
// Giving them up leaves the draft as it is: the caller replaces it, closes the window, or works
// from the files without them.
bool TeacherWindow::changesKept()
{
    if (!m_history.modified())
        return true;
    const QString name = m_editedFile ? qtPathOf(m_editedFile->filename()) : QStringLiteral("Новий тест");
    switch (m_dialogs.unsaved(this, QStringLiteral("У тесті «%1» є незбережені зміни. Зберегти їх?").arg(name))) {
    case TeacherDialogs::Unsaved::Save:
        // A save that is refused, fails or is cancelled on the way gives false, so the changes are
        // not lost by what was to follow.
        return save();
    case TeacherDialogs::Unsaved::Discard:
        return true;
    case TeacherDialogs::Unsaved::Cancel:
        break;
    }
    return false;
}

void TeacherWindow::closeEvent(QCloseEvent *event)
{
    // The order matters: while work runs the close is refused without asking about the changes.
    if (m_busy || !changesKept())
        event->ignore();
    else
        event->accept();
}

void TeacherWindow::newTest()
{
    if (m_busy || !changesKept())
        return;
    // A new history rather than a change to the old one, so undo does not lead back into the
    // former test.
    m_history = checker::DraftHistory(newDraft());
    // With no file to write to, save() will ask for a folder through saveAs().
    m_editedFile.reset();
    m_fileFindings.clear();
    select(1);
    showDraft();
    m_testTitle->setFocus(Qt::OtherFocusReason);
}

// What would make the pupil see something else stops the save; a warning only asks.
bool TeacherWindow::savable()
{
    QStringList warnings;
    // The findings that stop a save come first; there is no use asking about warnings when the
    // test cannot be written.
    if (!writable(QStringLiteral("Тест не збережено"), &warnings))
        return false;
    return warnings.isEmpty() ||
           m_dialogs.goOn(this, QStringLiteral("Зберегти з попередженнями?"),
                          warnings.join(QLatin1Char('\n')) + QStringLiteral("\nЗберегти тест усе одно?"));
}

// Refuses, with an error box, when a finding stops the save. Warnings are gathered for the caller
// to ask about; a null pointer, as takeTest() gives, means that they are passed over.
bool TeacherWindow::writable(const QString &refused, QStringList *warnings)
{
    QStringList stops;
    for (const auto &f : checker::findingsOf(draft())) {
        if (checker::stopsSave(f))
            stops << told(f);
        else if (warnings != nullptr)
            *warnings << told(f);
    }
    // What the files showed (choices shifted by a missing line, a key gone) still stands until the
    // teacher mends it: a save would write it as a whole test, so it is asked about too.
    if (warnings != nullptr) {
        for (const auto &f : m_fileFindings)
            *warnings << told(f);
    }
    if (stops.isEmpty())
        return true;
    // The editor's tab comes forward, where the marked fields show what the box speaks of.
    m_tabs->setCurrentIndex(0);
    m_dialogs.error(this, refused,
                    refused + QStringLiteral(": у файлах учень побачив би інше або програма не завантажила б тест.\n") +
                        stops.join(QLatin1Char('\n')));
    return false;
}

// The pupils' program on the test as it stands: the saved folder, or a copy of the changes
// in a folder of the window's own, removed as the window closes.
void TeacherWindow::takeTest()
{
    if (m_busy)
        return;
    try {
        // With no unsaved changes the files already are the test, so the program is started on
        // them without a copy.
        if (m_editedFile && !m_history.modified()) {
            startPupilProgram(qtPathOf(m_editedFile->parent_path()), m_programFolder);
            return;
        }
        if (!writable(QStringLiteral("KVARTOL не запущено"), nullptr))
            return;
        // One folder for them all, each copy kept: a KVARTOL started before may not have read its own yet.
        if (!m_takenCopies)
            m_takenCopies = std::make_unique<QTemporaryDir>();
        // Thrown like the other failures here, so that the one handler below tells the teacher of
        // them all.
        if (!m_takenCopies->isValid())
            throw quiz::Error("Не вдалося створити тимчасову теку для копії тесту: " +
                              m_takenCopies->errorString().toStdString());
        // The copies go into folders 1, 2, 3 and so on. The counter rises before the copy is made,
        // so a number is not used twice even when a copy fails.
        const auto copy = diskPath(m_takenCopies->path()) / std::to_string(++m_copiesTaken);
        const std::string titleName = m_editedFile ? m_editedFile->filename().string() : std::string("test.tst");
        const auto outcome = checker::saveAsNew(copy, savedTest(draft(), titleName),
                                                m_editedFile ? m_editedFile->parent_path() : fs::path());
        if (outcome.refusal != checker::CopyOutcome::Refusal::None)
            throw quiz::Error(checker::messages::copyRefused(outcome, copy));
        startPupilProgram(qtPathOf(copy), m_programFolder);
    } catch (const std::exception &e) {
        m_dialogs.error(this, QStringLiteral("KVARTOL не запущено"), utf8(e.what()));
    }
}

// True only when the draft has been saved, which changesKept() relies on before it lets the
// changes go.
bool TeacherWindow::save()
{
    if (m_busy)
        return false;
    if (!m_editedFile)
        return saveAs();
    if (!savable())
        return false;
    const auto folder = m_editedFile->parent_path();
    const auto outcome = checker::saveInPlace(folder, savedTest(draft(), fs::path(*m_editedFile).filename().string()));
    const QString told = utf8(checker::messages::saveTold(outcome));
    using Result = checker::SaveOutcome::Result;
    // Unchanged counts as success beside Saved; any other result leaves the draft marked as
    // modified, so the teacher is still asked before losing it.
    if (outcome.result != Result::Saved && outcome.result != Result::Unchanged) {
        m_dialogs.error(this, QStringLiteral("Тест не збережено"), told);
        return false;
    }
    m_status->setText(told);
    saved(*m_editedFile);
    return true;
}

bool TeacherWindow::saveAs()
{
    if (m_busy || !savable())
        return false;
    const QString suggested = m_editedFile ? qtPathOf(m_editedFile->parent_path()) + QStringLiteral("-kopiia")
                                           : QDir::homePath() + QStringLiteral("/test");
    const auto chosen = m_dialogs.newPath(this, QStringLiteral("Нова тека для тесту"), suggested, {});
    if (chosen.isEmpty())
        return false;
    const auto outDir = diskPath(chosen);
    // A test that has a title file keeps its name in the new folder; a new one is named after the
    // folder.
    std::string titleName = m_editedFile ? m_editedFile->filename().string() : std::string();
    if (titleName.empty()) {
        // A path that ends in a slash has an empty file name, so the name is taken one step up:
        // both /a/test and /a/test/ give test.tst.
        titleName = outDir.filename().empty() ? outDir.parent_path().filename().string() : outDir.filename().string();
        titleName += ".tst";
    }
    const auto from = m_editedFile ? m_editedFile->parent_path() : fs::path();
    const auto outcome = checker::saveAsNew(outDir, savedTest(draft(), titleName), from);
    if (outcome.refusal != checker::CopyOutcome::Refusal::None) {
        m_dialogs.error(this, QStringLiteral("Тест не збережено"),
                        utf8(checker::messages::copyRefused(outcome, outDir)));
        return false;
    }
    m_status->setText(QStringLiteral("Тест збережено в нову теку."));
    // Made absolute, so that later saves and checks do not depend on the current folder.
    saved(fs::absolute(outDir / titleName));
    return true;
}

// The files are the draft now: what was found in the old ones is gone, and the checker reads
// the new ones.
void TeacherWindow::saved(const fs::path &titleFile)
{
    m_history.markSaved();
    // Set before showMarks(), which puts the name in the window's title, and before recheck(),
    // which reads it.
    m_editedFile = titleFile;
    m_fileFindings.clear();
    showMarks();
    recheck();
}

void TeacherWindow::recheck()
{
    if (!m_editedFile)
        return;
    // Copied for the worker, which must not read the window's members while the teacher goes on
    // working. The work is checked() and not opened(), so the draft and its undo steps stay.
    const auto titleFile = *m_editedFile;
    run(QStringLiteral("Перевірка тесту…"), [titleFile] { return checked(titleFile); });
}

void TeacherWindow::chooseTest()
{
    if (m_busy || !changesKept())
        return;
    const auto folder =
        m_dialogs.testFolder(this, m_titleFile ? qtPathOf(m_titleFile->parent_path()) : QDir::homePath());
    if (!folder.isEmpty())
        openTest(folder);
}

// Takes a test's folder or a file in it. It does not ask about unsaved changes, which the opened
// test will replace; chooseTest() asks before calling it.
void TeacherWindow::openTest(const QString &path)
{
    const auto given = diskPath(path);
    run(QStringLiteral("Перевірка тесту…"), [given] {
        // A save that did not end is finished or undone before anything is read.
        std::error_code error;
        // The error code keeps a path that does not exist from throwing: it counts as no folder,
        // and its parent is used.
        const auto folder = fs::is_directory(given, error) ? given : given.parent_path();
        const QString recovery = utf8(checker::messages::recoveryTold(checker::recoverSave(folder)));
        const auto located = checker::locateTitleFile(given);
        if (located.problem != checker::Located::Problem::None) {
            WorkResult result{
                {}, fromUtf8(checker::messages::notLocated(located, given)), std::nullopt, std::nullopt, {}};
            // This result leaves told empty, so the news of the recovery is put before the
            // failure, where the teacher will see both in one box.
            if (!recovery.isEmpty())
                result.failure = recovery + QLatin1Char('\n') + result.failure;
            return result;
        }
        return opened(fs::absolute(located.titleFile), recovery);
    });
}

void TeacherWindow::writeFixedCopy()
{
    if (!m_titleFile || m_busy || !changesKept())
        return;
    const auto suggested = qtPathOf(m_titleFile->parent_path()) + QStringLiteral("-vypravlenyi");
    const auto outDir = m_dialogs.newPath(this, QStringLiteral("Нова тека для виправленої копії"), suggested, {});
    if (outDir.isEmpty())
        return;
    // The copy is made from the files last checked, not from the draft.
    const auto titleFile = *m_titleFile;
    const auto target = diskPath(outDir);
    run(QStringLiteral("Запис виправленої копії…"), [titleFile, target] {
        std::ostringstream out;
        std::ostringstream err;
        WorkResult result;
        // The report and the refusals are written to separate streams: the first goes to the
        // report's pane, the second to the error box. The check comes back through the last
        // argument.
        checker::fixTest(titleFile, target, out, err, &result.check);
        result.report = fromUtf8(std::move(out).str());
        result.failure = fromUtf8(err.str());
        // A check of another title file than the one given is a check of the copy, which is then
        // opened in the editor. Otherwise the draft stays as it was.
        if (result.check && result.check->titleFile != titleFile)
            result.opened = checker::openDraft(result.check->titleFile);
        return result;
    });
}

void TeacherWindow::importAiken()
{
    if (m_busy || !changesKept())
        return;
    const auto file = m_dialogs.aikenFile(this, startFolder());
    if (file.isEmpty())
        return;
    // The suggested folder stands beside the file and is named after it, without the last suffix:
    // /a/quiz.v2.txt gives /a/quiz.v2.
    const QFileInfo info(file);
    const auto outDir = m_dialogs.newPath(this, QStringLiteral("Нова тека для тесту"),
                                          info.absolutePath() + QLatin1Char('/') + info.completeBaseName(), {});
    if (outDir.isEmpty())
        return;
    checker::ImportOptions options;
    // An empty field leaves its option unset, which is not the same as asking for an empty title.
    if (!m_title->text().isEmpty())
        options.title = m_title->text().toStdString();
    if (!m_caption->text().isEmpty())
        options.caption = m_caption->text().toStdString();
    const auto source = diskPath(file);
    const auto target = diskPath(outDir);
    run(QStringLiteral("Імпорт файлу Aiken…"), [source, target, options] {
        const auto outcome = checker::importAiken(source, target, options);
        std::ostringstream out;
        std::ostringstream err;
        checker::printImport(out, err, outcome, source, target);
        WorkResult result{
            fromUtf8(std::move(out).str()), fromUtf8(std::move(err).str()), outcome.check, std::nullopt, {}};
        // A check is there when there is a test to read, and the editor goes over to it; without
        // one the draft stays.
        if (outcome.check)
            result.opened = checker::openDraft(outcome.check->titleFile);
        return result;
    });
}

void TeacherWindow::exportTest()
{
    // A combo box with nothing chosen gives -1, which must not reach the table.
    exportAs(std::max(0, m_format->currentIndex()));
}

// The exports read the test's files: changes not saved yet are saved first, or left out.
void TeacherWindow::exportAs(int index)
{
    if (!m_titleFile || m_busy || !changesKept())
        return;
    const auto &format = Formats[index];
    // The file is suggested beside the test's folder, not in it: /a/test/x.tst exported as GIFT
    // gives /a/x.gift.txt.
    const auto suggested = qtPathOf(m_titleFile->parent_path().parent_path() / m_titleFile->stem()) + QLatin1Char('.') +
                           QString::fromUtf8(format.extension);
    const auto outFile =
        m_dialogs.newPath(this, QStringLiteral("Новий файл для експорту"), suggested, QString::fromUtf8(format.filter));
    if (outFile.isEmpty())
        return;
    const auto titleFile = *m_titleFile;
    const auto target = diskPath(outFile);
    const auto kind = format.format;
    run(QStringLiteral("Експорт…"), [titleFile, target, kind] {
        const auto outcome = checker::exportTest(titleFile, kind, target, checker::pdfOf);
        std::ostringstream out;
        std::ostringstream err;
        checker::printExport(out, err, outcome, kind, target);
        // With neither a check nor a draft in the result, finish() changes the report alone and
        // leaves the editor and the findings be.
        return WorkResult{
            fromUtf8(std::move(out).str()), fromUtf8(std::move(err).str()), std::nullopt, std::nullopt, {}};
    });
}

// Runs one piece of work at a time in its own thread and brings its result to finish() in the
// window's thread. The work must not touch the window or its widgets, so callers capture copies of
// what it needs. A call while work runs is dropped.
void TeacherWindow::run(const QString &what, std::function<WorkResult()> work)
{
    if (m_busy)
        return;
    // The pressed button is disabled for the work, which moves the focus on; it comes back after.
    m_focusBeforeWork = focusWidget();
    setBusy(true);
    // Where Qt put the focus once the pressed button was disabled. finish() compares with it to
    // see whether the teacher has moved on since.
    m_focusDuringWork = focusWidget();
    m_status->setText(what);
    // Shared by the thread's function and the handler below, so it lives until both are done with
    // it. It needs no lock: the worker writes it before it finishes and the window reads it after.
    auto result = std::make_shared<WorkResult>();
    m_worker = QThread::create([result, work = std::move(work)] { *result = guarded(work); });
    connect(m_worker, &QThread::finished, this, [this, result] {
        // Let go before finish(), which opens boxes and tells its listeners; one of them may start
        // new work, and clearing m_worker afterwards would lose the new thread.
        m_worker->deleteLater();
        m_worker = nullptr;
        finish(*result);
    });
    m_worker->start();
    if (!m_worker->isRunning() && !m_worker->isFinished()) {
        // No thread could be made (its stack is memory too): the work is not done, and the
        // window says so rather than wait for it for ever.
        delete m_worker;
        m_worker = nullptr;
        finish(WorkResult{{}, fromUtf8(checker::messages::OutOfMemoryAnywhere), std::nullopt, std::nullopt, {}});
        return;
    }
    // Started after the thread without a race: the handler of its end runs in this same thread, so
    // it cannot stop the timer before this line.
    m_slowWork->start();
}

void TeacherWindow::finish(const WorkResult &result)
{
    m_status->clear();
    // An empty report leaves the former one on show.
    if (!result.report.isEmpty())
        m_report->setPlainText(result.report);
    if (result.check)
        showCheck(*result.check);
    if (result.opened) {
        // The opened test starts a history of its own, so undo ends at the state that was read.
        m_history = checker::DraftHistory(result.opened->draft);
        m_fileFindings = result.opened->findings;
        m_editedFile = result.opened->check.titleFile;
        m_questions->setCurrentRow(-1);
        select(1);
        showDraft();
    }
    // After showCheck(), which sets the m_titleFile that this reads, and before the focus goes
    // back, as a disabled button cannot take it.
    setBusy(false);
    // Unless the teacher has gone elsewhere meanwhile. Before the error box, to which the
    // focus comes back when it closes.
    if (m_focusBeforeWork && m_focusBeforeWork->isEnabled() && focusWidget() == m_focusDuringWork)
        m_focusBeforeWork->setFocus(Qt::OtherFocusReason);
    if (!result.told.isEmpty())
        m_dialogs.inform(this, QStringLiteral("Збереження завершено"), result.told);
    if (!result.failure.isEmpty()) {
        // The status bar has room for one line, so it gets the first; the box tells the whole.
        m_status->setText(result.failure.section(QLatin1Char('\n'), 0, 0));
        m_dialogs.error(this, QStringLiteral("Не зроблено"), result.failure.trimmed());
    }
    // Sent last, when the boxes are closed and the window is ready for new work.
    emit workFinished();
}

void TeacherWindow::showCheck(const checker::CheckResult &check)
{
    namespace messages = checker::messages;
    // From here on the export and the corrected copy work on this test; finish() enables them just
    // after.
    m_titleFile = check.titleFile;
    m_testPath->setText(qtPathOf(check.titleFile));
    QStringList summary{fromUtf8(messages::titleShown(check.load)), fromUtf8(messages::countShown(check.load))};
    if (check.loadFailure)
        summary << fromUtf8(messages::LoadFails) << fromUtf8(*check.loadFailure);
    else
        summary << fromUtf8(messages::LoadSucceeds);
    summary << fromUtf8(messages::summary(checker::exitStatusOf(check), checker::namesUnreachable(check)));
    m_summary->setText(summary.join(QLatin1Char('\n')));

    m_findings->clear();
    // Pointers into the check's own list, enough to order the findings without copying them; they
    // are good while the check is, which is to the end of this method.
    std::vector<const checker::Finding *> ordered;
    for (const auto &finding : check.findings)
        ordered.push_back(&finding);
    // Puts the findings that stop the test from loading first and keeps the order within each
    // group, which a plain partition need not do: warning 1, error 1, warning 2, error 2 become
    // error 1, error 2, warning 1, warning 2.
    std::stable_partition(ordered.begin(), ordered.end(),
                          [](const checker::Finding *f) { return checker::stopsLoad(f->fault); });
    for (const auto *f : ordered) {
        const bool fault = checker::stopsLoad(f->fault);
        auto *item = new QTreeWidgetItem(
            m_findings, {fault ? QStringLiteral("Помилка") : QStringLiteral("Попередження"),
                         fromUtf8(messages::location(f->file, f->line, f->lastLine)), fromUtf8(messages::finding(*f))});
        // The full text as a tip, for when the column is too narrow for it.
        item->setToolTip(2, item->text(2));
        // The questions as read, under the finding that asks the teacher to look through them.
        if (checker::mayHaveShifted(*f)) {
            for (const auto &question : check.asRead)
                new QTreeWidgetItem(item, {QString(), QString(), fromUtf8(messages::asRead(question, f->fault))});
            item->setExpanded(true);
        }
    }
    // A row that says so, as an empty list could be taken for a check not made.
    if (check.findings.empty())
        new QTreeWidgetItem(m_findings, {QString(), QString(), fromUtf8(messages::NoProblems)});
    m_findings->resizeColumnToContents(0);
    m_findings->resizeColumnToContents(1);
}

// Switches what must not start during work. The editor's fields are not among them, so the teacher
// can go on typing. The bar is not shown here but by the timer that run() starts.
void TeacherWindow::setBusy(bool busy)
{
    m_busy = busy;
    if (!busy) {
        // Otherwise a timer still pending would show the bar after the work had ended.
        m_slowWork->stop();
        m_progress->hide();
    }
    // Goes by the checked test and not by the edited one, because the corrected copy and the
    // exports read its files.
    const bool haveTest = m_titleFile.has_value();
    m_choose->setEnabled(!busy);
    m_import->setEnabled(!busy);
    m_fix->setEnabled(!busy && haveTest);
    m_export->setEnabled(!busy && haveTest);
    m_format->setEnabled(!busy && haveTest);
    for (auto *a : std::as_const(m_workActions))
        a->setEnabled(!busy);
    for (auto *a : std::as_const(m_testActions))
        a->setEnabled(!busy && haveTest);
}
