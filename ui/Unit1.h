// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "quiz/draw.h"
#include "quiz/testbank.h"

#include <QMainWindow>
#include <QPointer>
#include <array>
#include <span>

namespace widgets {
class BitButton;
class Gauge;
class Memo;
class Panel;
class ProgressBar;
} // namespace widgets
class QFileDialog;
class QPushButton;

namespace ui {

struct ControlRow;

// The main window: the pupil takes the test here. It owns the loaded test and the run counters
// and tells the rest of the program what happened through its signals.
class TForm1 : public QMainWindow {
    Q_OBJECT
public:
    explicit TForm1(QWidget *parent = nullptr);
    ~TForm1() override;

    // The window's control table, row by row as the controls were built.
    static std::span<const ControlRow> controlRows();
    // The window's colour and font, which its controls take where their rows set none: on the
    // window itself, and on whatever else lays out rows of its table.
    static void giveWindowLook(QWidget *window);

    // Handlers.
    void FormCreate();
    void Button5Click();
    void Button1Click() { answer(1); }
    void Button2Click() { answer(2); }
    void Button3Click() { answer(3); }
    void Button4Click() { answer(4); }
    void Button6Click() { answer(5); }
    void N3Click();
    void N5Click();

    // A close request from another window of the program: it ends the program even while this
    // window is disabled.
    void closeByProgram();
    // Once the test is over, a close request from the desktop is refused while window is on
    // screen, and brings it forward.
    void holdCloseWhileShown(QWidget *window) { m_closeHolder = window; }

    quiz::TestBank Bank;
    quiz::RunCounters Run;
    quiz::RandomPick Pick = quiz::clockSeededPick; // tests put a fixed order here

    widgets::Panel *Panel1 = nullptr;             // test title
    widgets::Memo *Memo1 = nullptr;               // question text
    widgets::Panel *Panel7 = nullptr;             // question ordinal
    widgets::Panel *Panel8 = nullptr;             // question count
    widgets::Panel *Panel3 = nullptr;             // verdict
    widgets::Gauge *Gauge1 = nullptr;             // right answers
    widgets::Gauge *Gauge2 = nullptr;             // wrong answers
    widgets::ProgressBar *ProgressBar1 = nullptr; // questions drawn
    widgets::BitButton *BitBtn1 = nullptr;        // exit, disabled with the last question
    QPushButton *Button5 = nullptr;               // start, then next question
    QPushButton *Button1 = nullptr;               // answer 1
    QPushButton *Button2 = nullptr;               // answer 2
    QPushButton *Button3 = nullptr;               // answer 3
    QPushButton *Button4 = nullptr;               // answer 4
    QPushButton *Button6 = nullptr;               // answer 5
    QFileDialog *OpenDialog1 = nullptr;           // the title file's dialog

signals:
    void lastQuestionDrawn(); // once Start and exit are disabled, before the question shows
    void lastAnswerGiven();   // once the verdict and the score bars are up, before this window is disabled
    void aboutRequested();

protected:
    void closeEvent(QCloseEvent *event) override;

private:
    void answer(int answerNumber);

    bool m_closeRequestedByProgram = false;
    QPointer<QWidget> m_closeHolder;
};

extern TForm1 *Form1;

} // namespace ui
