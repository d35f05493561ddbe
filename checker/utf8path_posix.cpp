// SPDX-License-Identifier: GPL-3.0-or-later
#include "checker/utf8path.h"

namespace checker {

// A path's bytes are the name's bytes here, UTF-8 or not.
std::filesystem::path pathFromUtf8(std::string_view text)
{
    return std::filesystem::path(std::string(text));
}

std::string utf8Of(const std::filesystem::path &path)
{
    return path.string();
}

} // namespace checker
