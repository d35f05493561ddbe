// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

namespace testsupport {
class ScratchFolder;
}

namespace bench {

// Registered at start, once the scratch folders they read exist.
void registerTextFileBenchmarks();
// Its counters are columns of the CSV output, which takes them from the first benchmark: first.
void registerLoadFootprintBenchmarks(const testsupport::ScratchFolder &scratch);
void registerLoaderBenchmarks(const testsupport::ScratchFolder &scratch);

} // namespace bench
