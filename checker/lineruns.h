// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <vector>

namespace checker {

// Adds an item about a line run, or lengthens the last one when the new run follows it in the
// same file and says the same: forty lines in UTF-8 are one entry, not forty.
// Item has file, line, lastLine, and sameKind(a, b) compares everything else.
template <class Item>
void appendMerged(std::vector<Item> &items, Item item)
{
    if (!items.empty()) {
        Item &last = items.back();
        if (last.file == item.file && last.lastLine + 1 == item.line && sameKind(last, item)) {
            last.lastLine = item.lastLine;
            return;
        }
    }
    items.push_back(std::move(item));
}

} // namespace checker
