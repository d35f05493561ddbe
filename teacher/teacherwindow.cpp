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
#include "checker/report.h"
#include "checker/testexport.h"
#include "checker/pdf/pdfexport.h"

#include "ui/screenful.h"

#include <QComboBox>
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
#include <sstream>
#include <string_view>

namespace {

namespace fs = std::filesystem;

constexpr int SlowWorkMs = 500;

// How much of a line is shown (screenfulBytes), set by the window for its work's threads.
std::atomic<std::size_t> shownLineBytes{std::size_t{1} << 20};

// A report's line can hold a test's line, as long as its file: of each, what a screen holds
// becomes text, and a cut line ends in "…".
QString fromUtf8(std::string_view text)
{
    const std::size_t most = shownLineBytes;
    QString shown;
    while (true) {
        const std::size_t end = text.find('\n');
        const std::string_view line = text.substr(0, end);
        const std::string_view start = ui::utf8Start(line, most);
        shown += QString::fromUtf8(start.data(), static_cast<qsizetype>(start.size()));
        if (start.size() < line.size())
            shown += u'…';
        if (end == std::string_view::npos)
            return shown;
        shown += u'\n';
        text.remove_prefix(end + 1);
    }
}

struct Format {
    checker::ExportFormat format;
    const char *label;
    const char *extension;
    const char *filter;
};

const Format Formats[] = {
    {checker::ExportFormat::Aiken, "Aiken (.txt)", "txt", "Aiken (*.txt)"},
    {checker::ExportFormat::Gift, "GIFT (.gift.txt)", "gift.txt", "GIFT (*.txt)"},
    {checker::ExportFormat::MoodleXml, "Moodle XML (.xml)", "xml", "Moodle XML (*.xml)"},
    {checker::ExportFormat::Pdf, "PDF для друку (.pdf)", "pdf", "PDF (*.pdf)"},
};

// The command line's words for what stopped the work.
WorkResult guarded(const std::function<WorkResult()> &work)
{
    try {
        return work();
    } catch (const checker::CheckOutOfMemory &e) {
        return {{}, fromUtf8(checker::messages::checkOutOfMemory(e.file())), std::nullopt};
    } catch (const std::bad_alloc &) {
        return {{}, fromUtf8(checker::messages::OutOfMemoryAnywhere), std::nullopt};
    } catch (const std::exception &e) {
        return {{}, fromUtf8(checker::messages::unexpectedFailure(e.what())), std::nullopt};
    }
}

WorkResult checked(const fs::path &titleFile)
{
    WorkResult result;
    result.check = checker::checkTest(titleFile);
    std::ostringstream out;
    checker::printCheck(out, *result.check);
    result.report = fromUtf8(std::move(out).str());
    return result;
}

QPushButton *button(const QString &text, const QString &accessibleName, QWidget *parent)
{
    auto *b = new QPushButton(text, parent);
    b->setAccessibleName(accessibleName);
    return b;
}

} // namespace

