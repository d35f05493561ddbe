#pragma once

#include "fixplan.h"

#include <filesystem>
#include <string>

namespace checker {

// The one place that writes: a corrected copy goes to a new folder, never over the test.
struct CopyOutcome {
    enum class Refusal { None, IsSourceFolder, NotAFolder, NotEmpty, CannotWrite };
    Refusal refusal = Refusal::None;
    std::string detail; // the path that could not be written, and why
};

CopyOutcome writeFixedCopy(const FixPlan &plan, const std::filesystem::path &sourceFolder,
                           const std::filesystem::path &outDir);

} // namespace checker
