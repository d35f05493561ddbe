#pragma once

#include <QDir>
#include <QObject>
#include <QString>
#include <QStringList>
#include <QTemporaryDir>
#include <QTimer>

#include <functional>
#include <string>
#include <vector>

// A test folder written as a teacher's editor would: Windows-1251 bytes, CRLF line ends.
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
};

// One error box as the pupil saw it.
struct SeenBox {
    QString caption;
    QString text;
    bool critical = false;
    int buttons = 0;
};

// How a whole run of the program ended.
struct ProgramEnd {
    int status = -1;
    bool acted = false;       // the pupil's actions were done
    bool endedItself = false; // the event loop stopped without the test's watchdog
};

// Answers the open dialog and every error box from a timer, the way a pupil would click them,
// and starts and ends the program's windows around each test.
class ProgramDriver : public QObject {
    Q_OBJECT
public:
    ProgramDriver();
    ~ProgramDriver() override;

    QString write(const TestFolder &folder, const QString &titleName = QStringLiteral("test.tst"));
    QString path(const QString &name) const { return m_dir.filePath(name); }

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

    QString chosenFile;
    // Called when the open dialog is up, right before chosenFile is chosen in it.
    std::function<void()> beforeChoosing;
    std::vector<SeenBox> boxes;
    int dialogsSeen = 0;

private:
    void answerModal();

    QTemporaryDir m_dir;
    QString m_startDir = QDir::currentPath();
    QTimer m_poll;
};

void writeBytes(const QString &path, const std::string &bytes);

class QWidget;
// Form1, Form2 or Form3 by that name.
QWidget *formNamed(const QString &name);
std::string cp1251Lines(const QStringList &lines);
