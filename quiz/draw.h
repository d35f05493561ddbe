// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "quiz/testbank.h"

#include <array>
#include <cstdint>
#include <functional>
#include <optional>
#include <string_view>

namespace quiz {

// Returns a uniformly distributed index in [0, count); count is at least 1.
using RandomPick = std::function<std::int32_t(std::int32_t count)>;

// The pupil's draw: reseeds from the time of day in milliseconds on every call (one call a press).
std::int32_t clockSeededPick(std::int32_t count);

struct DrawnQuestion {
    std::int32_t number = 0;  // index into the bank
    std::int32_t ordinal = 0; // AskedCount after the draw: what the pupil sees as its number
    // Views into the bank's bytes, valid while the bank or a copy of it lives.
    std::string_view text;
    std::array<std::string_view, ChoicesPerQuestion> choices; // choice 1 first
    bool last = false;                                        // no question is left after this one
};

bool hasUnaskedQuestion(const TestBank &bank);

// Draws one unasked question at random, counts it and marks it asked. With none left it draws
// nothing, changes nothing and returns at once.
std::optional<DrawnQuestion> drawQuestion(TestBank &bank, RunCounters &run, const RandomPick &pick);

} // namespace quiz
