// SPDX-License-Identifier: GPL-3.0-or-later
// Start-up without the process: the three windows made (the load inside), shown, painted, gone;
// and the main window's first paint after the open dialog beside a floor of stock Qt widgets
// with the same geometry, texts and fonts.
#include "bench/ui_benchmarks.h"

#include "ui/Unit1.h"
#include "ui/controltable.h"
#include "ui/startup.h"
#include "ui/widgets/fonts.h"

#include "tests/support/dialog_answerer.h"

#include <benchmark/benchmark.h>

#include <QApplication>
#include <QDir>
#include <QFileDialog>
#include <QFrame>
#include <QLabel>
#include <QMainWindow>
#include <QMenuBar>
#include <QPlainTextEdit>
#include <QProgressBar>
#include <QPushButton>

#include <chrono>
#include <memory>

namespace bench {

namespace {

using Clock = std::chrono::steady_clock;

void createAndDestroy(benchmark::State &state, const std::filesystem::path &title)
{
    // Loading a test changes the current folder, so the starting one is kept and restored at the
    // end.
    const QString startDir = QDir::currentPath();
    // One answerer serves all iterations, and a box from any of them is still recorded when the
    // loop ends.
    DialogAnswerer answerer(QString::fromStdString(title.string()));
    for (auto _ : state) {
        ui::createWindows();
        QCoreApplication::processEvents();
        ui::destroyWindows();
        // processEvents does not deliver deferred deletions when no event loop is running, so they
        // are sent by hand. Without this, objects left to deleteLater would pile up from one
        // iteration to the next.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }
    if (!answerer.boxes.empty())
        state.SkipWithError("the test did not load");
    QDir::setCurrent(startDir);
}

// From the dialog's accept (Return) to the end of the event pass that paints the main window:
// the load, the other two windows and the first paint.
void firstPaintOfProgram(benchmark::State &state, const std::filesystem::path &title)
{
    const QString startDir = QDir::currentPath();
    DialogAnswerer answerer(QString::fromStdString(title.string()));
    Clock::time_point accepted;
    // The hook overwrites accepted in each iteration, so the time spent before the choice, such as
    // building the main window and opening the dialog, stays out of the measurement.
    answerer.beforeChoosing = [&accepted] { accepted = Clock::now(); };
    double made = 0;
    for (auto _ : state) {
        ui::createWindows();
        // Taken before the event pass, so this sum covers the load and the making of the windows
        // but not the paint.
        made += std::chrono::duration<double>(Clock::now() - accepted).count();
        QCoreApplication::processEvents();
        // The same starting point as above, but now with the paint included. Tearing the windows
        // down comes after the reading and is not counted.
        state.SetIterationTime(std::chrono::duration<double>(Clock::now() - accepted).count());
        ui::destroyWindows();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }
    // The sum is in seconds: 0.5 s over 10 iterations gives 50 ms for each.
    state.counters["windowsMadeMs"] = made * 1000 / double(state.iterations());
    if (!answerer.boxes.empty())
        state.SkipWithError("the test did not load");
    QDir::setCurrent(startDir);
}

// The main window's controls as stock widgets: what Qt itself costs for the same window.
std::unique_ptr<QMainWindow> stockMainWindow()
{
    auto window = std::make_unique<QMainWindow>();
    window->setFont(widgets::makeFont({widgets::Face::MsSansSerif, 11, false, false}));
    window->menuBar()->addMenu(QStringLiteral("Файл"))->addAction(QStringLiteral("Вихід із програми"));
    window->menuBar()->addMenu(QStringLiteral("Про програму"))->addAction(QStringLiteral("Автор"));
    auto *client = new QWidget;
    client->setFixedSize(789, 517);
    window->setCentralWidget(client);
    // Walks the program's own control table, so a control added there appears in the floor as well
    // and the comparison stays fair.
    for (const ui::ControlRow &row : ui::TForm1::controlRows()) {
        const QString text = QString::fromUtf8(row.text ? row.text : "");
        // The switch has no default: a kind without a case would leave this null for the
        // setGeometry call below.
        QWidget *control = nullptr;
        switch (row.kind) {
        case ui::ControlKind::Bevel:
        case ui::ControlKind::GroupBox: {
            auto *frame = new QFrame(client);
            frame->setFrameStyle(QFrame::Box | QFrame::Sunken);
            control = frame;
            break;
        }
        case ui::ControlKind::Memo:
            control = new QPlainTextEdit(text, client);
            break;
        case ui::ControlKind::PushButton:
        case ui::ControlKind::BitButton:
            control = new QPushButton(text, client);
            break;
        case ui::ControlKind::Gauge:
        case ui::ControlKind::ProgressBar: {
            auto *bar = new QProgressBar(client);
            // Only a bar taller than it is wide stands upright: 20 by 100 is vertical, while 100
            // by 20 or a square is horizontal.
            bar->setOrientation(row.geometry.height() > row.geometry.width() ? Qt::Vertical : Qt::Horizontal);
            bar->setRange(0, 40);
            bar->setValue(0);
            control = bar;
            break;
        }
        case ui::ControlKind::Label:
        case ui::ControlKind::StaticText:
        case ui::ControlKind::Panel: {
            auto *label = new QLabel(text, client);
            label->setAlignment(row.alignment | Qt::AlignVCenter);
            if (row.kind == ui::ControlKind::Panel)
                label->setFrameStyle(QFrame::Panel | QFrame::Raised);
            control = label;
            break;
        }
        }
        // Moves the control without resizing it, so a row at (0, 0) lands at (10, 10) in the
        // client area.
        control->setGeometry(row.geometry.translated(10, 10));
        control->setFont(widgets::makeFont(row.font));
        // Rows without a valid colour keep the default palette. For the others the fill must be
        // switched on, since a plain child widget does not paint its Window colour by itself.
        if (row.colour.isValid()) {
            control->setAutoFillBackground(true);
            QPalette palette = control->palette();
            palette.setColor(QPalette::Window, row.colour);
            // A row that sets a background but no font colour gets black text.
            palette.setColor(QPalette::WindowText, row.fontColour.isValid() ? row.fontColour : Qt::black);
            control->setPalette(palette);
        }
    }
    return window;
}

// The floor, timed the same way: the stock window built before an open dialog set up as the
// program's, then from the dialog's accept to the end of the event pass that paints the window.
void firstPaintOfStockWidgets(benchmark::State &state, const std::filesystem::path &title)
{
    DialogAnswerer answerer(QString::fromStdString(title.string()));
    Clock::time_point accepted;
    answerer.beforeChoosing = [&accepted] { accepted = Clock::now(); };
    for (auto _ : state) {
        // Built before the dialog opens, and so before accepted is stamped: making the stock
        // widgets is not part of the measured time, only showing and painting them is.
        auto window = stockMainWindow();
        // The window owns the dialog, so window.reset() below deletes both.
        auto *dialog = new QFileDialog(window.get());
        dialog->setOption(QFileDialog::DontUseNativeDialog);
        dialog->setAcceptMode(QFileDialog::AcceptOpen);
        dialog->setFileMode(QFileDialog::AnyFile);
        dialog->setNameFilter(QStringLiteral("Файли тестування (*.tst)"));
        dialog->setDefaultSuffix(QStringLiteral("tst"));
        dialog->setSizeGripEnabled(true);
        dialog->setDirectory(QDir::currentPath());
        dialog->setWindowTitle(QStringLiteral("Завантаження теми тесту"));
        // Blocks until the answerer has chosen the title file. Nothing is loaded from it, so the
        // result holds no load time.
        dialog->exec();
        window->show();
        QCoreApplication::processEvents();
        // Ends at the same point as the program's measurement, after the event pass, so the two
        // figures can be set side by side.
        state.SetIterationTime(std::chrono::duration<double>(Clock::now() - accepted).count());
        window.reset();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }
}

} // namespace

void registerWindowBenchmarks(const std::filesystem::path &title)
{
    // Manual time makes the library use the span passed to SetIterationTime instead of the whole
    // loop body.
    benchmark::RegisterBenchmark("firstPaint/program",
                                 [title](benchmark::State &state) { firstPaintOfProgram(state, title); })
        ->UseManualTime()
        ->Unit(benchmark::kMillisecond);
    // Here the whole loop body is timed by the wall clock, including the dialog and the
    // destruction of the windows, so its figure is not comparable with the two firstPaint ones.
    benchmark::RegisterBenchmark("createWindows", [title](benchmark::State &state) { createAndDestroy(state, title); })
        ->UseRealTime()
        ->Unit(benchmark::kMillisecond);
    benchmark::RegisterBenchmark("firstPaint/stockWidgets",
                                 [title](benchmark::State &state) { firstPaintOfStockWidgets(state, title); })
        ->UseManualTime()
        ->Unit(benchmark::kMillisecond);
}

} // namespace bench
