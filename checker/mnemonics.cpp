// SPDX-License-Identifier: GPL-3.0-or-later
#include "checker/mnemonics.h"

namespace checker {

// Removes and adds caption marks, so that shownCaption(captionShowing(text)) gives back text.
std::string shownCaption(std::string_view caption)
{
    std::string shown;
    for (std::size_t i = 0; i < caption.size(); ++i) {
        // The increment skips the mark, so "&&x" gives "&x"; a last "&" leaves before caption[i]
        // is read.
        if (caption[i] == '&' && ++i == caption.size())
            break;
        shown += caption[i];
    }
    return shown;
}

std::string captionShowing(std::string_view text)
{
    std::string caption;
    for (const char c : text) {
        caption += c;
        if (c == '&')
            caption += '&';
    }
    return caption;
}

} // namespace checker
