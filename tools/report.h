#pragma once

#include "check.h"
#include "fixplan.h"

#include <filesystem>
#include <ostream>

namespace checker {

// What the program will show, then the problems: the one the load stops at, the others that
// would stop it next, and those that load but spoil the test.
void printCheck(std::ostream &out, const CheckResult &result);

void printChanges(std::ostream &out, const FixPlan &plan, const std::filesystem::path &outDir);

} // namespace checker
