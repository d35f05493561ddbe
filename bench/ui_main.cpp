// SPDX-License-Identifier: GPL-3.0-or-later
// The windows' benchmarks, on the offscreen platform unless another one is asked for.
#include "bench/ui_benchmarks.h"

#include "ui/desktop.h"

#include "tests/support/scratch_folder.h"

#include <benchmark/benchmark.h>

#include <QApplication>

namespace {

QtMessageHandler previousHandler = nullptr;

// The offscreen platform says on every window that it cannot pass size hints on: noise here.
void quietOffscreenNotices(QtMsgType type, const QMessageLogContext &context, const QString &message)
{
    if (message.contains(QLatin1String("propagateSizeHints")))
        return;
    if (previousHandler)
        previousHandler(type, context, message);
}

} // namespace

int main(int argc, char *argv[])
{
    previousHandler = qInstallMessageHandler(quietOffscreenNotices);
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv))
        return 1;
    if (!qEnvironmentVariableIsSet("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication application(argc, argv);
    ui::prepareDesktop(application);

    const testsupport::ScratchFolder scratch;
    // The longest run a test can have, with lines of a usual length.
    const auto title = scratch.writeTest(testsupport::sizedTest("Benchmark q40", 40, 80), "q40", "q40.tst");
    bench::registerWindowBenchmarks(title);
    bench::registerPressBenchmarks(title);
    bench::registerHugeTextBenchmarks();
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