TeacherWindow::TeacherWindow(TeacherDialogs &dialogs, QWidget *parent) : QWidget(parent), m_dialogs(dialogs)
{
    shownLineBytes = ui::screenfulBytes();
    setWindowTitle(QStringLiteral("KVARTOL: перевірка тестів для вчителя"));
    setObjectName(QStringLiteral("TeacherWindow"));

    auto *testLabel = new QLabel(QStringLiteral("&Тест:"), this);
    m_testPath = new QLineEdit(this);
    m_testPath->setReadOnly(true);
    m_testPath->setPlaceholderText(QStringLiteral("виберіть теку з тестом"));
    m_testPath->setAccessibleName(QStringLiteral("Тека з тестом"));
    testLabel->setBuddy(m_testPath);
    m_choose = button(QStringLiteral("&Вибрати теку з тестом…"), QStringLiteral("Вибрати теку з тестом"), this);

    m_summary = new QLabel(QStringLiteral("Виберіть теку з тестом, і тут буде видно, що покаже програма."), this);
    m_summary->setWordWrap(true);
    m_summary->setTextInteractionFlags(Qt::TextSelectableByMouse | Qt::TextSelectableByKeyboard);
    m_summary->setAccessibleName(QStringLiteral("Підсумок перевірки"));

    auto *findingsLabel = new QLabel(QStringLiteral("&Проблеми (спершу помилки, далі попередження):"), this);
    m_findings = new QTreeWidget(this);
    m_findings->setColumnCount(3);
    m_findings->setHeaderLabels({QStringLiteral("Вага"), QStringLiteral("Де"), QStringLiteral("Що не так")});
    m_findings->setRootIsDecorated(false);
    m_findings->setWordWrap(true);
    m_findings->setAccessibleName(QStringLiteral("Проблеми тесту"));
    m_findings->header()->setSectionResizeMode(2, QHeaderView::Stretch);
    findingsLabel->setBuddy(m_findings);

    m_fix = button(QStringLiteral("Записати в&иправлену копію…"), QStringLiteral("Записати виправлену копію"), this);
    m_format = new QComboBox(this);
    for (const auto &format : Formats)
        m_format->addItem(QString::fromUtf8(format.label));
    m_format->setAccessibleName(QStringLiteral("Формат експорту"));
    auto *formatLabel = new QLabel(QStringLiteral("&Формат:"), this);
    formatLabel->setBuddy(m_format);
    m_export = button(QStringLiteral("&Експортувати…"), QStringLiteral("Експортувати тест"), this);

    auto *importBox = new QGroupBox(QStringLiteral("Новий тест з файлу Aiken"), this);
    m_title = new QLineEdit(importBox);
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

    auto *reportLabel = new QLabel(QStringLiteral("&Звіт:"), this);
    m_report = new QPlainTextEdit(this);
    m_report->setReadOnly(true);
    m_report->setAccessibleName(QStringLiteral("Звіт"));
    reportLabel->setBuddy(m_report);

    m_progress = new QProgressBar(this);
    m_progress->setRange(0, 0); // how long the work takes is not known
    m_progress->setAccessibleName(QStringLiteral("Іде робота"));
    m_progress->hide();
    m_status = new QLabel(this);
    m_status->setAccessibleName(QStringLiteral("Стан"));
    m_slowWork = new QTimer(this);
    m_slowWork->setSingleShot(true);
    m_slowWork->setInterval(SlowWorkMs);
    connect(m_slowWork, &QTimer::timeout, m_progress, &QWidget::show);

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
    auto *statusRow = new QHBoxLayout;
    statusRow->addWidget(m_status, 1);
    statusRow->addWidget(m_progress);
    auto *layout = new QVBoxLayout(this);
    layout->addLayout(testRow);
    layout->addWidget(m_summary);
    layout->addWidget(findingsLabel);
    layout->addWidget(m_findings, 2);
    layout->addLayout(actionRow);
    layout->addWidget(importBox);
    layout->addWidget(reportLabel);
    layout->addWidget(m_report, 1);
    layout->addLayout(statusRow);

    connect(m_choose, &QPushButton::clicked, this, &TeacherWindow::chooseTest);
    connect(m_fix, &QPushButton::clicked, this, &TeacherWindow::writeFixedCopy);
    connect(m_export, &QPushButton::clicked, this, &TeacherWindow::exportTest);
    connect(m_import, &QPushButton::clicked, this, &TeacherWindow::importAiken);
    setBusy(false);
    resize(900, 700);
}

TeacherWindow::~TeacherWindow()
{
    if (m_worker != nullptr) {
        m_worker->wait();
        delete m_worker;
    }
}

QString TeacherWindow::shownTest() const
{
    return m_titleFile ? qtPathOf(*m_titleFile) : QString();
}

QString TeacherWindow::startFolder() const
{
    return m_titleFile ? qtPathOf(m_titleFile->parent_path().parent_path()) : QDir::homePath();
}

void TeacherWindow::chooseTest()
{
    const auto folder = m_dialogs.testFolder(this, m_titleFile ? qtPathOf(m_titleFile->parent_path()) : QDir::homePath());
    if (!folder.isEmpty())
        openTest(folder);
}

void TeacherWindow::openTest(const QString &path)
{
    const auto given = diskPath(path);
    run(QStringLiteral("Перевірка тесту…"), [given] {
        const auto located = checker::locateTitleFile(given);
        if (located.problem != checker::Located::Problem::None)
            return WorkResult{{}, fromUtf8(checker::messages::notLocated(located, given)), std::nullopt};
        return checked(fs::absolute(located.titleFile));
    });
}

void TeacherWindow::writeFixedCopy()
{
    if (!m_titleFile)
        return;
    const auto suggested = qtPathOf(m_titleFile->parent_path()) + QStringLiteral("-vypravlenyi");
    const auto outDir = m_dialogs.newPath(this, QStringLiteral("Нова тека для виправленої копії"), suggested, {});
    if (outDir.isEmpty())
        return;
    const auto titleFile = *m_titleFile;
    const auto target = diskPath(outDir);
    run(QStringLiteral("Запис виправленої копії…"), [titleFile, target] {
        std::ostringstream out;
        std::ostringstream err;
        WorkResult result;
        checker::fixTest(titleFile, target, out, err, &result.check);
        result.report = fromUtf8(std::move(out).str());
        result.failure = fromUtf8(err.str());
        return result;
    });
}

