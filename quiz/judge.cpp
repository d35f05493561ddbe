// SPDX-License-Identifier: GPL-3.0-or-later
#include "quiz/judge.h"

namespace quiz {

// Scores one answer against the current question's key, raising exactly one of the two counters.
Judgement judgeAnswer(const TestBank &bank, RunCounters &run, std::int32_t answerNumber)
{
    const std::int32_t q = run.CurrentQuestion;
    Judgement judgement;
    // The range is tested first, so question 0 counts as wrong without indexing Keys.
    judgement.right = q >= 1 && q <= MaxQuestions && bank.Keys[static_cast<std::size_t>(q)] == answerNumber;
    if (judgement.right)
        ++run.CorrectCount;
    else
        ++run.WrongCount;
    // AskedCount must already include this question: 20 of 20 gives true.
    judgement.last = run.AskedCount == bank.QuestionCount;
    return judgement;
}

} // namespace quiz
