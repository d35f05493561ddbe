// SPDX-License-Identifier: GPL-3.0-or-later
#include "checker/utf8path.h"

namespace checker {

// Turns UTF-8 strings into filesystem paths and back, the branch chosen at compile time; the two
// functions mirror each other, so change both together.
std::filesystem::path pathFromUtf8(std::string_view text)
{
#ifdef _WIN32
    return std::filesystem::path(std::u8string(text.begin(), text.end()));
#else
    return std::filesystem::path(std::string(text));
#endif
}

std::string utf8Of(const std::filesystem::path &path)
{
#ifdef _WIN32
    const auto text = path.u8string();
    // A std::u8string does not convert to std::string, so its bytes are copied one by one, values
    // unchanged.
    return std::string(text.begin(), text.end());
#else
    return path.string();
#endif
}

} // namespace checker