void TeacherWindow::importAiken()
{
    const auto file = m_dialogs.aikenFile(this, startFolder());
    if (file.isEmpty())
        return;
    const QFileInfo info(file);
    const auto outDir = m_dialogs.newPath(this, QStringLiteral("Нова тека для тесту"),
                                          info.absolutePath() + QLatin1Char('/') + info.completeBaseName(), {});
    if (outDir.isEmpty())
        return;
    checker::ImportOptions options;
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
        return WorkResult{fromUtf8(std::move(out).str()), fromUtf8(std::move(err).str()), outcome.check};
    });
}

void TeacherWindow::exportTest()
{
    if (!m_titleFile)
        return;
    const auto &format = Formats[std::max(0, m_format->currentIndex())];
    const auto suggested = qtPathOf(m_titleFile->parent_path().parent_path() / m_titleFile->stem()) +
                           QLatin1Char('.') + QString::fromUtf8(format.extension);
    const auto outFile = m_dialogs.newPath(this, QStringLiteral("Новий файл для експорту"), suggested,
                                           QString::fromUtf8(format.filter));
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
        return WorkResult{fromUtf8(std::move(out).str()), fromUtf8(std::move(err).str()), std::nullopt};
    });
}

void TeacherWindow::run(const QString &what, std::function<WorkResult()> work)
{
    if (m_busy)
        return;
    // The pressed button is disabled for the work, which moves the focus on; it comes back after.
    m_focusBeforeWork = focusWidget();
    setBusy(true);
    m_focusDuringWork = focusWidget();
    m_status->setText(what);
    auto result = std::make_shared<WorkResult>();
    m_worker = QThread::create([result, work = std::move(work)] { *result = guarded(work); });
    connect(m_worker, &QThread::finished, this, [this, result] {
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
        finish(WorkResult{{}, fromUtf8(checker::messages::OutOfMemoryAnywhere), std::nullopt});
        return;
    }
    m_slowWork->start();
}

void TeacherWindow::finish(const WorkResult &result)
{
    m_status->clear();
    if (!result.report.isEmpty())
        m_report->setPlainText(result.report);
    if (result.check)
        showCheck(*result.check);
    setBusy(false);
    // Unless the teacher has gone elsewhere meanwhile. Before the error box, to which the
    // focus comes back when it closes.
    if (m_focusBeforeWork && m_focusBeforeWork->isEnabled() && focusWidget() == m_focusDuringWork)
        m_focusBeforeWork->setFocus(Qt::OtherFocusReason);
    if (!result.failure.isEmpty()) {
        m_status->setText(result.failure.section(QLatin1Char('\n'), 0, 0));
        m_dialogs.error(this, QStringLiteral("Не зроблено"), result.failure.trimmed());
    }
    emit workFinished();
}

void TeacherWindow::showCheck(const checker::CheckResult &check)
{
    namespace messages = checker::messages;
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
    std::vector<const checker::Finding *> ordered;
    for (const auto &finding : check.findings)
        ordered.push_back(&finding);
    std::stable_partition(ordered.begin(), ordered.end(),
                          [](const checker::Finding *f) { return checker::stopsLoad(f->fault); });
    for (const auto *f : ordered) {
        const bool fault = checker::stopsLoad(f->fault);
        auto *item = new QTreeWidgetItem(m_findings, {fault ? QStringLiteral("Помилка") : QStringLiteral("Попередження"),
                                                      fromUtf8(messages::location(f->file, f->line, f->lastLine)),
                                                      fromUtf8(messages::finding(*f))});
        item->setToolTip(2, item->text(2));
        // The questions as read, under the finding that asks the teacher to look through them.
        if (checker::mayHaveShifted(*f)) {
            for (const auto &question : check.asRead)
                new QTreeWidgetItem(item, {QString(), QString(), fromUtf8(messages::asRead(question, f->fault))});
            item->setExpanded(true);
        }
    }
    if (check.findings.empty())
        new QTreeWidgetItem(m_findings, {QString(), QString(), fromUtf8(messages::NoProblems)});
    m_findings->resizeColumnToContents(0);
    m_findings->resizeColumnToContents(1);
}

void TeacherWindow::setBusy(bool busy)
{
    m_busy = busy;
    if (!busy) {
        m_slowWork->stop();
        m_progress->hide();
    }
    const bool haveTest = m_titleFile.has_value();
    m_choose->setEnabled(!busy);
    m_import->setEnabled(!busy);
    m_fix->setEnabled(!busy && haveTest);
    m_export->setEnabled(!busy && haveTest);
    m_format->setEnabled(!busy && haveTest);
}
