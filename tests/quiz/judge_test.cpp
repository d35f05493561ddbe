// SPDX-License-Identifier: GPL-3.0-or-later
#include "quiz/judge.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <vector>

namespace {

// The list is empty for a key outside 1 to 5: then no choice counts as right.
struct KeyCase {
    std::int32_t key;
    std::vector<std::int32_t> rightAnswers; // of 1 to 5
};

void PrintTo(const KeyCase &c, std::ostream *os)
{
    *os << "key " << c.key;
}

class Judging : public ::testing::TestWithParam<KeyCase> {};

TEST_P(Judging, OnlyTheKeysNumberIsRight)
{
    // The bank and the counters are made anew for each choice, so that one judgement cannot affect
    // the next.
    for (std::int32_t answer = 1; answer <= quiz::ChoicesPerQuestion; ++answer) {
        quiz::TestBank bank;
        bank.Keys[7] = GetParam().key;
        bank.QuestionCount = 10;
        // Starting at 2 right and 1 wrong shows that exactly one counter moves: 3 and 1 after a
        // right answer, 2 and 2 after a wrong one. With 4 asked of 10, the answer is not the last.
        quiz::RunCounters run{.AskedCount = 4, .CurrentQuestion = 7, .CorrectCount = 2, .WrongCount = 1};
        const bool expected = std::count(GetParam().rightAnswers.begin(), GetParam().rightAnswers.end(), answer) > 0;

        const auto judgement = quiz::judgeAnswer(bank, run, answer);
        EXPECT_EQ(judgement.right, expected) << "answer " << answer;
        EXPECT_EQ(run.CorrectCount, expected ? 3 : 2);
        EXPECT_EQ(run.WrongCount, expected ? 1 : 2);
        EXPECT_FALSE(judgement.last);
    }
}

INSTANTIATE_TEST_SUITE_P(Keys, Judging,
                         ::testing::Values(KeyCase{1, {1}}, KeyCase{3, {3}}, KeyCase{5, {5}}, KeyCase{0, {}},
                                           KeyCase{6, {}}, KeyCase{-1, {}}, KeyCase{INT32_MIN, {}}));

TEST(Judge, BeforeAnyDrawNothingIsRight)
{
    quiz::TestBank bank;
    bank.Keys[0] = 1; // the unused slot must not count as a key
    quiz::RunCounters run;
    // The answer equals the value in slot 0, so using that slot as a key would make it right.
    EXPECT_FALSE(quiz::judgeAnswer(bank, run, 1).right);
    EXPECT_EQ(run.WrongCount, 1);
}

TEST(Judge, CountsARunAndSeesTheLastAnswer)
{
    quiz::TestBank bank;
    bank.QuestionCount = 4;
    // Slot 0 is unused, so questions 1 to 4 have the keys 2, 3, 1 and 5. Question 2 is answered 4
    // where the key is 3: the one wrong answer.
    bank.Keys = {0, 2, 3, 1, 5};
    quiz::RunCounters run;
    const std::int32_t answers[] = {2, 4, 1, 5}; // right, wrong, right, right
    for (std::int32_t q = 1; q <= 4; ++q) {
        // The caller sets both counters before judging; the last answer is the one given when
        // AskedCount equals the bank's QuestionCount.
        run.AskedCount = q;
        run.CurrentQuestion = q;
        EXPECT_EQ(quiz::judgeAnswer(bank, run, answers[q - 1]).last, q == 4) << "question " << q;
    }
    EXPECT_EQ(run.CorrectCount, 3);
    EXPECT_EQ(run.WrongCount, 1);
}

} // namespace
