// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "quiz/testbank.h"

#include <cstdint>

namespace quiz {

struct Judgement {
    bool right = false;
    bool last = false; // the question just answered was the last one
};

// Judges answer number 1 to 5 to the question on screen and counts it.
Judgement judgeAnswer(const TestBank &bank, RunCounters &run, std::int32_t answerNumber);

} // namespace quiz
