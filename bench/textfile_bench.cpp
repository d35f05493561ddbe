// SPDX-License-Identifier: GPL-3.0-or-later
// The line splitters beside the least any of them must do: one memchr pass for the CRs.
// readLines collects every line's view into a vector; LineReader hands them out one at a time.
#include "bench/core_benchmarks.h"

#include "quiz/textfile.h"

#include "tests/support/read_lines.h"

#include <benchmark/benchmark.h>

#include <cstring>
#include <string>
#include <string_view>

namespace bench {

namespace {

struct Shape {
    const char *name;
    std::size_t lineLength;
    std::size_t lineCount;
};

// An answer file as teachers write it, then the same bytes scaled up both ways.
constexpr Shape Shapes[] = {
    {"answerFile", 30, 200},
    {"shortLines", 30, 32 * 1024},
    {"questionLines", 120, 8 * 1024},
    {"longLines", 1024 * 1024, 4},
};

std::string bytesOf(const Shape &shape)
{
    std::string bytes;
    bytes.reserve(shape.lineCount * (shape.lineLength + 2));
    for (std::size_t n = 0; n < shape.lineCount; ++n) {
        bytes.append(shape.lineLength, static_cast<char>('a' + n % 26));
        bytes += "\r\n";
    }
    return bytes;
}

std::size_t carriageReturns(std::string_view bytes)
{
    std::size_t count = 0;
    const char *at = bytes.data();
    const char *const end = at + bytes.size();
    while (at < end) {
        at = static_cast<const char *>(std::memchr(at, '\r', static_cast<std::size_t>(end - at)));
        if (at == nullptr)
            break;
        ++count;
        ++at;
    }
    return count;
}

template <typename Scan>
void run(benchmark::State &state, const std::string &bytes, Scan scan)
{
    for (auto _ : state)
        benchmark::DoNotOptimize(scan(bytes));
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations()) * static_cast<std::int64_t>(bytes.size()));
}

} // namespace

void registerTextFileBenchmarks()
{
    for (const Shape &shape : Shapes) {
        const std::string suffix = std::string("/") + shape.name;
        benchmark::RegisterBenchmark(("readLines" + suffix).c_str(), [shape](benchmark::State &state) {
            run(state, bytesOf(shape), [](std::string_view bytes) { return testsupport::readLines(bytes).size(); });
        });
        benchmark::RegisterBenchmark(("lineReader" + suffix).c_str(), [shape](benchmark::State &state) {
            run(state, bytesOf(shape), [](std::string_view bytes) {
                std::size_t lines = 0;
                for (quiz::LineReader reader(bytes); !reader.atEnd(); ++lines)
                    benchmark::DoNotOptimize(reader.next());
                return lines;
            });
        });
        benchmark::RegisterBenchmark(("memchrScan" + suffix).c_str(),
                                     [shape](benchmark::State &state) { run(state, bytesOf(shape), carriageReturns); });
    }
}

} // namespace bench
