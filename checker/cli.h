// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "checker/testexport.h"

#include <ostream>
#include <string>
#include <vector>

namespace checker {

// The whole command: arguments without the program's name; reports go to out, refusals and
// command-line errors to err. Gives the exit status (exitstatus.h). pdf makes --export pdf's file.
int runChecker(const std::vector<std::string> &args, std::ostream &out, std::ostream &err, const Rendering &pdf = {});

} // namespace checker
