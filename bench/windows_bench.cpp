// Start-up without the process: the three windows made (the load inside), shown, painted, gone.
#include "dialog_answerer.h"
#include "ui_benchmarks.h"

#include "ui/startup.h"

#include <benchmark/benchmark.h>

#include <QApplication>
#include <QDir>

namespace bench {

namespace {

void createAndDestroy(benchmark::State &state, const std::filesystem::path &title)
{
    const QString startDir = QDir::currentPath();
    const DialogAnswerer answerer(QString::fromStdString(title.string()));
    for (auto _ : state) {
        createWindows();
        QCoreApplication::processEvents();
        destroyWindows();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }
    if (answerer.errorBoxes() != 0)
        state.SkipWithError("the test did not load");
    QDir::setCurrent(startDir);
}

} // namespace

void registerWindowBenchmarks(const std::filesystem::path &title)
{
    benchmark::RegisterBenchmark("createWindows", [title](benchmark::State &state) {
        createAndDestroy(state, title);
    })->UseRealTime()->Unit(benchmark::kMillisecond);
}

} // namespace bench
