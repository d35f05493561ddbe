// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

namespace checker {

// The checker's exit statuses; a script can tell a broken test from a wrong call.
enum ExitStatus : int {
    Clean = 0,
    WarningsOnly = 1,
    LoadFails = 2,
    NotDone = 3,   // --fix refused or could not write
    BadUsage = 64, // the command line, or a PATH that names no test
};

} // namespace checker
