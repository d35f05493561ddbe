#pragma once

#include "quiz/draw.h"
#include "quiz/loader.h"
#include "quiz/testbank.h"

#include <QMainWindow>
#include <array>
#include <span>

struct ControlRow;
class Bevel;
class BitButton;
class Gauge;
class Label;
class Memo;
class Panel;
class ProgressBar;
class QAction;
class QFileDialog;
class QMenu;
class QMenuBar;
class QPushButton;
class StaticText;

// The main window: the pupil takes the test here. It owns the loaded test and the run counters.
class TForm1 : public QMainWindow {
    Q_OBJECT
public:
    explicit TForm1(QWidget *parent = nullptr);

    // The window's control table, row by row as the controls were built.
    static std::span<const ControlRow> controlRows();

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

    quiz::TestBank Bank;
    quiz::RunCounters Run;
    quiz::RandomPick Pick = quiz::clockSeededPick; // tests put a fixed order here

    Bevel *Bevel1 = nullptr;
    Label *Label1 = nullptr;
    Label *Label2 = nullptr;
    Label *Label3 = nullptr;
    Label *Label4 = nullptr;
    Gauge *Gauge1 = nullptr;
    Gauge *Gauge2 = nullptr;
    Panel *Panel1 = nullptr;
    Panel *Panel2 = nullptr;
    Memo *Memo1 = nullptr;
    Panel *Panel7 = nullptr;
    StaticText *StaticText1 = nullptr;
    StaticText *StaticText2 = nullptr;
    StaticText *StaticText3 = nullptr;
    StaticText *StaticText4 = nullptr;
    BitButton *BitBtn1 = nullptr;
    QPushButton *Button5 = nullptr;
    Panel *Panel8 = nullptr;
    QPushButton *Button1 = nullptr;
    QPushButton *Button2 = nullptr;
    QPushButton *Button3 = nullptr;
    QPushButton *Button4 = nullptr;
    QPushButton *Button6 = nullptr;
    Panel *Panel3 = nullptr;
    ProgressBar *ProgressBar1 = nullptr;
    QMenuBar *MainMenu1 = nullptr;
    QMenu *N1 = nullptr;
    QAction *N3 = nullptr;
    QMenu *N4 = nullptr;
    QAction *N5 = nullptr;
    QFileDialog *OpenDialog1 = nullptr;

protected:
    void closeEvent(QCloseEvent *event) override;

private:
    bool m_closeRequestedByProgram = false;

    void createMenu();
    void createOpenDialog();
    void showWhatWasRead(const quiz::LoadReport &report);
    void answer(int answerNumber);
    std::array<QPushButton *, quiz::ChoicesPerQuestion> answerButtons() const;
};

extern TForm1 *Form1;
