// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <algorithm>

namespace widgets {

// A value held within a minimum and a maximum, as the gauge and the progress bar keep theirs.
struct Range {
    int minimum = 0;
    int maximum = 100;
    int value = 0;

    // A maximum below the minimum would mean nothing: it collapses to empty. Lowering the
    // maximum below the value lowers the value with it. Both say whether anything changed.
    bool setMaximum(int newMaximum)
    {
        const Range before = *this;
        maximum = std::max(newMaximum, minimum);
        value = std::min(value, maximum);
        return maximum != before.maximum || value != before.value;
    }
    bool setValue(int newValue)
    {
        const int before = value;
        value = std::clamp(newValue, minimum, maximum);
        return value != before;
    }
};

} // namespace widgets
