/*
 * Writes fixture folders and plays the pupil from timers, since the open dialog and the error
 * boxes block their caller in event loops of their own. A test writes a folder, then either
 * start() creates the windows and hands control back, or runToEnd() runs the whole program and
 * acts from inside its event loop. Both set chosenFile first, because answerModal() reads it while
 * the windows are still being made. The answered boxes and dialogs add up in boxes and
 * dialogsSeen, which nothing here resets.
 */
#include "program_driver.h"

#include "ui/Unit1.h"
#include "ui/Unit2.h"
#include "ui/Unit3.h"
#include "ui/desktop.h"
#include "ui/startup.h"

#include "quiz/cp1251.h"

#include <QAbstractButton>
#include <QApplication>
#include <QFile>
#include <QFileDialog>
#include <QMessageBox>
#include <QTest>

TestFolder TestFolder::simple(int n, int key)
{
    TestFolder folder;
    for (int q = 1; q <= n; ++q) {
        folder.questions << QStringLiteral("Питання %1").arg(q);
        // The answers form one flat list, five to a question: choice j of question q stands at
        // index 5 * (q - 1) + j - 1, so "2.1" is at 5.
        for (int j = 1; j <= 5; ++j)
            folder.answers << QStringLiteral("Відповідь %1.%2").arg(q).arg(j);
        folder.keys << QString::number(key);
    }
    return folder;
}

void writeBytes(const QString &path, const std::string &bytes)
{
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate))
        qFatal("cannot write fixture %s", qPrintable(path));
    file.write(bytes.data(), static_cast<qint64>(bytes.size()));
}

// The last line gets its CRLF too, and an empty list gives no bytes: "Тест" and "клас" make 4 + 2
// + 4 + 2 = 12 bytes.
std::string cp1251Lines(const QStringList &lines)
{
    std::string bytes;
    for (const QString &line : lines)
        bytes += quiz::utf8ToCp1251(line.toStdString()) + "\r\n";
    return bytes;
}

ProgramDriver::ProgramDriver()
{
    m_poll.setInterval(10);
    connect(&m_poll, &QTimer::timeout, this, &ProgramDriver::answerModal);
    m_poll.start();
}

ProgramDriver::~ProgramDriver()
{
    // Comes before the members are destroyed: m_dir removes its folder then, and the windows must
    // be gone and the current directory outside it.
    stop();
    QDir::setCurrent(m_startDir);
}

QString ProgramDriver::write(const TestFolder &folder, const QString &titleName)
{
    writeBytes(path(titleName), cp1251Lines(folder.title));
    if (folder.writeKeys)
        writeBytes(path(QStringLiteral("kod.txt")), cp1251Lines(folder.keys));
    if (folder.writeQuestions)
        writeBytes(path(QStringLiteral("vop.txt")), cp1251Lines(folder.questions));
    if (folder.writeAnswers)
        writeBytes(path(QStringLiteral("otv.txt")), cp1251Lines(folder.answers));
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
    Form1->Pick = [](std::int32_t) { return 0; }; // the lowest unasked question each time
}

QWidget *formNamed(const QString &name)
{
    if (name == QLatin1String("Form1"))
        return Form1;
    if (name == QLatin1String("Form2"))
        return Form2;
    return Form3;
}

void ProgramDriver::stop()
{
    destroyWindows();
    QDir::setCurrent(m_startDir);
}

void ProgramDriver::answerModal()
{
    QWidget *modal = QApplication::activeModalWidget();
    if (auto *dialog = qobject_cast<QFileDialog *>(modal)) {
        ++dialogsSeen;
        if (chosenFile.isEmpty()) {
            dialog->reject();
        } else {
            if (beforeChoosing)
                beforeChoosing();
            // The dialog leaves its name line as it is while that has the keyboard focus, which
            // it may have by now.
            if (QWidget *focus = dialog->focusWidget())
                focus->clearFocus();
            dialog->selectFile(chosenFile);
            // accept() is protected in QFileDialog but public in QDialog; the call is virtual, so
            // the file dialog's own version still runs.
            static_cast<QDialog *>(dialog)->accept(); // as the Open button does
        }
    } else if (auto *box = qobject_cast<QMessageBox *>(modal)) {
        boxes.push_back({box->windowTitle(), box->text(), box->icon() == QMessageBox::Critical,
                         static_cast<int>(box->buttons().size())});
        box->button(QMessageBox::Ok)->click();
    }
}

ProgramEnd ProgramDriver::runToEnd(const QString &titlePath, const std::function<void()> &pupil)
{
    chosenFile = titlePath;
    ProgramEnd end;
    QTimer act;
    connect(&act, &QTimer::timeout, this, [&] {
        if (end.acted || !Form1 || !Form1->isVisible() || QApplication::activeModalWidget())
            return;
        // Set before pupil() runs: its clicks and waits may turn the event loop, and the next tick
        // would otherwise act again.
        end.acted = true;
        pupil();
    });
    act.start(10);
    bool timedOut = false;
    QTimer watchdog;
    watchdog.setSingleShot(true);
    connect(&watchdog, &QTimer::timeout, this, [&] {
        // quit() asks for status 0, so this flag, not the status, tells a run that hung from one
        // that ended well.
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
