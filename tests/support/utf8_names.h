// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <filesystem>
#include <string>
#include <string_view>

namespace testsupport {

// Paths from and to the UTF-8 that tests spell them in. On POSIX the bytes pass as they are,
// names that are no UTF-8 included; on Windows a plain string would be read in the ANSI code
// page, so both ways go through char8_t.
inline std::filesystem::path pathOfUtf8(std::string_view text)
{
    return std::filesystem::path(std::u8string(text.begin(), text.end()));
}

inline std::string utf8Of(const std::filesystem::path &path)
{
    const auto text = path.u8string();
    return std::string(text.begin(), text.end());
}

} // namespace testsupport
