#include "quiz/textfile.h"

#include "printing.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace {

using namespace std::string_literals;
using Lines = std::vector<std::string>;

struct LineCase {
    const char *what;
    std::string bytes;
    Lines lines;
};

void PrintTo(const LineCase &c, std::ostream *os)
{
    *os << c.what;
}

class ReadLines : public ::testing::TestWithParam<LineCase> {};

TEST_P(ReadLines, SplitsAsTestFilesAreWritten)
{
    const auto lines = quiz::readLines(GetParam().bytes);
    EXPECT_EQ(Lines(lines.begin(), lines.end()), GetParam().lines) << GetParam().what;
}

INSTANTIATE_TEST_SUITE_P(
    Format, ReadLines,
    ::testing::Values(
        LineCase{"empty input has no lines", "", {}},
        LineCase{"a last line without a break is read", "a\r\nb", {"a", "b"}},
        LineCase{"a final break adds no empty line", "a\r\nb\r\n", {"a", "b"}},
        LineCase{"a bare CR ends a line", "a\rb\r", {"a", "b"}},
        LineCase{"a lone break is one empty line", "\r\n", {""}},
        LineCase{"two breaks give an empty last line", "a\r\n\r\n", {"a", ""}},
        LineCase{"only one LF after a CR belongs to the break", "a\r\n\nb", {"a", "\nb"}},
        LineCase{"CR CR LF is two breaks", "a\r\r\n", {"a", ""}},
        LineCase{"LF before CR stays in the text", "a\n\rb", {"a\n", "b"}},
        LineCase{"lines ending in LF alone are one line", "a\nb\nc\n", {"a\nb\nc\n"}},
        LineCase{"Ctrl-Z ends the file", "a\r\nb\x1A\r\nc\r\n", {"a", "b"}},
        LineCase{"Ctrl-Z first leaves nothing", "\x1A" "a\r\n", {}},
        LineCase{"Ctrl-Z right after a break adds no line", "a\r\n\x1A", {"a"}},
        LineCase{"bytes are kept as they are", "  \xCF\xE8\xF2\xE0\xED\xED\xFF \t\r\n"s, {"  \xCF\xE8\xF2\xE0\xED\xED\xFF \t"s}},
        LineCase{"a NUL is text", "a\0b\r\n"s, {"a\0b"s}}));

struct IntegerCase {
    std::string text;
    std::optional<std::int32_t> value;
};

void PrintTo(const IntegerCase &c, std::ostream *os)
{
    *os << quiz::testing::escaped(c.text);
}

class ToInteger : public ::testing::TestWithParam<IntegerCase> {};

TEST_P(ToInteger, ConvertsKeyLines)
{
    EXPECT_EQ(quiz::toInteger(GetParam().text), GetParam().value);
}

INSTANTIATE_TEST_SUITE_P(
    Decimal, ToInteger,
    ::testing::Values(IntegerCase{"3", 3}, IntegerCase{"0", 0}, IntegerCase{"+5", 5}, IntegerCase{"-5", -5},
                      IntegerCase{"   3", 3}, IntegerCase{"007", 7}, IntegerCase{"0000000000000000000042", 42},
                      IntegerCase{"-0", 0}, IntegerCase{"2147483647", 2147483647},
                      IntegerCase{"-2147483648", INT32_MIN}, IntegerCase{"+2147483647", 2147483647}));

INSTANTIATE_TEST_SUITE_P(
    Hexadecimal, ToInteger,
    ::testing::Values(IntegerCase{"$A", 10}, IntegerCase{"xa", 10}, IntegerCase{"X1f", 31},
                      IntegerCase{"0x10", 16}, IntegerCase{"0XfF", 255}, IntegerCase{"  $3", 3},
                      IntegerCase{"$7FFFFFFF", 2147483647}, IntegerCase{"$80000000", INT32_MIN},
                      IntegerCase{"$FFFFFFFF", -1}, IntegerCase{"0xfffffffe", -2},
                      IntegerCase{"$00000005", 5}));

INSTANTIATE_TEST_SUITE_P(
    Refused, ToInteger,
    ::testing::Values(IntegerCase{"", std::nullopt}, IntegerCase{"   ", std::nullopt},
                      IntegerCase{"3 ", std::nullopt}, IntegerCase{"\t3", std::nullopt},
                      IntegerCase{"3\t", std::nullopt}, IntegerCase{"+", std::nullopt},
                      IntegerCase{"-", std::nullopt}, IntegerCase{"- 3", std::nullopt},
                      IntegerCase{"+-3", std::nullopt}, IntegerCase{"3a", std::nullopt},
                      IntegerCase{"1.0", std::nullopt}, IntegerCase{"2147483648", std::nullopt},
                      IntegerCase{"-2147483649", std::nullopt}, IntegerCase{"99999999999999999999", std::nullopt},
                      IntegerCase{"$", std::nullopt}, IntegerCase{"0x", std::nullopt},
                      IntegerCase{"$123456789", std::nullopt}, IntegerCase{"$G", std::nullopt},
                      IntegerCase{"-$5", std::nullopt}, IntegerCase{"+0x5", std::nullopt},
                      IntegerCase{"$ 5", std::nullopt}, IntegerCase{"00x5", std::nullopt},
                      IntegerCase{"0x-5", std::nullopt}, IntegerCase{"$5 ", std::nullopt},
                      IntegerCase{"3\r", std::nullopt}, IntegerCase{"\xB3", std::nullopt}));

} // namespace
