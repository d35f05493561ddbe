// SPDX-License-Identifier: GPL-3.0-or-later
#include "quiz/assessment.h"

#include <gtest/gtest.h>

#include <clocale>
#include <cmath>
#include <limits>
#include <string>

namespace {

// Checks the arithmetic and the text of a quiz result: the mark, the percentage, the caption and
// the statistics lines, and the number formatter, which is also tested alone. Each table of cases
// feeds one parameterized test, so a new case is a new row. The numbers are checked twice, as
// exact doubles and as printed text, which tells an error in the sums from one in the rounding.
// The locale test changes state of the whole process and has to put it back.
struct MarkCase {
    std::int32_t total;
    std::int32_t correct;
    std::string caption;
    std::string mark;    // line 3's number
    std::string percent; // line 4's number and sign
};

// Googletest finds this by argument-dependent lookup, so it must stay in the namespace of its
// type.
void PrintTo(const MarkCase &c, std::ostream *os)
{
    *os << c.correct << " of " << c.total;
}

class MarkTable : public ::testing::TestWithParam<MarkCase> {};

TEST_P(MarkTable, CaptionAndStatistics)
{
    const auto &row = GetParam();
    // The rows fit 11 * correct / total, with 1 in place of 0 when nothing is correct. For 1 of 40
    // that is 0.275: the caption rounds it to " 0", padded to two characters, and the third line
    // shows "0.28". So one right answer marks lower than none.
    EXPECT_EQ(quiz::markCaption(row.correct, row.total), row.caption);
    const auto lines = quiz::statisticsLines(row.correct, row.total);
    // The first letter of this literal is a Latin C, not the Cyrillic one that looks the same.
    // Retyping the word on a Cyrillic keyboard breaks the match.
    EXPECT_EQ(lines[2], "Cтатистична оцінка : " + row.mark + "\r");
    EXPECT_EQ(lines[3], "Матеріал засвоєно на : " + row.percent + "\r");
}

INSTANTIATE_TEST_SUITE_P(
    Results, MarkTable,
    ::testing::Values(MarkCase{40, 0, " 1", "1.00", "0.0 %"}, MarkCase{40, 1, " 0", "0.28", "2.5 %"},
                      MarkCase{40, 40, "11", "11.00", "100.0 %"}, MarkCase{22, 5, " 3", "2.50", "22.7 %"},
                      MarkCase{3, 2, " 7", "7.33", "66.7 %"}, MarkCase{6, 3, " 6", "5.50", "50.0 %"},
                      MarkCase{4, 3, " 8", "8.25", "75.0 %"}));

TEST(Statistics, CountsAndTheLatinC)
{
    const auto lines = quiz::statisticsLines(1, 40);
    EXPECT_EQ(lines[0], "Вірних відповідей : 1\r");
    EXPECT_EQ(lines[1], "Неправильних відповідей : 39\r");
    // Has to stop the test here, because substr(1, 2) below throws on an empty string.
    ASSERT_FALSE(lines[2].empty());
    EXPECT_EQ(lines[2][0], '\x43');
    EXPECT_EQ(lines[2].substr(1, 2), "\xD1\x82") << "then Cyrillic te";
}

// The correct count comes first here, but second in MarkCase. Both are plain integers, so a row
// with the two swapped still compiles.
struct ValueCase {
    std::int32_t correct;
    std::int32_t total;
    double mark;
    double percent;
};

void PrintTo(const ValueCase &c, std::ostream *os)
{
    *os << c.correct << " of " << c.total;
}

class Values : public ::testing::TestWithParam<ValueCase> {};

// Rows where double arithmetic would land one unit off: the sums are done wider and rounded once.
TEST_P(Values, ComputedWideAndRoundedOnce)
{
    // Compares exactly on purpose: EXPECT_DOUBLE_EQ accepts a few units in the last place and
    // would hide the very error these rows look for.
    EXPECT_EQ(quiz::markOf(GetParam().correct, GetParam().total), GetParam().mark);
    EXPECT_EQ(quiz::percentOf(GetParam().correct, GetParam().total), GetParam().percent);
}

// Hexadecimal literals state the expected double to the last bit. A total of 0 must not divide: 0
// of 0 still gets the mark 1, while 3 of 0 gets 0.
INSTANTIATE_TEST_SUITE_P(Precision, Values,
                         ::testing::Values(ValueCase{3, 5, 0x1.a666666666666p+2, 60.0},
                                           ValueCase{1, 3, 0x1.d555555555555p+1, 0x1.0aaaaaaaaaaabp+5},
                                           ValueCase{7, 9, 0x1.11c71c71c71c7p+3, 0x1.371c71c71c71cp+6},
                                           ValueCase{11, 12, 0x1.42aaaaaaaaaabp+3, 0x1.6eaaaaaaaaaabp+6},
                                           ValueCase{0, 40, 1.0, 0.0}, ValueCase{0, 0, 1.0, 0.0},
                                           ValueCase{3, 0, 0.0, 0.0}));

struct FixedCase {
    double value;
    int decimals;
    int width;
    std::string text;
};

void PrintTo(const FixedCase &c, std::ostream *os)
{
    *os << std::hexfloat << c.value << " d=" << c.decimals << " w=" << c.width;
}

class FormatFixed : public ::testing::TestWithParam<FixedCase> {};

TEST_P(FormatFixed, WritesTheRoundedDigits)
{
    EXPECT_EQ(quiz::formatFixed(GetParam().value, GetParam().decimals, GetParam().width), GetParam().text);
}

INSTANTIATE_TEST_SUITE_P(
    Rounding, FormatFixed,
    ::testing::Values(
        // First the exact value to 18 digits (from 10 up) or 17 places (below), ties to even ...
        FixedCase{10 + 0x1p-17, 16, 0, "10.0000076293945312"}, FixedCase{1 + 0x1p-18, 17, 0, "1.00000381469726562"},
        FixedCase{10 + 0x1p-17, 18, 0, "10.000007629394531200"},
        FixedCase{10 + 3 * 0x1p-17, 16, 0, "10.0000228881835938"},
        // ... then half away from zero at the last decimal kept.
        FixedCase{0.125, 2, 0, "0.13"}, FixedCase{2.5, 0, 2, " 3"}, FixedCase{3.5, 0, 0, "4"},
        FixedCase{2.675, 2, 0, "2.67"}, FixedCase{0.275, 2, 0, "0.28"}, FixedCase{1.005, 2, 0, "1.00"},
        // 0.1 + 0.2 is 0.30000000000000004441: the first rounding leaves a 4 past the 16th place.
        FixedCase{0.1 + 0.2, 16, 0, "0.3000000000000000"}, FixedCase{0.1 + 0.2, 17, 0, "0.30000000000000004"},
        FixedCase{9.995, 2, 0, "9.99"}, FixedCase{9.9951, 2, 0, "10.00"}, FixedCase{99.95, 1, 0, "100.0"},
        // 0.00499999999999999924 is 0.00500000000000000 at 17 places, which then rounds up.
        FixedCase{0x1.47ae147ae147ap-8, 2, 0, "0.01"}, FixedCase{0.5 - 0x1p-54, 0, 0, "0"}));

// Width is a minimum: it pads on the left, counts the minus sign and never cuts, so 11.00 stays
// whole at width 2. Negative decimals act as 0. Only 18 digits are significant:
// 123456789012345678901 is stored as 123456789012345683968, rounds to 123456789012345684 and is
// filled up with zeros.
INSTANTIATE_TEST_SUITE_P(Shape, FormatFixed,
                         ::testing::Values(FixedCase{0, 0, 0, "0"}, FixedCase{0, 2, 0, "0.00"},
                                           FixedCase{7, 0, 3, "  7"}, FixedCase{11, 2, 2, "11.00"},
                                           FixedCase{5.5, 2, 8, "    5.50"}, FixedCase{-2.5, 0, 0, "-3"},
                                           FixedCase{-0.125, 2, 6, " -0.13"},
                                           FixedCase{1e20, 1, 0, "100000000000000000000.0"},
                                           FixedCase{123456789012345678901.0, 0, 0, "123456789012345684000"},
                                           FixedCase{1e-20, 3, 0, "0.000"}, FixedCase{5, -1, 0, "5"},
                                           FixedCase{std::numeric_limits<double>::quiet_NaN(), 2, 5, "  NAN"},
                                           FixedCase{std::numeric_limits<double>::infinity(), 2, 0, "INF"},
                                           FixedCase{-std::numeric_limits<double>::infinity(), 2, 0, "-INF"}));

TEST(FormatFixedLocale, FullStopWhateverTheLocale)
{
    // Copied into a string because a later setlocale call may overwrite the text this pointer
    // leads to.
    const std::string saved = std::setlocale(LC_NUMERIC, nullptr);
    bool commaLocale = false;
    for (const char *name : {"uk_UA.UTF-8", "de_DE.UTF-8", "fr_FR.UTF-8", "ru_RU.UTF-8", "Ukrainian_Ukraine.1251"}) {
        if (std::setlocale(LC_NUMERIC, name) != nullptr) {
            commaLocale = true;
            break;
        }
    }
    const std::string text = quiz::formatFixed(5.5, 2, 2);
    // Restored before any check can leave the test, or the other tests of this process would run
    // with a decimal comma.
    std::setlocale(LC_NUMERIC, saved.c_str());
    // Without such a locale the comparison would pass and prove nothing, so the test reports a
    // skip.
    if (!commaLocale)
        GTEST_SKIP() << "no locale with a decimal comma is installed";
    EXPECT_EQ(text, "5.50");
}

} // namespace
