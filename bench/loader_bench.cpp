// The whole load from disk (page cache): four files read, split and stored in a fresh bank.
#include "core_benchmarks.h"
#include "scratch_tests.h"

#include "quiz/loader.h"
#include "quiz/workingfolder.h"

#include <benchmark/benchmark.h>

#include <filesystem>
#include <string>

namespace bench {

namespace {

void loadRepeatedly(benchmark::State &state, const std::filesystem::path &title, std::size_t dataBytes)
{
    const quiz::WorkingFolder inFolder(title.parent_path());
    const std::string titlePath = title.string();
    for (auto _ : state) {
        quiz::TestBank bank;
        quiz::RunCounters run;
        quiz::LoadReport report;
        quiz::loadTest(titlePath, bank, run, report);
        benchmark::DoNotOptimize(bank);
        if (bank.QuestionCount == 0) {
            state.SkipWithError("the test loaded no question");
            break;
        }
    }
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations()) * static_cast<std::int64_t>(dataBytes));
}

std::size_t folderBytes(const std::filesystem::path &folder)
{
    std::size_t bytes = 0;
    for (const auto &entry : std::filesystem::directory_iterator(folder))
        bytes += entry.file_size();
    return bytes;
}

} // namespace

void registerLoaderBenchmarks(const ScratchTests &scratch)
{
    const std::filesystem::path sample = std::filesystem::path(KVARTOL_SAMPLE_DIR) / "heohrafiia.tst";
    benchmark::RegisterBenchmark("loadTest/sample", [sample](benchmark::State &state) {
        loadRepeatedly(state, sample, folderBytes(sample.parent_path()));
    });

    // 40 questions at every length: bytes per second stays flat when the load is linear.
    constexpr int Questions = 40;
    for (const std::size_t length : {std::size_t{1} << 10, std::size_t{1} << 14, std::size_t{1} << 18, std::size_t{1} << 20}) {
        const std::string name = "q40-" + std::to_string(length);
        const auto title = scratch.writeTest(name, Questions, length);
        const std::size_t bytes = folderBytes(title.parent_path());
        benchmark::RegisterBenchmark(("loadTest/" + name).c_str(), [title, bytes](benchmark::State &state) {
            loadRepeatedly(state, title, bytes);
        })->Unit(benchmark::kMillisecond);
    }
}

} // namespace bench
