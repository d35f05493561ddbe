// SPDX-License-Identifier: GPL-3.0-or-later
#include "teacher/questionpreview.h"
#include "teacher/teacherdialogs.h"
#include "teacher/teacherwindow.h"

#include "tests/support/qt_path.h"
#include "tests/support/scratch_folder.h"
#include "ui/widgets/memo.h"

#include <QAccessible>
#include <QApplication>
#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLabel>
#include <QMenuBar>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QListWidget>
#include <QProgressBar>
#include <QPushButton>
#include <QRadioButton>
#include <QTabWidget>
#include <QSignalSpy>
#include <QTest>
#include <QTreeWidget>

#include <deque>

namespace {

// Answers the window's questions from a queue and keeps the errors it shows.
class AnsweringDialogs : public TeacherDialogs {
public:
    // Replies for the dialogs that ask for a path, taken from the front. A test queues them in the
    // order in which the window will ask.
    std::deque<QString> answers;
    QStringList errors;
    // The questions in the order they came: "folder", "aiken", a new path's caption, "unsaved" or
    // "goOn". Errors and notices are kept in lists of their own.
    QStringList asked;

    QString testFolder(QWidget *, const QString &) override { return next(QStringLiteral("folder")); }
    QString aikenFile(QWidget *, const QString &) override { return next(QStringLiteral("aiken")); }
    QString newPath(QWidget *, const QString &caption, const QString &, const QString &) override
    {
        // The caption itself is logged, so a test can tell which new path was asked for.
        return next(caption);
    }
    void error(QWidget *, const QString &, const QString &text) override { errors << text; }
    void inform(QWidget *, const QString &, const QString &text) override { told << text; }
    Unsaved unsaved(QWidget *, const QString &) override
    {
        asked << QStringLiteral("unsaved");
        return unsavedAnswer;
    }
    bool goOn(QWidget *, const QString &, const QString &text) override
    {
        asked << QStringLiteral("goOn");
        goOnTexts << text;
        return goOnAnswer;
    }

