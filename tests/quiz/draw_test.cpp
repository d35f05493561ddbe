// SPDX-License-Identifier: GPL-3.0-or-later
#include "quiz/draw.h"

#include <gtest/gtest.h>

#include <cstring>
#include <memory>
#include <set>
#include <string>
#include <string_view>
#include <vector>

namespace {

// A text as a load leaves it: a view into bytes that the bank holds.
std::string_view heldText(quiz::TestBank &bank, const std::string &text)
{
    quiz::ByteBuffer bytes;
    bytes.resize(text.size());
    std::memcpy(bytes.data(), text.data(), text.size());
    // The buffer lives behind a shared pointer, so its address stays the same when the list of
    // held buffers grows or the bank is copied. The views handed out earlier depend on that.
    bank.held.push_back(std::make_shared<const quiz::ByteBuffer>(std::move(bytes)));
    return bank.held.back()->view();
}

// Builds a bank whose texts tell their own position: question 3 is "q3" and its second choice
// "3.2". Numbering starts at 1, and entry 0 is left empty.
quiz::TestBank bankOf(int questions)
{
    quiz::TestBank bank;
    for (int n = 1; n <= questions; ++n) {
        bank.Questions[n] = heldText(bank, "q" + std::to_string(n));
        for (int j = 1; j <= quiz::ChoicesPerQuestion; ++j)
            bank.Answers[n][j] = heldText(bank, std::to_string(n) + "." + std::to_string(j));
    }
    bank.QuestionCount = questions;
    return bank;
}

struct OrderCase {
    const char *what;
    int questions;
    // Receives how many questions are still unasked and returns a zero-based position among them,
    // not a question number.
    quiz::RandomPick pick;
    std::vector<int> order;
};

void PrintTo(const OrderCase &c, std::ostream *os)
{
    *os << c.what;
}

class DrawOrder : public ::testing::TestWithParam<OrderCase> {};

// Draws until the bank is used up and checks the result, the counters and the bank after each
// draw, so a failure names the step where they part.
TEST_P(DrawOrder, AsksEachQuestionOnceAndKnowsTheLast)
{
    auto bank = bankOf(GetParam().questions);
    quiz::RunCounters run;
    std::vector<int> order;
    const int total = GetParam().questions;
    for (int k = 1; k <= total; ++k) {
        const auto drawn = quiz::drawQuestion(bank, run, GetParam().pick);
        ASSERT_TRUE(drawn) << "draw " << k;
        const auto n = static_cast<std::size_t>(drawn->number);
        order.push_back(drawn->number);
        EXPECT_EQ(drawn->ordinal, k);
        EXPECT_EQ(run.AskedCount, k);
        EXPECT_EQ(run.CurrentQuestion, drawn->number);
        // Still readable although the bank's entry is already cleared: clearing resets a view,
        // while the bytes stay in the bank's held buffers.
        EXPECT_EQ(drawn->text, "q" + std::to_string(n));
        EXPECT_EQ(drawn->choices.front(), std::to_string(n) + ".1");
        EXPECT_EQ(drawn->choices.back(), std::to_string(n) + ".5");
        EXPECT_EQ(bank.Questions[n], "") << "a drawn question is marked asked";
        EXPECT_EQ(bank.Answers[n][1], std::to_string(n) + ".1") << "choices stay for judging";
        // Must be true on the final draw and on no earlier one. With four questions, draws 1 to 3
        // say false and draw 4 says true.
        EXPECT_EQ(drawn->last, k == total);
    }
    EXPECT_EQ(order, GetParam().order);
    EXPECT_FALSE(quiz::hasUnaskedQuestion(bank));
}

// The pick chooses among the unasked questions in index order, so these orders are exact.
INSTANTIATE_TEST_SUITE_P(
    Picks, DrawOrder,
    ::testing::Values(
        OrderCase{"always the first left", 4, [](std::int32_t) { return 0; }, {1, 2, 3, 4}},
        OrderCase{"always the last left", 4, [](std::int32_t count) { return count - 1; }, {4, 3, 2, 1}},
        OrderCase{"always the second left", 4, [](std::int32_t count) { return count > 1 ? 1 : 0; }, {2, 3, 4, 1}},
        OrderCase{"one question", 1, [](std::int32_t) { return 0; }, {1}}));

TEST(Draw, PicksTheKthUnaskedQuestion)
{
    auto bank = bankOf(6);
    // An empty text is what marks a question as asked, so this stands for two earlier draws.
    bank.Questions[1] = {};
    bank.Questions[4] = {};
    quiz::RunCounters run;
    std::vector<std::int32_t> counts;
    const auto drawn = quiz::drawQuestion(bank, run, [&](std::int32_t count) {
        counts.push_back(count);
        // Zero-based, so 2 means the third question left.
        return 2;
    });
    ASSERT_TRUE(drawn);
    EXPECT_EQ(counts, std::vector<std::int32_t>{4}) << "asked once, over the questions left";
    EXPECT_EQ(drawn->number, 5); // unasked: 2, 3, 5, 6
}

TEST(Draw, AllFortyComeOnceWithTheClockPick)
{
    auto bank = bankOf(quiz::MaxQuestions);
    quiz::RunCounters run;
    std::set<int> seen;
    // Ends only when drawQuestion returns nothing. The order depends on the clock, so the test
    // checks that no number repeats and that all come, not their sequence.
    while (const auto drawn = quiz::drawQuestion(bank, run, quiz::clockSeededPick))
        EXPECT_TRUE(seen.insert(drawn->number).second) << "question " << drawn->number << " twice";
    EXPECT_EQ(seen.size(), 40u);
    EXPECT_EQ(run.AskedCount, 40);
}

struct NothingLeftCase {
    const char *what;
    // Held by value: copies of the case share the text buffers, so their views stay valid.
    quiz::TestBank bank;
};

void PrintTo(const NothingLeftCase &c, std::ostream *os)
{
    *os << c.what;
}

class NothingLeft : public ::testing::TestWithParam<NothingLeftCase> {};

TEST_P(NothingLeft, DrawsNothingAndChangesNothing)
{
    // Test parameters are const, and drawQuestion needs a bank it may change.
    auto bank = GetParam().bank;
    // The values are not zero, so counters that were reset would show as well as counters that
    // moved on.
    quiz::RunCounters run{.AskedCount = 3, .CurrentQuestion = 2, .CorrectCount = 1, .WrongCount = 2};
    bool picked = false;
    EXPECT_FALSE(quiz::hasUnaskedQuestion(bank));
    // The comma expression records the call and then returns 0. The pick must not run at all here,
    // since there is no valid position among zero questions.
    EXPECT_EQ(quiz::drawQuestion(bank, run, [&](std::int32_t) { return picked = true, 0; }), std::nullopt);
    EXPECT_FALSE(picked);
    EXPECT_EQ(run.AskedCount, 3);
    EXPECT_EQ(run.CurrentQuestion, 2);
    EXPECT_EQ(run.CorrectCount, 1);
    EXPECT_EQ(run.WrongCount, 2);
}

// Clears the questions but leaves the count and the choices, as a finished run does.
quiz::TestBank allAsked(int questions)
{
    auto bank = bankOf(questions);
    for (auto &q : bank.Questions)
        q = {};
    return bank;
}

// The texts of questions 1 to 3 are there, but a count of 0 puts them out of reach: the count
// bounds the search, not the text.
quiz::TestBank textBeyondTheCount()
{
    auto bank = bankOf(3);
    bank.QuestionCount = 0;
    return bank;
}

INSTANTIATE_TEST_SUITE_P(Banks, NothingLeft,
                         ::testing::Values(NothingLeftCase{"no questions", quiz::TestBank{}},
                                           NothingLeftCase{"all asked", allAsked(3)},
                                           NothingLeftCase{"text only beyond the count", textBeyondTheCount()}));

TEST(ClockSeededPick, StaysInRange)
{
    // A count of 1 leaves 0 as the only valid answer. The results vary with the clock, hence the
    // many repeats.
    for (const std::int32_t count : {1, 2, 7, 40}) {
        for (int i = 0; i < 200; ++i) {
            const auto k = quiz::clockSeededPick(count);
            ASSERT_GE(k, 0);
            ASSERT_LT(k, count);
        }
    }
}

} // namespace
