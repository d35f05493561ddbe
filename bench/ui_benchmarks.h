#pragma once

#include <filesystem>

namespace bench {

// Registered once the QApplication and the scratch test exist.
void registerPressBenchmarks(const std::filesystem::path &title);
void registerWindowBenchmarks(const std::filesystem::path &title);
// The longest question and answer choice, on tests of their own.
void registerHugeTextBenchmarks();

} // namespace bench
