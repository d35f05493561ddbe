// SPDX-License-Identifier: GPL-3.0-or-later
#include "quiz/tointeger.h"

#include "tests/support/escaped_bytes.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <optional>
#include <string>

namespace {

// Pins down which texts quiz::toInteger turns into a 32-bit signed number and which it refuses.
// Three tables, for decimal forms, hexadecimal forms and refused texts, feed one parameterised
// test that compares the result with the value wanted. A case is printed through
// testsupport::escaped, so control and non-ASCII bytes stay readable.
struct IntegerCase {
    std::string text;
    // Holds nullopt for a refused text, which keeps a refusal apart from a valid 0.
    std::optional<std::int32_t> value;
};

void PrintTo(const IntegerCase &c, std::ostream *os)
{
    *os << testsupport::escaped(c.text);
}

class ToInteger : public ::testing::TestWithParam<IntegerCase> {};

TEST_P(ToInteger, ConvertsKeyLines)
{
    EXPECT_EQ(quiz::toInteger(GetParam().text), GetParam().value);
}

// Leading spaces, one sign and any zeros in front are accepted. Both ends of the int32 range are
// here; the values one step beyond them are among the refused.
INSTANTIATE_TEST_SUITE_P(Decimal, ToInteger,
                         ::testing::Values(IntegerCase{"3", 3}, IntegerCase{"0", 0}, IntegerCase{"+5", 5},
                                           IntegerCase{"-5", -5}, IntegerCase{"   3", 3}, IntegerCase{"007", 7},
                                           IntegerCase{"0000000000000000000042", 42}, IntegerCase{"-0", 0},
                                           IntegerCase{"2147483647", 2147483647}, IntegerCase{"-2147483648", INT32_MIN},
                                           IntegerCase{"+2147483647", 2147483647}));

// The prefix is $, x or 0x, with the x in either case. The digits give a 32-bit pattern read as
// signed, so $7FFFFFFF is the largest value, $80000000 is INT32_MIN and 0xfffffffe is -2.
INSTANTIATE_TEST_SUITE_P(Hexadecimal, ToInteger,
                         ::testing::Values(IntegerCase{"$A", 10}, IntegerCase{"xa", 10}, IntegerCase{"X1f", 31},
                                           IntegerCase{"0x10", 16}, IntegerCase{"0XfF", 255}, IntegerCase{"  $3", 3},
                                           IntegerCase{"$7FFFFFFF", 2147483647}, IntegerCase{"$80000000", INT32_MIN},
                                           IntegerCase{"$FFFFFFFF", -1}, IntegerCase{"0xfffffffe", -2},
                                           IntegerCase{"$00000005", 5}));

// Spaces may only lead, and a tab or CR is refused, so a line must come without its break. A sign
// does not go with a hexadecimal prefix, and a prefix needs a digit after it. $123456789 has nine
// digits, one more than 32 bits hold.
INSTANTIATE_TEST_SUITE_P(Refused, ToInteger,
                         ::testing::Values(IntegerCase{"", std::nullopt}, IntegerCase{"   ", std::nullopt},
                                           IntegerCase{"3 ", std::nullopt}, IntegerCase{"\t3", std::nullopt},
                                           IntegerCase{"3\t", std::nullopt}, IntegerCase{"+", std::nullopt},
                                           IntegerCase{"-", std::nullopt}, IntegerCase{"- 3", std::nullopt},
                                           IntegerCase{"+-3", std::nullopt}, IntegerCase{"3a", std::nullopt},
                                           IntegerCase{"1.0", std::nullopt}, IntegerCase{"2147483648", std::nullopt},
                                           IntegerCase{"-2147483649", std::nullopt},
                                           IntegerCase{"99999999999999999999", std::nullopt},
                                           IntegerCase{"$", std::nullopt}, IntegerCase{"0x", std::nullopt},
                                           IntegerCase{"$123456789", std::nullopt}, IntegerCase{"$G", std::nullopt},
                                           IntegerCase{"-$5", std::nullopt}, IntegerCase{"+0x5", std::nullopt},
                                           IntegerCase{"$ 5", std::nullopt}, IntegerCase{"00x5", std::nullopt},
                                           IntegerCase{"0x-5", std::nullopt}, IntegerCase{"$5 ", std::nullopt},
                                           IntegerCase{"3\r", std::nullopt}, IntegerCase{"\xB3", std::nullopt}));

} // namespace
