// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <filesystem>

namespace bench {

// Registered once the QApplication and the scratch test exist.
// The CSV output takes its counters' columns from the first benchmark, firstPaint/program:
// the window benchmarks go first.
void registerWindowBenchmarks(const std::filesystem::path &title);
void registerPressBenchmarks(const std::filesystem::path &title);
// The longest question and answer choice, on tests of their own.
void registerHugeTextBenchmarks();

} // namespace bench
