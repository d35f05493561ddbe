// SPDX-License-Identifier: GPL-3.0-or-later
#include "teacher/teacherdialogs.h"
#include "teacher/teacherwindow.h"

#include "tests/support/qt_path.h"
#include "tests/support/scratch_folder.h"

#include <QAccessible>
#include <QApplication>
#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QSignalSpy>
#include <QTest>
#include <QTreeWidget>

#include <deque>

namespace {

// Answers the window's questions from a queue and keeps the errors it shows.
class AnsweringDialogs : public TeacherDialogs {
public:
    std::deque<QString> answers;
    QStringList errors;
    QStringList asked;

    QString testFolder(QWidget *, const QString &) override { return next(QStringLiteral("folder")); }
    QString aikenFile(QWidget *, const QString &) override { return next(QStringLiteral("aiken")); }
    QString newPath(QWidget *, const QString &caption, const QString &, const QString &) override
    {
        return next(caption);
    }
    void error(QWidget *, const QString &, const QString &text) override { errors << text; }

private:
    QString next(const QString &what)
    {
        asked << what;
        if (answers.empty())
            return {};
        auto answer = answers.front();
        answers.pop_front();
        return answer;
    }
};

QByteArray readFile(const QString &path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

} // namespace

class TeacherWindowTest : public QObject {
    Q_OBJECT
private slots:
    void init()
    {
        m_dialogs = std::make_unique<AnsweringDialogs>();
        m_window = std::make_unique<TeacherWindow>(*m_dialogs);
        m_window->show();
        m_scratch = std::make_unique<testsupport::ScratchFolder>();
    }
    void cleanup()
    {
        m_window.reset();
        m_dialogs.reset();
        m_scratch.reset();
    }

    void opensTheSampleClean();
    void showsFaultsFirstAndWritesTheCorrectedCopy();
    void importsAnAikenFileAndShowsTheNewTest();
    void refusedImportIsShownWithItsReason();
    void exportsEachFormat_data();
    void exportsEachFormat();
    void exportOverAFileIsRefusedWithItsReason();
    void everyControlIsNamedAndReachedByKeyboard();
    void focusComesBackAfterTheWork_data();
    void focusComesBackAfterTheWork();
    void hugeTitleShowsItsStart();
    void opensAFolderNamedInWindows1251();

private:
    // Clicks the button and waits for the work it starts.
    void clickAndWait(const QString &accessibleName)
    {
        QSignalSpy finished(m_window.get(), &TeacherWindow::workFinished);
        button(accessibleName)->click();
        QVERIFY(finished.wait(10000));
        QVERIFY(!m_window->findChild<QProgressBar *>()->isVisible());
    }
    QPushButton *button(const QString &accessibleName)
    {
        for (auto *b : m_window->findChildren<QPushButton *>()) {
            if (b->accessibleName() == accessibleName)
                return b;
        }
        qFatal("no button %s", qPrintable(accessibleName));
    }
    QTreeWidget *findings() { return m_window->findChild<QTreeWidget *>(); }
    QString report() { return m_window->findChild<QPlainTextEdit *>()->toPlainText(); }
    QString scratch(const QString &name) { return QDir(testsupport::qtPath(m_scratch->path())).filePath(name); }
    // The window shows paths the system's way (backslashes on Windows); empty when not there.
    static QString canonical(const QString &path) { return QFileInfo(path).canonicalFilePath(); }
    void openFolder(const QString &folder)
    {
        m_dialogs->answers.push_back(folder);
        clickAndWait(QStringLiteral("Вибрати теку з тестом"));
    }
    QString faultyTest()
    {
        // A blank after the first key stops the load; key 9 only spoils question 2.
        testsupport::TestFiles files;
        files.title = "Test\r\n";
        files.kod = "1 \r\n9\r\n";
        files.vop = "Q1\r\nQ2\r\n";
        files.otv = "a\r\nb\r\nc\r\nd\r\ne\r\na\r\nb\r\nc\r\nd\r\ne\r\n";
        m_scratch->writeTest(files, "faulty", "t.tst");
        return scratch(QStringLiteral("faulty"));
    }

