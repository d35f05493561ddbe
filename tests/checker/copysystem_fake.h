// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "checker/fixcopy_system.h"

#include <cstdint>
#include <map>
#include <string>

// A disk in memory in place of the system's calls under the copy, linked instead of
// fixcopy_posix.cpp: it lets a call fail where no real disk here would, as Windows may.
namespace copyfake {

struct Node {
    bool isFolder = false;
    std::string bytes;
    std::uint64_t index = 0;
};

struct Failure {
    checker::copysystem::Error error = 0;
    int after = 0; // calls that still succeed first
};

struct Disk {
    std::map<std::string, Node> nodes{{"/", {true, {}, 1}}}; // by absolute path
    std::map<std::string, Failure> failing;                  // by the call's name, as "moveFolder"
    std::uint64_t nextIndex = 2;
};

// Laid anew for each test.
Disk &disk();

} // namespace copyfake