    QStringList told;
    QStringList goOnTexts;
    // Cancel unless a test sets it, so a question that was not expected keeps the window open and
    // makes close() return false.
    Unsaved unsavedAnswer = Unsaved::Cancel;
    bool goOnAnswer = true;

private:
    QString next(const QString &what)
    {
        // Logged before the queue is looked at, so a question with no reply left is recorded too.
        // It then gets a null string.
        asked << what;
        if (answers.empty())
            return {};
        auto answer = answers.front();
        answers.pop_front();
        return answer;
    }
};

// A file that cannot be opened reads as empty, so a comparison with expected bytes fails instead
// of stopping the program.
QByteArray readFile(const QString &path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

} // namespace

// Qt Test calls init before and cleanup after each test and each data row, so every one starts
// with a new window, an empty answer queue and its own scratch folder. The private helpers drive
// the window by accessible names, as a screen reader would find its controls.
class TeacherWindowTest : public QObject {
    Q_OBJECT
private slots:
    void init()
    {
        m_dialogs = std::make_unique<AnsweringDialogs>();
        // The window works with these very dialogs, not a copy: the tests read afterwards what it
        // asked and showed. They must be made before it.
        m_window = std::make_unique<TeacherWindow>(*m_dialogs);
        m_window->show();
        m_window->activateWindow();
        // Focus and shortcuts work only in the active window, and the keyboard tests rely on both.
        QVERIFY(QTest::qWaitForWindowActive(m_window.get()));
        m_scratch = std::make_unique<testsupport::ScratchFolder>();
    }
    void cleanup()
    {
        // The window goes first, since it refers to the dialogs. The scratch folder goes last,
        // when no window is left that could use its files.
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
    void editsTheSampleSavesAndReopens();
    void newTestWrittenAndSavedByKeyboard();
    void faultyFolderShowsItsFindingsOnTheirQuestions();
    void uncodableCharacterStopsTheSaveUntilReplaced();
    void shiftedChoicesAreAskedAboutBeforeASave();
    void undoAndRedoEveryChange();
    void dropInTheListMovesTheQuestion();
    void opensAFolderASaveWasStoppedIn();
    void unsavedChangesAsk_data();
    void unsavedChangesAsk();
    void previewFollowsTheTypingAndTakesTheTest();

private:
    // Clicks the button and waits for the work it starts.
    void clickAndWait(const QString &accessibleName, int waitMs = 10000)
    {
        // The spy has to exist before the click. wait() counts only signals that come while it
        // runs, so this helper suits work that ends through the event loop, not work finished
        // inside click().
        QSignalSpy finished(m_window.get(), &TeacherWindow::workFinished);
        button(accessibleName)->click();
        QVERIFY(finished.wait(waitMs));
        // By the time the end of the work is reported, the progress bar has to be hidden again.
        QVERIFY(!m_window->findChild<QProgressBar *>()->isVisible());
    }
    QPushButton *button(const QString &accessibleName)
    {
        for (auto *b : m_window->findChildren<QPushButton *>()) {
            if (b->accessibleName() == accessibleName)
                return b;
        }
        // Ends the whole test program, so callers use the result without a null check. A renamed
        // button shows up here by the name that was looked for.
        qFatal("no button %s", qPrintable(accessibleName));
    }
    // Takes the window's first tree widget; a second one added to the window could be found in its
    // place.
    QTreeWidget *findings() { return m_window->findChild<QTreeWidget *>(); }
    // The search covers widgets of type W, so the same accessible name on another kind of control
    // does not disturb it.
    template <class W>
    W *named(const QString &accessibleName)
    {
        for (auto *w : m_window->findChildren<W *>()) {
            if (w->accessibleName() == accessibleName)
                return w;
        }
        qFatal("no control %s", qPrintable(accessibleName));
    }
    QLineEdit *field(const QString &accessibleName) { return named<QLineEdit>(accessibleName); }
    QListWidget *questions() { return named<QListWidget>(QStringLiteral("Питання тесту")); }
    // Types into a field as the teacher does, with the keyboard.
    void type(const QString &accessibleName, const QString &text)
    {
        auto *f = field(accessibleName);
        f->setFocus(Qt::OtherFocusReason);
        // Puts the caret behind the text already there, so what follows is appended. The tests
        // that add " (A & B)" to a question count on it.
        QTest::keyClick(f, Qt::Key_End);
        typeHere(text);
    }
    // Letters of any script, as a keyboard layout gives them.
    static void typeHere(const QString &text)
    {
        // The letter travels as the event's text, because Cyrillic letters have no key codes here.
        // Each one is an event of its own, so a word of five letters reaches the field as five
        // edits.
        for (const QChar c : text)
            QTest::sendKeyEvent(QTest::Click, QApplication::focusWidget(), Qt::Key_unknown, QString(c), Qt::NoModifier);
    }
    void keys(QKeyCombination combination)
    {
        // With no focus widget the key goes to the window itself, as keyClick needs a widget to
        // send it to.
        QTest::keyClick(QApplication::focusWidget() ? QApplication::focusWidget() : m_window.get(), combination.key(),
                        combination.keyboardModifiers());
    }
    // The sample, in a folder of the test's own, to be changed.
    QString sampleCopy()
    {
        const QDir sample(QStringLiteral(KVARTOL_SAMPLE_DIR));
        // QDir::Files leaves out subfolders and hidden files. The contents are copied as bytes, so
        // the Windows-1251 text is not converted.
        for (const auto &name : sample.entryList(QDir::Files))
            m_scratch->write("sample/" + name.toStdString(), readFile(sample.filePath(name)).toStdString());
        return scratch(QStringLiteral("sample"));
    }
    // Opens through the window's own method, without a dialog, so nothing has to be queued and
    // nothing is added to the log of questions. openFolder is the way through the button and its
    // dialog.
    void openAndWait(const QString &path)
    {
        QSignalSpy finished(m_window.get(), &TeacherWindow::workFinished);
        m_window->openTest(path);
        QVERIFY(finished.wait(10000));
    }
    // Shows the tab a control is on, as the teacher would before using it.
    void showPaneOf(QWidget *widget)
    {
        auto *tabs = m_window->findChild<QTabWidget *>();
        for (int i = 0; i < tabs->count(); ++i) {
            // isAncestorOf finds the control at any depth in the page. For a control outside the
            // tabs, nothing matches and the current tab stays.
            if (tabs->widget(i)->isAncestorOf(widget))
                tabs->setCurrentIndex(i);
        }
    }
    QString report() { return m_window->findChild<QPlainTextEdit *>()->toPlainText(); }
    QString scratch(const QString &name) { return QDir(testsupport::qtPath(m_scratch->path())).filePath(name); }
    // The window shows paths the system's way (backslashes on Windows); empty when not there.
    static QString canonical(const QString &path) { return QFileInfo(path).canonicalFilePath(); }
    void openFolder(const QString &folder, int waitMs = 10000)
    {
        // The reply has to be queued before the click, because the dialog is asked for while the
        // click is handled.
        m_dialogs->answers.push_back(folder);
        clickAndWait(QStringLiteral("Вибрати теку з тестом"), waitMs);
    }
    QString faultyTest()
    {
        // A blank after the first key stops the load; key 9 only spoils question 2.
        testsupport::TestFiles files;
        files.title = "Test\r\n";
        files.kod = "1 \r\n9\r\n";
        files.vop = "Q1\r\nQ2\r\n";
        // Five choices for each of the two questions, so the faults are those of kod.txt alone.
        files.otv = "a\r\nb\r\nc\r\nd\r\ne\r\na\r\nb\r\nc\r\nd\r\ne\r\n";
        m_scratch->writeTest(files, "faulty", "t.tst");
        return scratch(QStringLiteral("faulty"));
    }

    // Held by pointers so that init can make new ones and a test can close and replace its window
    // midway. Members are destroyed in reverse order, so here too the window would go before the
    // dialogs.
    std::unique_ptr<testsupport::ScratchFolder> m_scratch;
    std::unique_ptr<AnsweringDialogs> m_dialogs;
    std::unique_ptr<TeacherWindow> m_window;
};

void TeacherWindowTest::opensTheSampleClean()
{
    openFolder(QStringLiteral(KVARTOL_SAMPLE_DIR));
    QVERIFY(m_window->shownTest().endsWith(QStringLiteral("heohrafiia.tst")));
    // A clean test does not leave the list empty: it holds one row that says no problems were
    // found.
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
    // Column 0 holds the kind of finding, column 1 its place and column 2 its text. The error has
    // to be in the first row and a warning in the last.
    QCOMPARE(first->text(0), QStringLiteral("Помилка"));
    QCOMPARE(first->text(1), QStringLiteral("kod.txt, рядок 1"));
    QCOMPARE(findings()->topLevelItem(findings()->topLevelItemCount() - 1)->text(0), QStringLiteral("Попередження"));

    m_dialogs->answers.push_back(scratch(QStringLiteral("copy")));
    clickAndWait(QStringLiteral("Записати виправлену копію"));
    QVERIFY2(m_dialogs->errors.isEmpty(), qPrintable(m_dialogs->errors.join('\n')));
    // Only the blank is corrected: "1 " becomes "1", while 9 stays, as no right key can be derived
    // from it.
    QCOMPARE(readFile(scratch(QStringLiteral("copy/kod.txt"))), QByteArray("1\r\n9\r\n"));
    QVERIFY(report().contains(QStringLiteral("прибрано пробіли біля ключа")));
    // The copy is what the window shows now: it loads, with key 9 left as a warning.
    QCOMPARE(canonical(m_window->shownTest()), canonical(scratch(QStringLiteral("copy/t.tst"))));
    QCOMPARE(findings()->topLevelItem(0)->text(0), QStringLiteral("Попередження"));
    // The folder it was read from keeps its bytes, the blank included.
    QCOMPARE(readFile(scratch(QStringLiteral("faulty/kod.txt"))), QByteArray("1 \r\n9\r\n"));
}

void TeacherWindowTest::importsAnAikenFileAndShowsTheNewTest()
{
    // The choices mix "A." and "B)", so both ways of marking a letter are read. The answer B is
    // the second choice and has to come out as key 2.
    m_scratch->write("fizyka.txt",
                     "Що вимірюють у ньютонах?\nA. Масу\nB) Силу\nC. Час\nD. Довжину\nE. Тиск\nANSWER: B\n");
    for (auto *edit : m_window->findChildren<QLineEdit *>()) {
        if (edit->accessibleName() == QStringLiteral("Назва нового тесту"))
            edit->setText(QStringLiteral("Фізика"));
    }
    // Two dialogs come one after the other: first the file to import, then the folder for the new
    // test.
    m_dialogs->answers = {scratch(QStringLiteral("fizyka.txt")), scratch(QStringLiteral("new"))};
    clickAndWait(QStringLiteral("Імпортувати файл Aiken"));
    QVERIFY2(m_dialogs->errors.isEmpty(), qPrintable(m_dialogs->errors.join('\n')));
    QVERIFY(report().contains(QStringLiteral("Тест записано: 1 питання")));
    QVERIFY(report().contains(QStringLiteral("Підсумок: тест готовий (код виходу 0)")));
    // The title file takes its name from the imported file: fizyka.txt gives fizyka.tst.
    QVERIFY(QFile::exists(scratch(QStringLiteral("new/fizyka.tst"))));
    QCOMPARE(canonical(m_window->shownTest()), canonical(scratch(QStringLiteral("new/fizyka.tst"))));
    QCOMPARE(readFile(scratch(QStringLiteral("new/kod.txt"))), QByteArray("2\r\n"));
}

void TeacherWindowTest::refusedImportIsShownWithItsReason()
{
    // Two choices where a question of this program has five, so the import has to be refused.
    m_scratch->write("bad.txt", "Q?\nA. a\nB. b\nANSWER: A\n");
    m_dialogs->answers = {scratch(QStringLiteral("bad.txt")), scratch(QStringLiteral("new"))};
    clickAndWait(QStringLiteral("Імпортувати файл Aiken"));
    QCOMPARE(m_dialogs->errors.size(), 1);
    // The message has to name the file and the line where the question starts, so the teacher can
    // find it.
    QVERIFY2(m_dialogs->errors[0].contains(QStringLiteral("bad.txt, рядок 1: у питання 2 варіантів")),
             qPrintable(m_dialogs->errors[0]));
    // A refused import leaves nothing behind, not even the empty folder.
    QVERIFY(!QFileInfo::exists(scratch(QStringLiteral("new"))));
}

void TeacherWindowTest::exportsEachFormat_data()
{
    // An index into the window's format list, so these rows depend on the order of its entries.
    QTest::addColumn<int>("format");
    // Bytes typical of the format, to be found somewhere in the exported file. The file is not
    // compared as a whole.
    QTest::addColumn<QByteArray>("holds");
    QTest::newRow("aiken") << 0 << QByteArray("ANSWER: C\r\n");
    QTest::newRow("gift") << 1
                          << QByteArray(
                                 "\t=\xD0\x93\xD0\xBE\xD0\xB2\xD0\xB5\xD1\x80\xD0\xBB\xD0\xB0\r\n"); // "=Говерла"
    QTest::newRow("moodle-xml") << 2 << QByteArray("<question type=\"multichoice\">");
    QTest::newRow("pdf") << 3 << QByteArray("/BaseFont /LiberationSans");
}

void TeacherWindowTest::exportsEachFormat()
{
    QFETCH(int, format);
    QFETCH(QByteArray, holds);
    openFolder(QStringLiteral(KVARTOL_SAMPLE_DIR));
    // Picks the format in the window's first combo box; it has to be set before the button is
    // pressed.
    m_window->findChild<QComboBox *>()->setCurrentIndex(format);
    m_dialogs->answers.push_back(scratch(QStringLiteral("out")));
    clickAndWait(QStringLiteral("Експортувати тест"));
    QVERIFY2(m_dialogs->errors.isEmpty(), qPrintable(m_dialogs->errors.join('\n')));
    QVERIFY(readFile(scratch(QStringLiteral("out"))).contains(holds));
    QVERIFY(report().contains(QStringLiteral("12 питань у файл")));
}

void TeacherWindowTest::exportOverAFileIsRefusedWithItsReason()
{
    // A test must be open first, or there would be nothing to export. The format list is left at
    // its initial choice.
    openFolder(QStringLiteral(KVARTOL_SAMPLE_DIR));
    m_scratch->write("mine.xml", "mine");
    m_dialogs->answers.push_back(scratch(QStringLiteral("mine.xml")));
    clickAndWait(QStringLiteral("Експортувати тест"));
    QCOMPARE(m_dialogs->errors.size(), 1);
    QVERIFY2(m_dialogs->errors[0].contains(QStringLiteral("уже існує")), qPrintable(m_dialogs->errors[0]));
    // The file that was there keeps its content: the refusal comes before anything is written to
    // it.
    QCOMPARE(readFile(scratch(QStringLiteral("mine.xml"))), QByteArray("mine"));
}

void TeacherWindowTest::focusComesBackAfterTheWork_data()
{
    QTest::addColumn<QString>("pressed");
    QTest::addColumn<QStringList>("answers");
    // How many error messages the work shows. Focus has to return after a failure just as after a
    // success.
    QTest::addColumn<int>("errors");
    const QString sample = QStringLiteral(KVARTOL_SAMPLE_DIR);
    QTest::newRow("test folder") << QStringLiteral("Вибрати теку з тестом") << QStringList{sample} << 0;
    QTest::newRow("missing folder") << QStringLiteral("Вибрати теку з тестом")
                                    << QStringList{sample + QStringLiteral("/немає")} << 1;
    QTest::newRow("corrected copy") << QStringLiteral("Записати виправлену копію")
                                    << QStringList{QStringLiteral("copy")} << 0;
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
    // The rows are made before init creates their scratch folder, so they give bare names, which
    // are placed in it here. The absolute paths of the sample stay as they are.
    for (const QString &answer : answers)
        m_dialogs->answers.push_back(QFileInfo(answer).isAbsolute() ? answer : scratch(answer));
    QVERIFY(QTest::qWaitForWindowActive(m_window.get()));
    // As the teacher presses it, by the keyboard: the button has the focus.
    QPushButton *b = button(pressed);
    showPaneOf(b);
    b->setFocus(Qt::TabFocusReason);
    // clickAndWait is not used here: it clicks by a call, which works without focus, while a real
    // key press needs the button to hold it.
    QSignalSpy finished(m_window.get(), &TeacherWindow::workFinished);
    QTest::keyClick(b, Qt::Key_Space);
    QVERIFY(finished.wait(10000));
    QCOMPARE(m_dialogs->errors.size(), errors);
    // The check comes straight after the signal, so the window must have returned the focus by the
    // time it reports the end.
    QCOMPARE(QApplication::focusWidget(), b);
}

void TeacherWindowTest::everyControlIsNamedAndReachedByKeyboard()
{
    // The preview's answer buttons are a picture of the pupil's, and take no keys.
    const QWidget *pictured = m_window->findChild<QuestionPreview *>()->controlArea();
    for (auto *widget : m_window->findChildren<QWidget *>()) {
        if (pictured->isAncestorOf(widget))
            continue;
        // These are the kinds a user can operate or read from. Without an accessible name a screen
        // reader could announce little more than the kind of control, so the failure names the
        // class.
        if (qobject_cast<QPushButton *>(widget) || qobject_cast<QLineEdit *>(widget) ||
            qobject_cast<QComboBox *>(widget) || qobject_cast<QTreeWidget *>(widget) ||
            qobject_cast<QPlainTextEdit *>(widget) || qobject_cast<QProgressBar *>(widget) ||
            qobject_cast<QListWidget *>(widget) || qobject_cast<QRadioButton *>(widget))
            QVERIFY2(!widget->accessibleName().isEmpty(), widget->metaObject()->className());
        // The ampersand marks the letter that works together with Alt; a button without one has no
        // such way in.
        if (auto *b = qobject_cast<QPushButton *>(widget))
            QVERIFY2(b->text().contains(QLatin1Char('&')), qPrintable(b->text()));
    }
    // No two controls seen together share an underlined letter, or Alt with it would reach only
    // one of them: the menus and the tabs are seen with every tab's controls.
    auto *tabs = m_window->findChild<QTabWidget *>();
    // The loop below skips what is not visible, so the window has to be on screen before letters
    // are gathered.
    QVERIFY(QTest::qWaitForWindowExposed(m_window.get()));
    // "&Open" gives "o". Lower case makes the same letter in two cases count as a clash, since Alt
    // does not tell them apart. A text without an ampersand gives a null string.
    auto letterOf = [](const QString &text) {
        const auto at = text.indexOf(QLatin1Char('&'));
        return at >= 0 ? text.mid(at + 1, 1).toLower() : QString();
    };
    for (int tab = 0; tab < tabs->count(); ++tab) {
        // Only the controls of the current page are visible, so each round gathers the letters of
        // one tab along with those of the menus and tab titles.
        tabs->setCurrentIndex(tab);
        QStringList letters;
        for (auto *a : m_window->menuBar()->actions())
            letters << letterOf(a->text());
        for (int i = 0; i < tabs->count(); ++i)
            letters << letterOf(tabs->tabText(i));
        for (auto *widget : m_window->findChildren<QWidget *>()) {
            if (!widget->isVisible() || pictured->isAncestorOf(widget))
                continue;
            if (auto *b = qobject_cast<QPushButton *>(widget))
                letters << letterOf(b->text());
            else if (auto *l = qobject_cast<QLabel *>(widget); l && l->buddy())
                letters << letterOf(l->text());
        }
        // Texts without a letter would otherwise count as duplicates of each other.
        letters.removeAll(QString());
        // A set drops repeats, so the two sizes differ exactly when some letter is used twice:
        // "a", "b", "a" gives 2 against 3.
        QCOMPARE(QSet<QString>(letters.begin(), letters.end()).size(), letters.size());
    }
    // Every field has a label whose mnemonic reaches it.
    QSet<QWidget *> buddies;
    for (auto *label : m_window->findChildren<QLabel *>()) {
        // A label without a buddy is plain text, and its letter would lead nowhere.
        if (label->buddy() != nullptr)
            buddies << label->buddy();
    }
    for (auto *widget : m_window->findChildren<QWidget *>()) {
        if (pictured->isAncestorOf(widget))
            continue;
        // Buttons are left out here, as they carry their letter in their own text. Widgets that Qt
        // places inside a combo box are reached through the box, so they need no label.
        if (qobject_cast<QLineEdit *>(widget) || qobject_cast<QComboBox *>(widget) ||
            qobject_cast<QTreeWidget *>(widget) || qobject_cast<QPlainTextEdit *>(widget) ||
            qobject_cast<QListWidget *>(widget))
            QVERIFY2(buddies.contains(widget) || widget->parentWidget()->inherits("QComboBox"),
                     qPrintable(widget->accessibleName()));
    }
    // The exact number of labelled controls. Adding or removing a labelled field means changing
    // it.
    QCOMPARE(buddies.size(), 15);
}

// A folder unpacked from a Windows archive as it was: Qt's dialog gives its name with
// replacement characters, which the window must still take to the folder the checker reads.
void TeacherWindowTest::opensAFolderNamedInWindows1251()
{
#ifdef _WIN32
    QSKIP("Windows names are UTF-16: no name of Windows-1251 bytes is there");
#else
    const std::string bytes = "\xD2\xE5\xF1\xF2"; // "Тест" in Windows-1251
    // The default files are used: a clean test with two questions, the number the report is
    // checked for.
    m_scratch->writeTest(testsupport::TestFiles{}, bytes, "t.tst");
    const QString shown = QFile::decodeName(QByteArray::fromStdString((m_scratch->path() / bytes).native()));
    // Confirms what the test rests on. If the name decoded without replacement characters, opening
    // the folder would prove nothing.
    QVERIFY(shown.contains(QChar::ReplacementCharacter));
    openFolder(shown);
    QVERIFY2(report().contains(QStringLiteral("Кількість питань: 2")), qPrintable(report()));
    QVERIFY(m_dialogs->errors.isEmpty());
#endif
}

void TeacherWindowTest::previewFollowsTheTypingAndTakesTheTest()
{
#ifdef Q_OS_WIN
    QSKIP("the stand-in program is a shell script");
#endif
    // A copy, because the test types into it and compares its files afterwards.
    const QString folder = sampleCopy();
    openAndWait(folder);
    const QString programs = scratch(QStringLiteral("programs"));
    QDir().mkpath(programs);
    // Says where it was started and keeps the questions it found there, then ends.
    const QString program = testsupport::qtPath(m_scratch->write(
        "programs/KVARTOL", "#!/bin/sh\ncp vop.txt \"$(dirname \"$0\")/vop.txt\" && pwd -P > \"$0.tmp\" && "
                            "mv \"$0.tmp\" \"$(dirname \"$0\")/started-in\"\n"));
    QFile::setPermissions(program, QFile::permissions(program) | QFile::ExeOwner);
    // Makes the window start the script from the scratch folder instead of an installed program.
    m_window->setPupilProgramFolder(programs);
    const QString startedIn = programs + QStringLiteral("/started-in");
    const auto take = [&] {
        // The marker of an earlier start has to go first, or the wait below would end at once on
        // the old file.
        QFile::remove(startedIn);
        m_window->findChild<QuestionPreview *>()->findChild<QPushButton *>(QStringLiteral("TakeTest"))->click();
        QVERIFY2(m_dialogs->errors.isEmpty(), qPrintable(m_dialogs->errors.join('\n')));
        // The script copies vop.txt before it writes this marker, so the questions can be read as
        // soon as the marker is there.
        QVERIFY(QTest::qWaitFor([&] { return QFile::exists(startedIn); }, 10000));
    };

    // Saved: the test's own folder.
    take();
    QCOMPARE(QString::fromLocal8Bit(readFile(startedIn)).trimmed(), QDir(folder).canonicalPath());

    // Typed, not saved: the preview shows it at once, and KVARTOL gets a copy of the changes,
    // kept while the window is open.
    questions()->setCurrentRow(1);
    type(QStringLiteral("Текст питання"), QStringLiteral(" (A & B)"));
    const auto *memo = m_window->findChild<QuestionPreview *>()->controlArea()->findChild<widgets::Memo *>();
    // The memo may break the text into several lines, so they are joined with blanks before the
    // search. The ampersand has to be there once and not doubled.
    QVERIFY2(memo->lines().join(QLatin1Char(' ')).contains(QStringLiteral(" (A & B)")),
             qPrintable(memo->lines().join('|')));
    take();
    const QString copy = QString::fromLocal8Bit(readFile(startedIn)).trimmed();
    // A folder other than the test's own shows that the program was given a copy.
    QVERIFY(copy != QDir(folder).canonicalPath());
    QVERIFY(readFile(programs + QStringLiteral("/vop.txt")).contains(" (A & B)\r\n"));
    // Taking the test must not save it: the typed text is in the copy and not in the teacher's
    // file.
    QVERIFY(!readFile(folder + QStringLiteral("/vop.txt")).contains(" (A & B)"));
    take(); // another copy; the first stays for the KVARTOL that may still read it
    QVERIFY(QFileInfo::exists(copy));

    // The typed text is still unsaved, so closing asks. The default answer, Cancel, would keep the
    // window open.
    m_dialogs->unsavedAnswer = TeacherDialogs::Unsaved::Discard;
    QVERIFY(m_window->close());
    // The copies last as long as the window object, so the check for their removal comes after it
    // is destroyed.
    m_window.reset();
    QVERIFY(!QFileInfo::exists(copy));
}

QTEST_MAIN(TeacherWindowTest)
#include "teacher_window_test.moc"

void TeacherWindowTest::hugeTitleShowsItsStart()
{
    // A title line of 20 MB: the summary and the report show its start, cut, not all of it.
    testsupport::TestFiles files;
    std::string title;
    // Each word is 5 bytes, so the loop stops after 4,000,000 of them, at exactly 20,000,000
    // bytes.
    for (const char *word = "\xd2\xe5\xec\xe0 "; title.size() < 20'000'000;) // "Тема " in Windows-1251
        title += word;
    files.title = title + "\r\n1\r\n";
    files.kod = "1\r\n";
    files.vop = "Q\r\n";
    files.otv = "a\r\nb\r\nc\r\nd\r\ne\r\n";
    m_scratch->writeTest(files, "huge", "t.tst");
    title.clear();
    // Read for editing as well as checked: longer than a test of a usual size takes.
    openFolder(scratch(QStringLiteral("huge")), 60000);

    // 4 << 20 is 4,194,304 characters, about a fifth of the title, so a text holding the whole
    // title goes over it.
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
    // The ellipsis shows the reader that the title was cut.
    QVERIFY(whole.contains(u'…'));
    QVERIFY2(whole.size() < most, qPrintable(QString::number(whole.size())));
    QVERIFY(m_dialogs->errors.isEmpty());
}

void TeacherWindowTest::editsTheSampleSavesAndReopens()
{
    const QString folder = sampleCopy();
    openAndWait(folder);
    QCOMPARE(questions()->count(), 12);
    QVERIFY(m_window->windowTitle().contains(QStringLiteral("heohrafiia.tst")));
    QVERIFY(!m_window->isWindowModified());
    // Rows count from 0, so this is the third question. The same index 2 is used below for the
    // line of kod.txt and for the draft.
    questions()->setCurrentRow(2);
    // Kept so that the reopened question can be compared with its old text plus what was typed.
    const QString before = field(QStringLiteral("Текст питання"))->text();
    type(QStringLiteral("Текст питання"), QStringLiteral(" (A & B)"));
    type(QStringLiteral("Варіант 4"), QStringLiteral("!"));
    named<QRadioButton>(QStringLiteral("Правильний варіант 5"))->click();
    QVERIFY(m_window->isWindowModified());
    const QByteArray otherFile = "mine";
    // A file that is no part of the test. Saving into the folder has to leave it untouched.
    m_scratch->write("sample/notes.txt", otherFile.toStdString());

    keys(QKeyCombination(Qt::CTRL, Qt::Key_S));
    QVERIFY2(m_dialogs->errors.isEmpty(), qPrintable(m_dialogs->errors.join('\n')));
    // The flag is already off when the key press returns, so the files are written by then. The
    // check that follows is waited for separately.
    QVERIFY(!m_window->isWindowModified());
    QVERIFY(readFile(folder + QStringLiteral("/vop.txt")).contains(" (A & B)\r\n"));
    // Splitting at the line feed leaves the carriage return on each piece, so the third key reads
    // "5" with that byte behind it.
    QCOMPARE(readFile(folder + QStringLiteral("/kod.txt")).split('\n').value(2), QByteArray("5\r"));
    QCOMPARE(readFile(folder + QStringLiteral("/notes.txt")), otherFile);
    QSignalSpy finished(m_window.get(), &TeacherWindow::workFinished);
    QVERIFY(finished.wait(10000)); // the check of the saved files
    QVERIFY2(report().contains(QStringLiteral("тест готовий")), qPrintable(report()));

    // Opened again, by another window: what was saved, and nothing asked on closing.
    m_window = std::make_unique<TeacherWindow>(*m_dialogs);
    m_window->show();
    openAndWait(folder);
    QCOMPARE(m_window->draft().questions.at(2).text, (before + QStringLiteral(" (A & B)")).toStdString());
    QCOMPARE(m_window->draft().questions.at(2).key, 5);
    QVERIFY(m_window->close());
    // The log belongs to the dialogs, which served both windows, so this covers the first window's
    // end as well.
    QVERIFY(!m_dialogs->asked.contains(QStringLiteral("unsaved")));
}

void TeacherWindowTest::newTestWrittenAndSavedByKeyboard()
{
    QVERIFY(QTest::qWaitForWindowActive(m_window.get()));
    // A window with no test opened starts with a new one that has a single empty question.
    QCOMPARE(questions()->count(), 1);
    QCOMPARE(QApplication::focusWidget(), field(QStringLiteral("Назва тесту")));
    typeHere(QStringLiteral("Фізика"));
    QByteArray keyFile;
    for (int q = 1; q <= 2; ++q) {
        if (q > 1)
            keys(QKeyCombination(Qt::CTRL | Qt::SHIFT, Qt::Key_N));
        else // past the second line and the list
            for (int i = 0; i < 3; ++i)
                keys(QKeyCombination(Qt::NoModifier, Qt::Key_Tab));
        QCOMPARE(QApplication::focusWidget(), field(QStringLiteral("Текст питання")));
        typeHere(QStringLiteral("Питання %1").arg(q));
        for (int c = 1; c <= 5; ++c) {
            keys(QKeyCombination(Qt::NoModifier, Qt::Key_Tab));
            typeHere(QStringLiteral("в%1").arg(c));
        }
        keys(QKeyCombination(Qt::NoModifier, Qt::Key_Tab)); // to the right choice, the first
        QCOMPARE(QApplication::focusWidget()->accessibleName(), QStringLiteral("Правильний варіант 1"));
        // An arrow key in a group of radio buttons moves on and checks the button it lands on, so
        // choice 2 becomes the right one. That is why each round expects the key 2.
        keys(QKeyCombination(Qt::NoModifier, Qt::Key_Down));
        keyFile += "2\r\n";
    }
    QCOMPARE(questions()->count(), 2);
    // A new test has no folder yet, so the first save has to ask for one.
    m_dialogs->answers.push_back(scratch(QStringLiteral("fizyka")));
    keys(QKeyCombination(Qt::CTRL, Qt::Key_S));
    QVERIFY2(m_dialogs->errors.isEmpty(), qPrintable(m_dialogs->errors.join('\n')));
    QCOMPARE(m_dialogs->asked.value(0), QStringLiteral("Нова тека для тесту"));
    QCOMPARE(readFile(scratch(QStringLiteral("fizyka/kod.txt"))), keyFile);
    // Six letters of "Фізика" take one byte each in Windows-1251, and with the line end that makes
    // the 8 bytes compared. The title file is named after the chosen folder.
    QCOMPARE(readFile(scratch(QStringLiteral("fizyka/fizyka.tst"))).left(8),
             QByteArray("\xD4\xB3\xE7\xE8\xEA\xE0\r\n"));
    QVERIFY(m_window->windowTitle().startsWith(QStringLiteral("fizyka.tst")));
    QVERIFY(!m_window->isWindowModified());
}

void TeacherWindowTest::faultyFolderShowsItsFindingsOnTheirQuestions()
{
    openAndWait(faultyTest());
    QCOMPARE(questions()->count(), 2);
    // Key 9 stands on question 2; the spaces after the first key on question 1.
    for (int row = 0; row < 2; ++row) {
        const auto *item = questions()->item(row);
        // The finding has to reach screen readers too, so the text given to them is tested, not
        // just what is painted.
        QVERIFY2(item->data(Qt::AccessibleTextRole).toString().endsWith(QStringLiteral("(є зауваження)")),
                 qPrintable(item->data(Qt::AccessibleTextRole).toString()));
    }
    questions()->setCurrentRow(1);
    // The same button serves whichever question is current, so this pointer stays good through the
    // move and the correction below.
    auto *right = named<QRadioButton>(QStringLiteral("Правильний варіант 1"));
    QVERIFY2(right->accessibleDescription().contains(QStringLiteral("9")), qPrintable(right->accessibleDescription()));
    // Key 9 is none of the five choices, so none of them may appear to be chosen.
    for (int i = 1; i <= 5; ++i)
        QVERIFY(!named<QRadioButton>(QStringLiteral("Правильний варіант %1").arg(i))->isChecked());
    QVERIFY(named<QLabel>(QStringLiteral("Зауваження до питання"))->text().contains(QStringLiteral("питання 2")));

    // Moved first, the question takes what was found of its key along.
    button(QStringLiteral("Перемістити питання вище"))->click();
    // The selection goes with the question it was on, from row 1 to row 0.
    QCOMPARE(questions()->currentRow(), 0);
    QVERIFY2(right->accessibleDescription().contains(QStringLiteral("9")), qPrintable(right->accessibleDescription()));
    // Set right, the mark on it goes.
    named<QRadioButton>(QStringLiteral("Правильний варіант 3"))->click();
    // Row 0 now holds the question that had key 9. Choosing 3 gives it a valid key, so its mark
    // goes from the list and from the choice.
    QVERIFY(!questions()->item(0)->data(Qt::AccessibleTextRole).toString().contains(QStringLiteral("зауваження")));
    QVERIFY(right->accessibleDescription().isEmpty());
}

// A line left out in the middle of otv.txt shifts every later question's choices; a save would
// write them as whole questions, so the teacher is asked with that finding, not only the others.
void TeacherWindowTest::shiftedChoicesAreAskedAboutBeforeASave()
{
    const QString folder = sampleCopy();
    QList<QByteArray> lines = readFile(folder + QStringLiteral("/otv.txt")).split('\n');
    // With five lines a question, index 17 is 3 * 5 + 2, the third choice of question 4. From
    // there on, each line stands one place too early.
    lines.removeAt(17);
    const QByteArray shortAnswers = lines.join('\n');
    {
        // The inner block closes the file, so its content is on disk before the window reads it.
        QFile file(folder + QStringLiteral("/otv.txt"));
        QVERIFY(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
        QCOMPARE(file.write(shortAnswers), shortAnswers.size());
    }
    openAndWait(folder);
    m_dialogs->goOnAnswer = false;
    // With the answer no, save() reports false and the shortened file stays as it was, which the
    // last line checks.
    QVERIFY(!m_window->save());
    QCOMPARE(m_dialogs->goOnTexts.size(), 1);
    // The question put to the teacher must speak of the shifted choices themselves.
    QVERIFY2(m_dialogs->goOnTexts.at(0).contains(QStringLiteral("зсунуті")), qPrintable(m_dialogs->goOnTexts.at(0)));
    QCOMPARE(readFile(folder + QStringLiteral("/otv.txt")), shortAnswers);
}

void TeacherWindowTest::uncodableCharacterStopsTheSaveUntilReplaced()
{
    const QString folder = sampleCopy();
    openAndWait(folder);
    const QByteArray answers = readFile(folder + QStringLiteral("/otv.txt"));
    // Windows-1251, in which the files are saved, has no character for ≤.
    type(QStringLiteral("Варіант 2"), QStringLiteral(" ≤ 5"));
    auto *choice = field(QStringLiteral("Варіант 2"));
    QVERIFY2(choice->accessibleDescription().contains(QStringLiteral("≤")),
             qPrintable(choice->accessibleDescription()));
    // The mark appears while typing, before any attempt to save.
    QVERIFY(questions()->item(0)->data(Qt::AccessibleTextRole).toString().contains(QStringLiteral("зауваження")));
    QVERIFY(!m_window->save());
    QCOMPARE(m_dialogs->errors.size(), 1);
    // The refusal comes before writing: the old answers are still there, byte for byte.
    QCOMPARE(readFile(folder + QStringLiteral("/otv.txt")), answers);

    button(QStringLiteral("Замінити знаки на близькі"))->click();
    // One character becomes two, "<=". The field's description clears with it, and the save that
    // was refused before now succeeds.
    QVERIFY(choice->text().endsWith(QStringLiteral(" <= 5")));
    QVERIFY(choice->accessibleDescription().isEmpty());
    QVERIFY(m_window->save());
    QVERIFY(readFile(folder + QStringLiteral("/otv.txt")).contains(" <= 5\r\n"));
}

// Each step, then each undone in turn back to the start, then each redone.
void TeacherWindowTest::undoAndRedoEveryChange()
{
    // states[0] is the untouched draft, and each step appends the draft after it, so states[i] is
    // what i steps have made.
    std::vector<checker::Draft> states{m_window->draft()};
    auto step = [&](auto &&act) {
        act();
        // A step that changes nothing would leave two equal states, and an undo between them could
        // not be told from one that did nothing.
        QVERIFY2(m_window->draft() != states.back(), qPrintable(QString::number(states.size())));
        states.push_back(m_window->draft());
    };
    step([&] { type(QStringLiteral("Текст питання"), QStringLiteral("Перше")); }); // one step, not five
    step([&] { button(QStringLiteral("Додати питання"))->click(); });
    step([&] { type(QStringLiteral("Текст питання"), QStringLiteral("Друге")); });
    step([&] { type(QStringLiteral("Варіант 1"), QStringLiteral("так")); });
    step([&] { button(QStringLiteral("Дублювати питання"))->click(); });
    step([&] { type(QStringLiteral("Варіант 2"), QStringLiteral("ні")); });
    step([&] { button(QStringLiteral("Перемістити питання вище"))->click(); });
    // The same move as the button before it, this time by its shortcut.
    step([&] { keys(QKeyCombination(Qt::CTRL | Qt::SHIFT, Qt::Key_Up)); });
    step([&] { button(QStringLiteral("Видалити питання"))->click(); });
    step([&] { type(QStringLiteral("Назва тесту"), QStringLiteral("Т")); });
    // One question at the start, one added and one duplicated make three, and the removal leaves
    // two.
    QCOMPARE(m_window->draft().questions.size(), std::size_t{2});

    // From the field typed in last: the keys reach the window's undo, not the field's own.
    for (auto i = states.size() - 1; i > 0; --i) {
        keys(QKeyCombination(Qt::CTRL, Qt::Key_Z));
        // Each undo has to land exactly on the state before. Were "Перше" kept letter by letter,
        // one undo would leave "Перш" and fail here.
        QCOMPARE(m_window->draft(), states[i - 1]);
    }
    // Back at the start, the draft equals the one the window began with, so it no longer counts as
    // changed.
    QVERIFY(!m_window->isWindowModified());
    for (std::size_t i = 1; i < states.size(); ++i) {
        // The shortcuts take turns: Ctrl+Shift+Z redoes the odd steps and Ctrl+Y the even ones, so
        // both are tried in one pass.
        keys(i % 2 == 0 ? QKeyCombination(Qt::CTRL, Qt::Key_Y) : QKeyCombination(Qt::CTRL | Qt::SHIFT, Qt::Key_Z));
        QCOMPARE(m_window->draft(), states[i]);
    }
    // The field itself has to show the redone title, not just the draft behind it.
    QCOMPARE(field(QStringLiteral("Назва тесту"))->text(), QStringLiteral("Т"));
}

void TeacherWindowTest::dropInTheListMovesTheQuestion()
{
    openAndWait(sampleCopy());
    const auto first = m_window->draft().questions.at(0);
    // What a drop of the first question below the fourth does to the list's rows.
    QVERIFY(questions()->model()->moveRow(QModelIndex(), 0, QModelIndex(), 4));
    // The target row 4 is counted before the move, so the question ends at index 3. The comparison
    // is retried, which leaves the window time to follow the list.
    QTRY_COMPARE(m_window->draft().questions.at(3), first);
    // The row's number has to be made anew after the move; the text would otherwise still begin
    // with its old place.
    QVERIFY(questions()->item(3)->text().startsWith(QStringLiteral("4. ")));
    QCOMPARE(questions()->currentRow(), 3);
    // A move by dropping is a step that can be undone like the others.
    keys(QKeyCombination(Qt::CTRL, Qt::Key_Z));
    QCOMPARE(m_window->draft().questions.at(0), first);
}

void TeacherWindowTest::unsavedChangesAsk_data()
{
    // The enum travels as an int, so it needs no registration as a test data type; the test turns
    // it back.
    QTest::addColumn<int>("answer");
    QTest::addColumn<bool>("closes");
    QTest::addColumn<bool>("written");
    QTest::newRow("save") << int(TeacherDialogs::Unsaved::Save) << true << true;
    QTest::newRow("discard") << int(TeacherDialogs::Unsaved::Discard) << true << false;
    QTest::newRow("cancel") << int(TeacherDialogs::Unsaved::Cancel) << false << false;
}

void TeacherWindowTest::unsavedChangesAsk()
{
    QFETCH(int, answer);
    QFETCH(bool, closes);
    QFETCH(bool, written);
    const QString folder = sampleCopy();
    openAndWait(folder);
    QVERIFY(m_window->close()); // nothing changed: nothing asked
    QVERIFY(m_dialogs->asked.isEmpty());
    // Closing hid the window but did not destroy it, so the same object can be shown and used
    // again.
    m_window->show();
    m_window->activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(m_window.get()));
    // A text that is not in the sample, so finding it in vop.txt means that this change was
    // written.
    type(QStringLiteral("Текст питання"), QStringLiteral("#1#"));
    m_dialogs->unsavedAnswer = TeacherDialogs::Unsaved(answer);
    QCOMPARE(m_window->close(), closes);
    // One question and no other: the change is asked about once, however the teacher answers.
    QCOMPARE(m_dialogs->asked, QStringList{QStringLiteral("unsaved")});
    QCOMPARE(readFile(folder + QStringLiteral("/vop.txt")).contains("#1#\r\n"), written);
    // Новий asks the same.
    if (!closes) {
        m_window->newTest();
        QCOMPARE(m_dialogs->asked.size(), 2);
        // The answer is still Cancel, so the new test is not begun and the sample's twelve
        // questions stay.
        QCOMPARE(m_window->draft().questions.size(), std::size_t{12});
    }
}

// A save stopped with the title file away: opening the folder finishes it and says so.
void TeacherWindowTest::opensAFolderASaveWasStoppedIn()
{
    const auto titleFile = m_scratch->writeTest(testsupport::TestFiles{}, "stopped");
    // These files give the state of a save that has begun: the title file's name and its new
    // content lie in a working folder inside the test's own.
    m_scratch->write("stopped/.kvartol-save/title-name", testsupport::TitleName);
    m_scratch->write("stopped/.kvartol-save/title.new", "Renamed\r\n");
    // Moves the old title file away as well, so the folder itself has no title file when it is
    // opened.
    std::filesystem::rename(titleFile, titleFile.parent_path() / ".kvartol-save/title.old");
    openAndWait(scratch(QStringLiteral("stopped")));
    QVERIFY2(m_dialogs->errors.isEmpty(), qPrintable(m_dialogs->errors.join('\n')));
    // The finished save is told as a notice and not as an error.
    QCOMPARE(m_dialogs->told.size(), 1);
    // The new title wins over the old one that was put aside, so the save was completed and not
    // taken back.
    QCOMPARE(m_window->draft().title, std::string("Renamed"));
    // The working folder goes once the save is finished, so opening the test again finds nothing
    // left to do.
    QVERIFY(!QFileInfo::exists(scratch(QStringLiteral("stopped/.kvartol-save"))));
}
