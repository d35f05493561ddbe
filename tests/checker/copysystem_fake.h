// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "checker/fixcopy_system.h"

#include <cstdint>
#include <map>
#include <string>
#include <vector>

// A disk in memory in place of the system's calls under the copy, linked instead of
// fixcopy_posix.cpp: it lets a call fail where no real disk here would, as Windows may.
namespace copyfake {

struct Node {
    bool isFolder = false;
    std::string bytes;
    std::uint64_t index = 0;
    unsigned mode = 0644;
    friend bool operator==(const Node &, const Node &) = default;
};

using Nodes = std::map<std::string, Node>;

struct Failure {
    checker::copysystem::Error error = 0;
    int after = 0; // calls that still succeed first
};

struct Disk {
    Nodes nodes{{"/", {true, {}, 1}}};      // by absolute path
    std::map<std::string, Failure> failing; // by the call's name, as "moveFolder"
    std::uint64_t nextIndex = 2;
    // Every call that writes, flushes, makes, moves or removes, counted from 0: the one at
    // failAt fails with failWith.
    int calls = 0;
    int failAt = -1;
    checker::copysystem::Error failWith = 0;
    // A held end (SIGTERM) is pending once this many calls were made.
    int endAfter = -1;
    // The nodes after each call that changed them, where a process killed then leaves the disk.
    bool recording = false;
    std::vector<Nodes> states;
};

// Laid anew for each test.
Disk &disk();

} // namespace copyfake
