// SPDX-License-Identifier: GPL-3.0-or-later
// The core's benchmarks: no window toolkit, so they run anywhere.
#include "bench/core_benchmarks.h"

#include "tests/support/scratch_folder.h"

#include <benchmark/benchmark.h>

int main(int argc, char *argv[])
{
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv))
        return 1;
    const testsupport::ScratchFolder scratch;
    bench::registerLoadFootprintBenchmarks(scratch);
    bench::registerTextFileBenchmarks();
    bench::registerLoaderBenchmarks(scratch);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
