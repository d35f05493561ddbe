// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "checker/check.h"
#include "checker/draftfindings.h"
#include "checker/drafthistory.h"
#include "checker/draftopen.h"

#include <QCoreApplication>
#include <QMainWindow>
#include <QPointer>
#include <QString>

#include <array>
#include <filesystem>
#include <functional>
#include <memory>
#include <optional>

class QAction;
class QButtonGroup;
class QComboBox;
class QLabel;
class QLineEdit;
class QListWidget;
class QPlainTextEdit;
class QProgressBar;
class QPushButton;
class QRadioButton;
class QTabWidget;
class QTemporaryDir;
class QuestionPreview;
class QTimer;
class QTreeWidget;
class TeacherDialogs;

// What one piece of work gives back: the report, the reason it was not done, and a test to show.
struct WorkResult {
    QString report;
    QString failure;
    std::optional<checker::CheckResult> check;
    std::optional<checker::OpenedDraft> opened; // a test to edit now
    QString told;                               // what opening it found and made right
};

// The teacher's editor: a test's questions, the one chosen in fields of its own, every change
// undone and redone, saved in place; beside it the checker's report, the corrected copy, the
// Aiken import and the exports. Reading and checking run off the window's thread.
class TeacherWindow : public QMainWindow {
    Q_OBJECT
public:
    explicit TeacherWindow(TeacherDialogs &dialogs, QWidget *parent = nullptr);
    ~TeacherWindow() override;

    void openTest(const QString &path); // a folder or a .tst file
    bool busy() const { return m_busy; }
    QString shownTest() const;
    const checker::Draft &draft() const { return m_history.draft(); }
    bool modified() const { return m_history.modified(); }
    // Where KVARTOL is found; beside this program unless told.
    void setPupilProgramFolder(const QString &folder) { m_programFolder = folder; }

    // Each asks first when there are changes not saved.
    void newTest();
    bool save();
    bool saveAs();

signals:
    void workFinished();

protected:
    void closeEvent(QCloseEvent *event) override;
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void chooseTest();
    void writeFixedCopy();
    void importAiken();
    void exportTest();
    void exportAs(int format);
    void takeTest();

    // False when the teacher cancels, or the save they asked for did not succeed.
    bool changesKept();
    bool savable();
    // False, and says why under refused, when the files would not hold the draft as it is.
    bool writable(const QString &refused, QStringList *warnings);
    void saved(const std::filesystem::path &titleFile);
    void recheck();

    void apply(checker::DraftChange change);
    void undo();
    void redo();
    void goBackOrOn(void (checker::DraftHistory::*step)());
    void addQuestion();
    void duplicateQuestion();
    void deleteQuestion();
    void moveQuestion(int by);
    void moved(int from, int to);
    void edited(const checker::Place &place, const QString &text);
    void replaceNearForms();

    int current() const; // the chosen question, 1-based, 0 for none
    void select(int question);
    void showDraft();    // everything, after a change of the questions
    void showQuestion(); // the chosen one's fields
    void showMarks();    // the findings on the list and the fields
    void showState();    // title bar, actions
    std::vector<checker::DraftFinding> findings() const;

    // Runs work on a thread of its own; the indicator shows once it takes longer than a moment.
    void run(const QString &what, std::function<WorkResult()> work);
    void finish(const WorkResult &result);
    void showCheck(const checker::CheckResult &check);
    void setBusy(bool busy);
    QString startFolder() const;

    TeacherDialogs &m_dialogs;
    std::optional<std::filesystem::path> m_titleFile;  // of the test checked
    std::optional<std::filesystem::path> m_editedFile; // of the test edited; none for a new one
    checker::DraftHistory m_history;
    std::vector<checker::DraftFinding> m_fileFindings; // of the files the draft was opened from
    bool m_busy = false;
    bool m_showing = false;                       // the fields are being filled, not typed in
    std::unique_ptr<QTemporaryDir> m_takenCopies; // the changes the pupils' program was started on
    int m_copiesTaken = 0;
    QString m_programFolder = QCoreApplication::applicationDirPath();
    QPointer<QWidget> m_focusBeforeWork; // where the teacher was when the work started
    QPointer<QWidget> m_focusDuringWork; // where disabling the controls moved the focus

    QTabWidget *m_tabs = nullptr;
    QListWidget *m_questions = nullptr;
    QLineEdit *m_testTitle = nullptr;
    QLineEdit *m_secondLine = nullptr;
    QLineEdit *m_text = nullptr;
    std::array<QLineEdit *, 5> m_choices{};
    std::array<QRadioButton *, 5> m_right{};
    QButtonGroup *m_rightGroup = nullptr;
    QLabel *m_questionFindings = nullptr;
    QuestionPreview *m_preview = nullptr;
    QPushButton *m_nearForms = nullptr;
    QList<QPushButton *> m_questionButtons;

    QAction *m_saveAction = nullptr;
    QAction *m_undoAction = nullptr;
    QAction *m_redoAction = nullptr;
    QAction *m_nearFormsAction = nullptr;
    QList<QAction *> m_testActions; // need a test on disk
    QList<QAction *> m_workActions; // not while work runs
    QList<QAction *> m_keyed;       // with keys of their own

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
