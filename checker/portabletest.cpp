// SPDX-License-Identifier: GPL-3.0-or-later
#include "checker/portabletest.h"

#include "quiz/utf8.h"

#include <cstdio>

namespace checker {

std::string questionName(const PortableQuestion &question, bool cp1251)
{
    constexpr std::size_t Longest = 60; // characters of the text
    char number[16];
    std::snprintf(number, sizeof number, "%02d. ", static_cast<int>(question.number));
    std::string name = number;
    std::string_view rest = question.text;
    for (std::size_t taken = 0; !rest.empty() && taken < Longest; ++taken) {
        const auto length = cp1251 ? 1 : quiz::decodeUtf8(rest).length;
        name += rest.substr(0, length);
        rest.remove_prefix(length);
    }
    return rest.empty() ? name : name + (cp1251 ? "\x85" : "…");
}

std::string categoryPath(const std::string &title)
{
    std::string path = "$course$/top/";
    for (const char c : title) {
        path += c;
        if (c == '/')
            path += '/';
    }
    return path;
}

} // namespace checker