    std::unique_ptr<testsupport::ScratchFolder> m_scratch;
    std::unique_ptr<AnsweringDialogs> m_dialogs;
    std::unique_ptr<TeacherWindow> m_window;
};

void TeacherWindowTest::opensTheSampleClean()
{
    openFolder(QStringLiteral(KVARTOL_SAMPLE_DIR));
    QVERIFY(m_window->shownTest().endsWith(QStringLiteral("heohrafiia.tst")));
    QCOMPARE(findings()->topLevelItemCount(), 1);
    QCOMPARE(findings()->topLevelItem(0)->text(2), QStringLiteral("Проблем не знайдено."));
    QVERIFY(report().contains(QStringLiteral("Кількість питань: 12")));
    QVERIFY(m_dialogs->errors.isEmpty());
}

void TeacherWindowTest::showsFaultsFirstAndWritesTheCorrectedCopy()
{
    openFolder(faultyTest());
    QVERIFY(findings()->topLevelItemCount() >= 2);
    const auto *first = findings()->topLevelItem(0);
    QCOMPARE(first->text(0), QStringLiteral("Помилка"));
    QCOMPARE(first->text(1), QStringLiteral("kod.txt, рядок 1"));
    QCOMPARE(findings()->topLevelItem(findings()->topLevelItemCount() - 1)->text(0), QStringLiteral("Попередження"));

    m_dialogs->answers.push_back(scratch(QStringLiteral("copy")));
    clickAndWait(QStringLiteral("Записати виправлену копію"));
    QVERIFY2(m_dialogs->errors.isEmpty(), qPrintable(m_dialogs->errors.join('\n')));
    QCOMPARE(readFile(scratch(QStringLiteral("copy/kod.txt"))), QByteArray("1\r\n9\r\n"));
    QVERIFY(report().contains(QStringLiteral("прибрано пробіли біля ключа")));
    // The copy is what the window shows now: it loads, with key 9 left as a warning.
    QCOMPARE(canonical(m_window->shownTest()), canonical(scratch(QStringLiteral("copy/t.tst"))));
    QCOMPARE(findings()->topLevelItem(0)->text(0), QStringLiteral("Попередження"));
    QCOMPARE(readFile(scratch(QStringLiteral("faulty/kod.txt"))), QByteArray("1 \r\n9\r\n"));
}

void TeacherWindowTest::importsAnAikenFileAndShowsTheNewTest()
{
    m_scratch->write("fizyka.txt", "Що вимірюють у ньютонах?\nA. Масу\nB) Силу\nC. Час\nD. Довжину\nE. Тиск\nANSWER: B\n");
    for (auto *edit : m_window->findChildren<QLineEdit *>()) {
        if (edit->accessibleName() == QStringLiteral("Назва нового тесту"))
            edit->setText(QStringLiteral("Фізика"));
    }
    m_dialogs->answers = {scratch(QStringLiteral("fizyka.txt")), scratch(QStringLiteral("new"))};
    clickAndWait(QStringLiteral("Імпортувати файл Aiken"));
    QVERIFY2(m_dialogs->errors.isEmpty(), qPrintable(m_dialogs->errors.join('\n')));
    QVERIFY(report().contains(QStringLiteral("Тест записано: 1 питання")));
    QVERIFY(report().contains(QStringLiteral("Підсумок: тест готовий (код виходу 0)")));
    QVERIFY(QFile::exists(scratch(QStringLiteral("new/fizyka.tst"))));
    QCOMPARE(canonical(m_window->shownTest()), canonical(scratch(QStringLiteral("new/fizyka.tst"))));
    QCOMPARE(readFile(scratch(QStringLiteral("new/kod.txt"))), QByteArray("2\r\n"));
}

void TeacherWindowTest::refusedImportIsShownWithItsReason()
{
    m_scratch->write("bad.txt", "Q?\nA. a\nB. b\nANSWER: A\n");
    m_dialogs->answers = {scratch(QStringLiteral("bad.txt")), scratch(QStringLiteral("new"))};
    clickAndWait(QStringLiteral("Імпортувати файл Aiken"));
    QCOMPARE(m_dialogs->errors.size(), 1);
    QVERIFY2(m_dialogs->errors[0].contains(QStringLiteral("bad.txt, рядок 1: у питання 2 варіантів")),
             qPrintable(m_dialogs->errors[0]));
    QVERIFY(!QFileInfo::exists(scratch(QStringLiteral("new"))));
}

void TeacherWindowTest::exportsEachFormat_data()
{
    QTest::addColumn<int>("format");
    QTest::addColumn<QByteArray>("holds");
    QTest::newRow("aiken") << 0 << QByteArray("ANSWER: C\r\n");
    QTest::newRow("gift") << 1 << QByteArray("\t=\xD0\x93\xD0\xBE\xD0\xB2\xD0\xB5\xD1\x80\xD0\xBB\xD0\xB0\r\n"); // "=Говерла"
    QTest::newRow("moodle-xml") << 2 << QByteArray("<question type=\"multichoice\">");
    QTest::newRow("pdf") << 3 << QByteArray("/BaseFont /LiberationSans");
}

void TeacherWindowTest::exportsEachFormat()
{
    QFETCH(int, format);
    QFETCH(QByteArray, holds);
    openFolder(QStringLiteral(KVARTOL_SAMPLE_DIR));
    m_window->findChild<QComboBox *>()->setCurrentIndex(format);
    m_dialogs->answers.push_back(scratch(QStringLiteral("out")));
    clickAndWait(QStringLiteral("Експортувати тест"));
    QVERIFY2(m_dialogs->errors.isEmpty(), qPrintable(m_dialogs->errors.join('\n')));
    QVERIFY(readFile(scratch(QStringLiteral("out"))).contains(holds));
    QVERIFY(report().contains(QStringLiteral("12 питань у файл")));
}

void TeacherWindowTest::exportOverAFileIsRefusedWithItsReason()
{
    openFolder(QStringLiteral(KVARTOL_SAMPLE_DIR));
    m_scratch->write("mine.xml", "mine");
    m_dialogs->answers.push_back(scratch(QStringLiteral("mine.xml")));
    clickAndWait(QStringLiteral("Експортувати тест"));
    QCOMPARE(m_dialogs->errors.size(), 1);
    QVERIFY2(m_dialogs->errors[0].contains(QStringLiteral("уже існує")), qPrintable(m_dialogs->errors[0]));
    QCOMPARE(readFile(scratch(QStringLiteral("mine.xml"))), QByteArray("mine"));
}

void TeacherWindowTest::focusComesBackAfterTheWork_data()
{
    QTest::addColumn<QString>("pressed");
    QTest::addColumn<QStringList>("answers");
    QTest::addColumn<int>("errors");
    const QString sample = QStringLiteral(KVARTOL_SAMPLE_DIR);
    QTest::newRow("test folder") << QStringLiteral("Вибрати теку з тестом") << QStringList{sample} << 0;
    QTest::newRow("missing folder") << QStringLiteral("Вибрати теку з тестом")
                                    << QStringList{sample + QStringLiteral("/немає")} << 1;
    QTest::newRow("corrected copy") << QStringLiteral("Записати виправлену копію") << QStringList{QStringLiteral("copy")} << 0;
    QTest::newRow("export") << QStringLiteral("Експортувати тест") << QStringList{QStringLiteral("out.txt")} << 0;
    QTest::newRow("refused import") << QStringLiteral("Імпортувати файл Aiken")
                                    << QStringList{QStringLiteral("bad.txt"), QStringLiteral("new")} << 1;
}

void TeacherWindowTest::focusComesBackAfterTheWork()
{
    QFETCH(QString, pressed);
    QFETCH(QStringList, answers);
    QFETCH(int, errors);
    openFolder(QStringLiteral(KVARTOL_SAMPLE_DIR));
    m_scratch->write("bad.txt", "Q?\nA. a\nB. b\nANSWER: A\n");
    for (const QString &answer : answers)
        m_dialogs->answers.push_back(QFileInfo(answer).isAbsolute() ? answer : scratch(answer));
    QVERIFY(QTest::qWaitForWindowActive(m_window.get()));
    // As the teacher presses it, by the keyboard: the button has the focus.
    QPushButton *b = button(pressed);
    b->setFocus(Qt::TabFocusReason);
    QSignalSpy finished(m_window.get(), &TeacherWindow::workFinished);
    QTest::keyClick(b, Qt::Key_Space);
    QVERIFY(finished.wait(10000));
    QCOMPARE(m_dialogs->errors.size(), errors);
    QCOMPARE(QApplication::focusWidget(), b);
}

void TeacherWindowTest::everyControlIsNamedAndReachedByKeyboard()
{
    for (auto *widget : m_window->findChildren<QWidget *>()) {
        if (qobject_cast<QPushButton *>(widget) || qobject_cast<QLineEdit *>(widget) ||
            qobject_cast<QComboBox *>(widget) || qobject_cast<QTreeWidget *>(widget) ||
            qobject_cast<QPlainTextEdit *>(widget) || qobject_cast<QProgressBar *>(widget))
            QVERIFY2(!widget->accessibleName().isEmpty(), widget->metaObject()->className());
        if (auto *b = qobject_cast<QPushButton *>(widget))
            QVERIFY2(b->text().contains(QLatin1Char('&')), qPrintable(b->text()));
    }
    // No two controls share an underlined letter, or Alt with it would reach only one of them.
    QStringList letters;
    for (auto *widget : m_window->findChildren<QWidget *>()) {
        QString text;
        if (auto *b = qobject_cast<QPushButton *>(widget))
            text = b->text();
        else if (auto *l = qobject_cast<QLabel *>(widget); l && l->buddy())
            text = l->text();
        const auto at = text.indexOf(QLatin1Char('&'));
        if (at >= 0)
            letters << text.mid(at + 1, 1).toLower();
    }
    QCOMPARE(QSet<QString>(letters.begin(), letters.end()).size(), letters.size());
    // Every field has a label whose mnemonic reaches it.
    int buddies = 0;
    for (auto *label : m_window->findChildren<QLabel *>())
        buddies += label->buddy() != nullptr ? 1 : 0;
    QCOMPARE(buddies, 6);
}

// A folder unpacked from a Windows archive as it was: Qt's dialog gives its name with
// replacement characters, which the window must still take to the folder the checker reads.
void TeacherWindowTest::opensAFolderNamedInWindows1251()
{
#ifdef _WIN32
    QSKIP("Windows names are UTF-16: no name of Windows-1251 bytes is there");
#else
    const std::string bytes = "\xD2\xE5\xF1\xF2"; // "Тест" in Windows-1251
    m_scratch->writeTest(testsupport::TestFiles{}, bytes, "t.tst");
    const QString shown = QFile::decodeName(QByteArray::fromStdString((m_scratch->path() / bytes).native()));
    QVERIFY(shown.contains(QChar::ReplacementCharacter));
    openFolder(shown);
    QVERIFY2(report().contains(QStringLiteral("Кількість питань: 2")), qPrintable(report()));
    QVERIFY(m_dialogs->errors.isEmpty());
#endif
}

QTEST_MAIN(TeacherWindowTest)
#include "teacher_window_test.moc"

void TeacherWindowTest::hugeTitleShowsItsStart()
{
    // A title line of 20 MB: the summary and the report show its start, cut, not all of it.
    testsupport::TestFiles files;
    std::string title;
    for (const char *word = "\xd2\xe5\xec\xe0 "; title.size() < 20'000'000;) // "Тема " in Windows-1251
        title += word;
    files.title = title + "\r\n1\r\n";
    files.kod = "1\r\n";
    files.vop = "Q\r\n";
    files.otv = "a\r\nb\r\nc\r\nd\r\ne\r\n";
    m_scratch->writeTest(files, "huge", "t.tst");
    title.clear();
    openFolder(scratch(QStringLiteral("huge")));

    const qsizetype most = 4 << 20; // far more than any screen shows, far less than the title
    QString shown;
    for (auto *label : m_window->findChildren<QLabel *>()) {
        if (label->accessibleName() == QStringLiteral("Підсумок перевірки"))
            shown = label->text();
    }
    QVERIFY(shown.contains(QStringLiteral("Тема Тема Тема")));
    QVERIFY2(shown.size() < most, qPrintable(QString::number(shown.size())));
    const QString whole = report();
    QVERIFY(whole.contains(QStringLiteral("Тема Тема Тема")));
    QVERIFY(whole.contains(u'…'));
    QVERIFY2(whole.size() < most, qPrintable(QString::number(whole.size())));
    QVERIFY(m_dialogs->errors.isEmpty());
}
