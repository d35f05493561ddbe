#pragma once

namespace bench {

class ScratchTests;

// Registered at start, once the scratch folders they read exist.
void registerTextFileBenchmarks();
void registerLoaderBenchmarks(const ScratchTests &scratch);

} // namespace bench
