// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "checker/aikenimport.h"
#include "checker/check.h"
#include "checker/fixplan.h"
#include "checker/testexport.h"

#include <filesystem>
#include <ostream>

namespace checker {

// What the program will show, then the problems: the one the load stops at, the others that
// would stop it next, and those that load but spoil the test.
void printCheck(std::ostream &out, const CheckResult &result);

void printChanges(std::ostream &out, const FixPlan &plan, const std::filesystem::path &outDir);

// What was written goes to out with the new test's check; why nothing was, to err.
void printImport(std::ostream &out, std::ostream &err, const ImportOutcome &outcome, const std::filesystem::path &file,
                 const std::filesystem::path &outDir);

void printExport(std::ostream &out, std::ostream &err, const ExportOutcome &outcome, ExportFormat format,
                 const std::filesystem::path &outFile);

} // namespace checker
