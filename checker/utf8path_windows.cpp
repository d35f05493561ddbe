// SPDX-License-Identifier: GPL-3.0-or-later
#include "checker/utf8path.h"

namespace checker {

// Through char8_t: a plain string would be read in the ANSI code page.
std::filesystem::path pathFromUtf8(std::string_view text)
{
    return std::filesystem::path(std::u8string(text.begin(), text.end()));
}

std::string utf8Of(const std::filesystem::path &path)
{
    const auto text = path.u8string();
    return std::string(text.begin(), text.end());
}

} // namespace checker
