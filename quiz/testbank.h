// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "quiz/bytebuffer.h"

#include <array>
#include <cstdint>
#include <string_view>

namespace quiz {

inline constexpr std::int32_t MaxQuestions = 40;
inline constexpr std::int32_t MaxKeys = 40;
inline constexpr std::int32_t ChoicesPerQuestion = 5;
inline constexpr std::int32_t MaxAnswerLines = MaxQuestions * ChoicesPerQuestion;

// The loaded test. Indices are 1-based as teachers count lines; element 0 is never used.
// Texts are the file's bytes (Windows-1251) unchanged. An empty question marks one already asked.
// The texts are views into the bytes read, which the bank holds: a file's lines are never copied.
// A text stored by other hands must outlive the bank (a literal, say).
struct TestBank {
    std::array<std::string_view, MaxQuestions + 1> Questions;
    std::array<std::array<std::string_view, ChoicesPerQuestion + 1>, MaxQuestions + 1> Answers;
    std::array<std::int32_t, MaxQuestions + 1> Keys{};
    std::int32_t QuestionCount = 0;
    HeldBytes held; // what the texts are views into
};

// The counters of one run. QuestionCount is the bank's: one number, kept in one place.
struct RunCounters {
    std::int32_t AskedCount = 0;      // questions drawn so far, the one on screen included
    std::int32_t CurrentQuestion = 0; // index of the question on screen, 0 before the first draw
    std::int32_t CorrectCount = 0;
    std::int32_t WrongCount = 0;
};

} // namespace quiz
