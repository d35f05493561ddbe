// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <filesystem>
#include <string>
#include <string_view>

namespace checker {

// Paths as the checker's strings hold them: UTF-8. On POSIX the bytes pass as they are, names
// that are no UTF-8 included; on Windows a path is UTF-16, and std::filesystem would read a
// plain string in the ANSI code page while writing UTF-8 back, so both ways go through char8_t.
std::filesystem::path pathFromUtf8(std::string_view text);
std::string utf8Of(const std::filesystem::path &path);

} // namespace checker
