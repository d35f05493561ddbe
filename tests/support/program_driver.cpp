// SPDX-License-Identifier: GPL-3.0-or-later
#include "tests/support/program_driver.h"

#include "tests/support/qt_path.h"

#include "ui/Unit1.h"
#include "ui/Unit2.h"
#include "ui/Unit3.h"
#include "ui/desktop.h"
#include "ui/startup.h"

#include "quiz/cp1251.h"

#include <QApplication>
#include <QPushButton>
#include <QTest>
#include <QTimer>

#include <optional>

using namespace ui;

// Drives the program's windows for tests. A TestFolder holds lines of text, which files turns into
// Windows-1251 bytes and write puts into the scratch folder; start then opens the windows on the
// title file, while the base class answers the dialogs. runToEnd instead goes through runProgram,
// with timers acting inside its event loop.
TestFolder TestFolder::simple(int n, int key)
{
    TestFolder folder;
    for (int q = 1; q <= n; ++q) {
        folder.questions << QStringLiteral("Питання %1").arg(q);
        for (int j = 1; j <= 5; ++j)
            folder.answers << QStringLiteral("Відповідь %1.%2").arg(q).arg(j);
        folder.keys << QString::number(key);
    }
    return folder;
}

testsupport::TestFiles TestFolder::files() const
{
    // A flag that is off gives nullopt, which stays apart from the empty string of a list without
    // lines.
    const auto lines = [](bool written, const QStringList &text) {
        return written ? std::optional(cp1251Lines(text)) : std::nullopt;
    };
    testsupport::TestFiles files;
    files.title = cp1251Lines(title);
    files.kod = lines(writeKeys, keys);
    files.vop = lines(writeQuestions, questions);
    files.otv = lines(writeAnswers, answers);
    return files;
}

// The last line gets its CR LF too: a and b become "a\r\nb\r\n", and an empty list gives no bytes.
std::string cp1251Lines(const QStringList &lines)
{
    std::string bytes;
    for (const QString &line : lines)
        bytes += quiz::utf8ToCp1251(line.toStdString()) + "\r\n";
    return bytes;
}

ProgramDriver::ProgramDriver() = default;

ProgramDriver::~ProgramDriver()
{
    // The members are destroyed after this body, so the windows are closed and the current folder
    // is set back before m_dir goes.
    stop();
    QDir::setCurrent(m_startDir);
}

QString ProgramDriver::path(const QString &name) const
{
    return QDir(testsupport::qtPath(m_dir.path())).filePath(name);
}

QString ProgramDriver::write(const TestFolder &folder, const QString &titleName)
{
    testsupport::writeTestFolder(m_dir.path(), folder.files(), titleName.toStdString());
    return path(titleName);
}

void ProgramDriver::start(const QString &titlePath)
{
    chosenFile = titlePath;
    createWindows();
    // As a pupil would, wait until the desktop has given the main window the focus.
    if (!QTest::qWaitFor([] { return QGuiApplication::focusWindow() == Form1->windowHandle(); }))
        qWarning("the main window did not become active");
}

void ProgramDriver::startInFileOrder(const TestFolder &folder)
{
    start(write(folder));
    // Has to follow start, which creates Form1.
    Form1->Pick = [](std::int32_t) { return 0; }; // the lowest unasked question each time
}

// Any name other than the first two gives Form3.
QWidget *formNamed(const QString &name)
{
    if (name == QLatin1String("Form1"))
        return Form1;
    if (name == QLatin1String("Form2"))
        return Form2;
    return Form3;
}

void answerEveryQuestionFirst()
{
    Form1->Pick = [](std::int32_t) { return 0; };
    for (int k = 1; k <= Form1->Bank.QuestionCount; ++k) {
        QTest::mouseClick(Form1->Button5, Qt::LeftButton);
        QTest::mouseClick(Form1->Button1, Qt::LeftButton);
    }
}

void ProgramDriver::stop()
{
    destroyWindows();
    QDir::setCurrent(m_startDir);
}

ProgramEnd ProgramDriver::runToEnd(const QString &titlePath, const std::function<void()> &pupil)
{
    chosenFile = titlePath;
    ProgramEnd end;
    QTimer act;
    connect(&act, &QTimer::timeout, this, [&] {
        if (end.acted || !Form1 || !Form1->isVisible() || QApplication::activeModalWidget())
            return;
        // Set before the pupil acts: if that runs an event loop of its own, the timer fires again
        // inside it and must not start the actions twice.
        end.acted = true;
        pupil();
    });
    act.start(10);
    bool timedOut = false;
    QTimer watchdog;
    watchdog.setSingleShot(true);
    // Quitting makes runProgram's event loop return, and timedOut then tells this end from one the
    // program reached itself.
    connect(&watchdog, &QTimer::timeout, this, [&] {
        timedOut = true;
        QCoreApplication::quit();
    });
    watchdog.start(10000);

    end.status = runProgram();
    end.endedItself = !timedOut;
    return end;
}

void ProgramDriver::prepareTestDesktop()
{
    prepareDesktop(*qApp); // the locale is the program's own, Ukrainian, whatever the user's
}
