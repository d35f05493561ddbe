// SPDX-License-Identifier: GPL-3.0-or-later
#include "quiz/draw.h"

#include <algorithm>
#include <chrono>
#include <random>

namespace quiz {

namespace {

// The bank's questions in use; a count outside the arrays is never trusted.
std::int32_t questionsInUse(const TestBank &bank)
{
    return std::clamp(bank.QuestionCount, std::int32_t{0}, MaxQuestions);
}

std::int32_t unaskedCount(const TestBank &bank)
{
    std::int32_t count = 0;
    for (std::int32_t n = 1; n <= questionsInUse(bank); ++n) {
        if (!bank.Questions[static_cast<std::size_t>(n)].empty())
            ++count;
    }
    return count;
}

} // namespace

std::int32_t clockSeededPick(std::int32_t count)
{
    if (count < 1)
        return 0;
    using namespace std::chrono;
    const auto sinceEpoch = duration_cast<milliseconds>(system_clock::now().time_since_epoch());
    const auto msOfDay = sinceEpoch.count() % duration_cast<milliseconds>(days{1}).count();
    std::mt19937 generator(static_cast<std::mt19937::result_type>(msOfDay));
    return std::uniform_int_distribution<std::int32_t>(0, count - 1)(generator);
}

bool hasUnaskedQuestion(const TestBank &bank)
{
    return unaskedCount(bank) > 0;
}

std::optional<DrawnQuestion> drawQuestion(TestBank &bank, RunCounters &run, const RandomPick &pick)
{
    const std::int32_t remaining = unaskedCount(bank);
    if (remaining == 0)
        return std::nullopt;

    ++run.AskedCount;
    // Picking among the unasked ones keeps the draw uniform and bounded: no redraw of asked ones.
    std::int32_t k = std::clamp(pick(remaining), std::int32_t{0}, remaining - 1);
    std::int32_t chosen = 0;
    for (std::int32_t n = 1; n <= questionsInUse(bank); ++n) {
        if (bank.Questions[static_cast<std::size_t>(n)].empty())
            continue;
        if (k-- == 0) {
            chosen = n;
            break;
        }
    }

    const auto index = static_cast<std::size_t>(chosen);
    run.CurrentQuestion = chosen;
    DrawnQuestion drawn;
    drawn.number = chosen;
    drawn.ordinal = run.AskedCount;
    drawn.text = bank.Questions[index];
    for (std::size_t j = 1; j <= static_cast<std::size_t>(ChoicesPerQuestion); ++j)
        drawn.choices[j - 1] = bank.Answers[index][j];
    bank.Questions[index] = {}; // marks it asked; the bytes stay, held by the bank
    drawn.last = run.AskedCount == bank.QuestionCount;
    return drawn;
}

} // namespace quiz
