// SPDX-License-Identifier: GPL-3.0-or-later
// The whole load from disk (page cache): four files read, split and stored in a fresh bank; and
// the memory one load takes, beside the largest file's size.
#include "bench/core_benchmarks.h"

#include "quiz/loader.h"

#include "tests/support/scratch_folder.h"

#include <benchmark/benchmark.h>

#include <chrono>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <optional>
#include <string>

#include <sys/wait.h>
#include <unistd.h>

namespace bench {

namespace {

void loadRepeatedly(benchmark::State &state, const std::filesystem::path &title, std::size_t dataBytes)
{
    // As the program loads: from its current folder, which the open dialog made the test's.
    const auto startFolder = std::filesystem::current_path();
    std::filesystem::current_path(title.parent_path());
    const std::string titlePath = title.string();
    for (auto _ : state) {
        quiz::TestBank bank;
        quiz::RunCounters run;
        quiz::LoadReport report;
        quiz::loadTest(".", titlePath, bank, run, report);
        benchmark::DoNotOptimize(bank);
        if (bank.QuestionCount == 0) {
            state.SkipWithError("the test loaded no question");
            break;
        }
    }
    std::filesystem::current_path(startFolder);
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations()) * static_cast<std::int64_t>(dataBytes));
}

std::size_t folderBytes(const std::filesystem::path &folder)
{
    std::size_t bytes = 0;
    for (const auto &entry : std::filesystem::directory_iterator(folder))
        bytes += entry.file_size();
    return bytes;
}

// A field of /proc/self/status in bytes: VmRSS resident now, VmHWM the peak since the last reset.
double statusBytes(const std::string &field)
{
    std::ifstream status("/proc/self/status");
    std::string line;
    while (std::getline(status, line)) {
        if (line.starts_with(field + ":"))
            return std::stod(line.substr(field.size() + 1)) * 1024;
    }
    return 0;
}

struct Footprint {
    double seconds = 0;
    double peak = 0; // above what the process held before the load
    double held = 0; // resident with the loaded bank, above the same
};

// One load in a child process, whose peak is reset just before it (clear_refs, Linux 4.0 on): so
// neither the benchmarks before nor the parent's own memory count.
std::optional<Footprint> loadInAChild(const std::filesystem::path &title)
{
    int ends[2];
    if (::pipe(ends) != 0)
        return std::nullopt;
    const pid_t child = ::fork();
    if (child == 0) {
        ::close(ends[0]);
        Footprint footprint;
        std::filesystem::current_path(title.parent_path());
        std::ofstream("/proc/self/clear_refs") << "5";
        const double before = statusBytes("VmRSS");
        const auto start = std::chrono::steady_clock::now();
        {
            quiz::TestBank bank;
            quiz::RunCounters run;
            quiz::LoadReport report;
            quiz::loadTest(".", title.string(), bank, run, report);
            footprint.seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
            footprint.held = statusBytes("VmRSS") - before;
            benchmark::DoNotOptimize(bank);
        }
        footprint.peak = statusBytes("VmHWM") - before;
        const bool sent = ::write(ends[1], &footprint, sizeof footprint) == static_cast<ssize_t>(sizeof footprint);
        ::_exit(sent ? 0 : 1);
    }
    ::close(ends[1]);
    Footprint footprint;
    const bool got =
        child > 0 && ::read(ends[0], &footprint, sizeof footprint) == static_cast<ssize_t>(sizeof footprint);
    ::close(ends[0]);
    int status = 0;
    if (child > 0)
        ::waitpid(child, &status, 0);
    if (!got || !WIFEXITED(status) || WEXITSTATUS(status) != 0)
        return std::nullopt;
    return footprint;
}

std::string repeatedLines(char text, std::size_t count, std::size_t length)
{
    std::string lines;
    lines.reserve(count * (length + 2));
    for (std::size_t n = 0; n < count; ++n)
        lines.append(length, text) += "\r\n";
    return lines;
}

} // namespace

void registerLoadFootprintBenchmarks(const testsupport::ScratchFolder &scratch)
{
    // One file of 64 MiB in each test, the others as small as a clean test has them: kept whole
    // (40 questions, 200 choices), or all but a few bytes (the last pair of a title file, two
    // questions before a tail of blank lines).
    constexpr std::size_t Large = std::size_t{64} << 20;
    struct Shape {
        const char *name;
        std::optional<std::string> testsupport::TestFiles::*member;
        std::string (*bytes)();
    };
    const Shape shapes[] = {
        {"questions", &testsupport::TestFiles::vop, [] { return repeatedLines('q', 40, Large / 40 - 2); }},
        {"answers", &testsupport::TestFiles::otv, [] { return repeatedLines('a', 200, Large / 200 - 2); }},
        {"titlePairs", &testsupport::TestFiles::title, [] { return repeatedLines('t', Large / 8, 6); }},
        {"blankTail", &testsupport::TestFiles::vop,
         [] { return repeatedLines('q', 2, 30) + repeatedLines(' ', Large / 2, 0); }},
    };
    for (const Shape &shape : shapes) {
        testsupport::TestFiles files;
        files.*shape.member = shape.bytes();
        const double largest = static_cast<double>((files.*shape.member)->size());
        const auto title = scratch.writeTest(files, std::string("footprint-") + shape.name);
        benchmark::RegisterBenchmark(("loadFootprint/" + std::string(shape.name)).c_str(),
                                     [title, largest](benchmark::State &state) {
                                         for (auto _ : state) {
                                             const auto footprint = loadInAChild(title);
                                             if (!footprint) {
                                                 state.SkipWithError("the loading child failed");
                                                 break;
                                             }
                                             state.SetIterationTime(footprint->seconds);
                                             state.counters["peakPerLargest"] = footprint->peak / largest;
                                             state.counters["peakOverLargestMiB"] =
                                                 (footprint->peak - largest) / (1 << 20);
                                             state.counters["heldPerLargest"] = footprint->held / largest;
                                         }
                                     })
            ->UseManualTime()
            ->Iterations(1)
            ->Unit(benchmark::kMillisecond);
    }
}

void registerLoaderBenchmarks(const testsupport::ScratchFolder &scratch)
{
    const std::filesystem::path sample = std::filesystem::path(KVARTOL_SAMPLE_DIR) / "heohrafiia.tst";
    benchmark::RegisterBenchmark("loadTest/sample", [sample](benchmark::State &state) {
        loadRepeatedly(state, sample, folderBytes(sample.parent_path()));
    });

    // 40 questions at every length: bytes per second stays flat when the load is linear.
    constexpr int Questions = 40;
    for (const std::size_t length :
         {std::size_t{1} << 10, std::size_t{1} << 14, std::size_t{1} << 18, std::size_t{1} << 20}) {
        const std::string name = "q40-" + std::to_string(length);
        const auto title =
            scratch.writeTest(testsupport::sizedTest("Benchmark " + name, Questions, length), name, name + ".tst");
        const std::size_t bytes = folderBytes(title.parent_path());
        benchmark::RegisterBenchmark(("loadTest/" + name).c_str(), [title, bytes](benchmark::State &state) {
            loadRepeatedly(state, title, bytes);
        })->Unit(benchmark::kMillisecond);
    }
}

} // namespace bench
