// SPDX-License-Identifier: GPL-3.0-or-later
// One Button5 press and one answer press on the offscreen platform, through the buttons' signal
// and as mouse clicks.
#include "bench/main_window_run.h"
#include "bench/ui_benchmarks.h"

#include "ui/Unit1.h"
#include "ui/startup.h"

#include <benchmark/benchmark.h>

#include <QApplication>
#include <QDir>
#include <QPushButton>
#include <QTest>

#include <utility>

namespace bench {

namespace {

// How a press reaches the button, from the handler alone to a mouse click painted on screen.
enum class Press { Signal, MouseClick, MouseClickPainted };

void press(QPushButton *button, Press how)
{
    if (how == Press::Signal) {
        button->click();
        return;
    }
    QTest::mouseClick(button, Qt::LeftButton); // a button repaints itself as it goes down and up
    if (how == Press::MouseClickPainted)
        QCoreApplication::processEvents(); // the window's own update of what the handler changed
}

void pressPairs(benchmark::State &state, const std::filesystem::path &title, Press how)
{
    const QString startDir = QDir::currentPath();
    if (!openWindowsOn(QString::fromStdString(title.string()), startDir)) {
        state.SkipWithError("the test did not load");
        return;
    }
    const quiz::TestBank loaded = ui::Form1->Bank;
    // The last question is left out: its answer ends the run.
    const int pairsPerRun = loaded.QuestionCount - 1;
    int pairs = 0;
    for (auto _ : state) {
        if (pairs == pairsPerRun) {
            state.PauseTiming();
            restartRun(loaded);
            pairs = 0;
            state.ResumeTiming();
        }
        press(ui::Form1->Button5, how);
        press(ui::Form1->Button1, how);
        ++pairs;
    }
    if (ui::Form1->Run.AskedCount == 0)
        state.SkipWithError("the presses did not reach the handlers");
    ui::destroyWindows();
    QDir::setCurrent(startDir);
}

} // namespace

void registerPressBenchmarks(const std::filesystem::path &title)
{
    const std::pair<const char *, Press> ways[] = {
        {"pressPair/signal", Press::Signal},
        {"pressPair/mouseClick", Press::MouseClick},
        {"pressPair/mouseClickPainted", Press::MouseClickPainted},
    };
    for (const auto &[name, how] : ways) {
        benchmark::RegisterBenchmark(name,
                                     [title, how = how](benchmark::State &state) { pressPairs(state, title, how); })
            ->UseRealTime()
            ->Unit(benchmark::kMicrosecond);
    }
}

} // namespace bench
