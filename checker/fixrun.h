// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "checker/check.h"

#include <filesystem>
#include <optional>
#include <ostream>

namespace checker {

// The whole fix, as the command and the window do it: the plan, the copy written, the changes
// told on out and the copy's check; a refusal, and why, on err. Gives the exit status, and the
// copy's check once it is written.
int fixTest(const std::filesystem::path &titleFile, const std::filesystem::path &outDir, std::ostream &out,
            std::ostream &err, std::optional<CheckResult> *copyCheck = nullptr);

} // namespace checker
