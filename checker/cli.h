// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <ostream>
#include <string>
#include <vector>

namespace checker {

// The whole command: arguments without the program's name; reports go to out, refusals and
// command-line errors to err. Gives the exit status (exitstatus.h).
int runChecker(const std::vector<std::string> &args, std::ostream &out, std::ostream &err);

} // namespace checker
