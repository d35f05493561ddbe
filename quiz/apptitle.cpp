// SPDX-License-Identifier: GPL-3.0-or-later
#include "quiz/apptitle.h"

#include "quiz/lowercase.h"
#include "quiz/utf8.h"

namespace quiz {

std::string applicationTitleFor(std::string_view executablePath)
{
    const std::size_t slash = executablePath.find_last_of("/\\");
    std::string_view name = slash == std::string_view::npos ? executablePath : executablePath.substr(slash + 1);
    // "/opt/My.App.exe" gives "My"; a name starting with "." gives an empty title, as does a path
    // ending in a separator.
    name = name.substr(0, name.find('.'));

    std::string title;
    bool first = true;
    // Each pass drops d.length bytes, so the loop ends only if decodeUtf8 reports at least 1 for
    // non-empty text.
    while (!name.empty()) {
        const Decoded d = decodeUtf8(name);
        if (d.valid)
            appendUtf8(title, first ? d.codePoint : toLowerCase(d.codePoint));
        else
            title.append(name.substr(0, d.length)); // not UTF-8: kept as it is
        name.remove_prefix(d.length);
        first = false;
    }
    return title;
}

} // namespace quiz
