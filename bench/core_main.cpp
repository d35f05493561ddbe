// The core's benchmarks: no window toolkit, so they run anywhere.
#include "core_benchmarks.h"
#include "scratch_tests.h"

#include <benchmark/benchmark.h>

int main(int argc, char *argv[])
{
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv))
        return 1;
    const bench::ScratchTests scratch;
    bench::registerTextFileBenchmarks();
    bench::registerLoaderBenchmarks(scratch);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
