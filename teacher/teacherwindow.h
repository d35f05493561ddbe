// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "checker/check.h"

#include <QPointer>
#include <QString>
#include <QWidget>

#include <filesystem>
#include <functional>
#include <optional>

class QComboBox;
class QLabel;
class QLineEdit;
class QPlainTextEdit;
class QProgressBar;
class QPushButton;
class QTimer;
class QTreeWidget;
class TeacherDialogs;

// What one piece of work gives back: the report, the reason it was not done, and a test to show.
struct WorkResult {
    QString report;
    QString failure;
    std::optional<checker::CheckResult> check;
};

// The teacher's window over kvartol-check: a test folder's report with its faults first, the
// corrected copy, the Aiken import and the exports. The work runs off the window's thread.
class TeacherWindow : public QWidget {
    Q_OBJECT
public:
    explicit TeacherWindow(TeacherDialogs &dialogs, QWidget *parent = nullptr);
    ~TeacherWindow() override;

    void openTest(const QString &path); // a folder or a .tst file
    bool busy() const { return m_busy; }
    QString shownTest() const;

signals:
    void workFinished();

private:
    void chooseTest();
    void writeFixedCopy();
    void importAiken();
    void exportTest();

    // Runs work on a thread of its own; the indicator shows once it takes longer than a moment.
    void run(const QString &what, std::function<WorkResult()> work);
    void finish(const WorkResult &result);
    void showCheck(const checker::CheckResult &check);
    void setBusy(bool busy);
    QString startFolder() const;

    TeacherDialogs &m_dialogs;
    std::optional<std::filesystem::path> m_titleFile;
    bool m_busy = false;
    QPointer<QWidget> m_focusBeforeWork; // where the teacher was when the work started
    QPointer<QWidget> m_focusDuringWork; // where disabling the controls moved the focus

    QLineEdit *m_testPath = nullptr;
    QPushButton *m_choose = nullptr;
    QLabel *m_summary = nullptr;
    QTreeWidget *m_findings = nullptr;
    QPushButton *m_fix = nullptr;
    QComboBox *m_format = nullptr;
    QPushButton *m_export = nullptr;
    QLineEdit *m_title = nullptr;
    QLineEdit *m_caption = nullptr;
    QPushButton *m_import = nullptr;
    QPlainTextEdit *m_report = nullptr;
    QProgressBar *m_progress = nullptr;
    QLabel *m_status = nullptr;
    QTimer *m_slowWork = nullptr;
    QThread *m_worker = nullptr;
};
