#pragma once

#include <algorithm>

// A value held within a minimum and a maximum, as the gauge and the progress bar keep theirs.
struct Range {
    int minimum = 0;
    int maximum = 100;
    int value = 0;

    // A maximum below the minimum would mean nothing: it collapses to empty. Lowering the
    // maximum below the value lowers the value with it.
    void setMaximum(int newMaximum)
    {
        maximum = std::max(newMaximum, minimum);
        value = std::min(value, maximum);
    }
    void setValue(int newValue) { value = std::clamp(newValue, minimum, maximum); }
};
