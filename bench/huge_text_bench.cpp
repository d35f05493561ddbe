// SPDX-License-Identifier: GPL-3.0-or-later
// The longest question and answer choice a test file can hold, shown by Button5 and answered by
// Button1 as mouse clicks, each with the window's paint after it, on the offscreen platform.
#include "bench/main_window_run.h"
#include "bench/ui_benchmarks.h"

#include "ui/Unit1.h"
#include "ui/startup.h"

#include "tests/support/scratch_folder.h"

#include <benchmark/benchmark.h>

#include <QApplication>
#include <QDir>
#include <QPushButton>
#include <QTest>

#include <string>
#include <utility>

namespace bench {

namespace {

// Windows-1251 words ("Слово ") up to length bytes.
std::string cyrillicLine(std::size_t length)
{
    const std::string word = "\xD1\xEB\xEE\xE2\xEE ";
    std::string line;
    line.reserve(length + word.size());
    while (line.size() < length)
        line += word;
    line.resize(length);
    return line;
}

// Two questions: the first one and its first choice of length bytes, the rest short.
QString writeTest(const testsupport::ScratchFolder &scratch, std::size_t length)
{
    const std::string huge = cyrillicLine(length);
    testsupport::TestFiles files;
    files.title = "Huge\r\nquestions\r\n";
    files.vop = huge + "\r\nQuestion 2\r\n";
    files.otv = huge + "\r\n";
    for (int n = 2; n <= 10; ++n)
        *files.otv += "Answer " + std::to_string(n) + "\r\n";
    files.kod = "1\r\n1\r\n";
    return QString::fromStdString(scratch.writeTest(files, "huge", "huge.tst").string());
}

void clickAndPaint(QPushButton *button)
{
    QTest::mouseClick(button, Qt::LeftButton);
    QCoreApplication::processEvents();
}

enum class Step { Show, Answer };

void hugeText(benchmark::State &state, Step step)
{
    const auto length = static_cast<std::size_t>(state.range(0)) << 20;
    const testsupport::ScratchFolder scratch;
    const QString startDir = QDir::currentPath();
    const QString title = writeTest(scratch, length);
    if (!openWindowsOn(title, startDir)) {
        state.SkipWithError("the test did not load");
        return;
    }
    ui::Form1->Pick = [](std::int32_t) { return 0; }; // the huge question first
    const quiz::TestBank loaded = ui::Form1->Bank;
    for (auto _ : state) {
        state.PauseTiming();
        restartRun(loaded);
        if (step == Step::Answer)
            clickAndPaint(ui::Form1->Button5);
        state.ResumeTiming();
        clickAndPaint(step == Step::Show ? ui::Form1->Button5 : ui::Form1->Button1);
    }
    if (ui::Form1->Run.AskedCount != 1)
        state.SkipWithError("the presses did not reach the handlers");
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * length));
    ui::destroyWindows();
    QDir::setCurrent(startDir);
}

} // namespace

void registerHugeTextBenchmarks()
{
    for (const auto &[name, step] :
         {std::pair{"hugeText/show", Step::Show}, std::pair{"hugeText/answer", Step::Answer}}) {
        benchmark::RegisterBenchmark(name, [step = step](benchmark::State &state) { hugeText(state, step); })
            ->Arg(1)
            ->Arg(16)
            ->Arg(64)
            ->Iterations(3)
            ->UseRealTime()
            ->Unit(benchmark::kMillisecond);
    }
}

} // namespace bench
