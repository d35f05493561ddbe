#pragma once

#include <filesystem>

namespace bench {

// Registered once the QApplication and the scratch test exist.
void registerPressBenchmarks(const std::filesystem::path &title);
void registerWindowBenchmarks(const std::filesystem::path &title);

} // namespace bench
