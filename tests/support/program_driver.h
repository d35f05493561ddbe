// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "tests/support/dialog_answerer.h"
#include "tests/support/scratch_folder.h"
#include "tests/support/test_files.h"

#include <QDir>
#include <QString>
#include <QStringList>

#include <functional>
#include <string>

// A test folder described by its lines of text, written as a teacher's editor would:
// Windows-1251 bytes, CR LF line ends.
struct TestFolder {
    QStringList title{QStringLiteral("Тест"), QStringLiteral("клас")};
    QStringList questions;
    QStringList answers;
    QStringList keys;
    bool writeKeys = true;
    bool writeQuestions = true;
    bool writeAnswers = true;

    // n questions "Питання k", choices "Відповідь k.j", every key key.
    static TestFolder simple(int n, int key = 1);

    testsupport::TestFiles files() const;
};

// How a whole run of the program ended.
struct ProgramEnd {
    int status = -1;
    bool acted = false;       // the pupil's actions were done
    bool endedItself = false; // the event loop stopped without the test's watchdog
};

// The window tests' driver: answers the open dialog and every error box as a pupil would click
// them, and starts and ends the program's windows around each test, in a scratch folder.
class ProgramDriver : public DialogAnswerer {
public:
    ProgramDriver();
    ~ProgramDriver() override;

    QString write(const TestFolder &folder, const QString &titleName = QStringLiteral("test.tst"));
    QString path(const QString &name) const;

    // Creates the windows, choosing titlePath in the dialog (empty: cancel it).
    void start(const QString &titlePath);
    // Writes the folder and starts on it, drawing the questions in file order.
    void startInFileOrder(const TestFolder &folder);
    void stop();

    // Runs the program as its start-up routine does; once the main window is up and no dialog
    // or box is open, does what the pupil does, once. Gives up after ten seconds.
    ProgramEnd runToEnd(const QString &titlePath, const std::function<void()> &pupil);

    // The desktop every window test runs on, as the program prepares it.
    static void prepareTestDesktop();

private:
    testsupport::ScratchFolder m_dir;
    QString m_startDir = QDir::currentPath();
};

class QWidget;
// Form1, Form2 or Form3 by that name.
QWidget *formNamed(const QString &name);
// Takes the test to its end, drawing in file order and pressing the first answer each time.
void answerEveryQuestionFirst();
std::string cp1251Lines(const QStringList &lines);
