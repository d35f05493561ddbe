// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// What a run left on disk, read back for a test to compare.

#include <filesystem>
#include <set>
#include <string>

namespace testsupport {

// The file's bytes as they are; empty when it cannot be read.
std::string fileBytes(const std::filesystem::path &file);

// The names in a folder, hidden ones too, in UTF-8.
std::set<std::string> entriesOf(const std::filesystem::path &folder);

} // namespace testsupport
