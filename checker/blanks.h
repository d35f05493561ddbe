// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <string_view>

namespace checker {

// A line's text without the spaces and tabs at either end: what an editor leaves around a key,
// and what the Aiken format allows around its marks.
constexpr std::string_view withoutBlanks(std::string_view text)
{
    const auto first = text.find_first_not_of(" \t");
    if (first == std::string_view::npos)
        return {};
    return text.substr(first, text.find_last_not_of(" \t") - first + 1);
}

} // namespace checker
