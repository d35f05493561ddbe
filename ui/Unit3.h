// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "quiz/testbank.h"

#include <QWidget>
#include <span>

namespace widgets {
class Memo;
class Panel;
} // namespace widgets

namespace ui {

struct ControlRow;

// The results window: the mark and the statistics of the run it is given, and the way out of
// the program.
class TForm3 : public QWidget {
    Q_OBJECT
public:
    explicit TForm3(const quiz::TestBank &bank, const quiz::RunCounters &run, QWidget *parent = nullptr);

    // The window's control table, row by row as the controls were built.
    static std::span<const ControlRow> controlRows();

    void FormActivate();
    void BitBtn1Click();

    widgets::Panel *Panel1 = nullptr; // mark
    widgets::Memo *Memo2 = nullptr;   // statistics

signals:
    void exitRequested(); // after this window has closed

protected:
    void showEvent(QShowEvent *event) override;

private:
    const quiz::TestBank &m_bank;
    const quiz::RunCounters &m_run;
    bool m_placed = false; // centred when first shown; afterwards it stays where it was
};

extern TForm3 *Form3;

} // namespace ui
