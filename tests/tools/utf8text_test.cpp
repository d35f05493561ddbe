#include "utf8text.h"

#include "printing.h"

#include <gtest/gtest.h>

namespace {

using namespace std::string_literals;

struct LooksRow {
    std::string line;
    bool firstLine;
    bool utf8;
};

// Windows-1251 words whose first two bytes happen to form a UTF-8 Cyrillic letter must not pass.
const LooksRow LooksRows[] = {
    {"Рівне", false, true},
    {"Говерла — 2061 м", false, true},
    {"\xD0\xB3\xE2\xED\xE5"s, false, false}, // "Рівне" in Windows-1251
    {"\xD1\xB3\xEC"s, false, false},         // "Сім"
    {"\xD2\xB3\xEB\xEE"s, false, false},     // "Тіло"
    {"\xD0\xB3"s, false, true},              // "Рі" alone is valid UTF-8 "г": two bytes cannot tell
    {"plain ASCII", false, false},
    {"°C", false, false}, // valid UTF-8 without Cyrillic: left alone
    {"\xEF\xBB\xBF" "3"s, true, true},
    {"\xEF\xBB\xBF" "3"s, false, false},
    {"\xD0", false, false},
    {"", true, false},
};

void PrintTo(const LooksRow &row, std::ostream *out)
{
    *out << quiz::testing::escaped(row.line) << (row.firstLine ? " on line 1" : "");
}

class LooksLikeUtf8 : public ::testing::TestWithParam<LooksRow> {};

TEST_P(LooksLikeUtf8, TellsUtf8FromWindows1251)
{
    const auto &row = GetParam();
    EXPECT_EQ(checker::looksLikeUtf8(row.line, row.firstLine), row.utf8);
}

INSTANTIATE_TEST_SUITE_P(Rows, LooksLikeUtf8, ::testing::ValuesIn(LooksRows));

struct RecodeRow {
    std::string utf8;
    bool firstLine;
    std::string bytes;        // when it recodes
    std::size_t column = 0;   // when it is refused
    char32_t codePoint = 0;
};

const RecodeRow RecodeRows[] = {
    {"Їжак і ґанок", false, "\xAF\xE6\xE0\xEA \xB3 \xB4\xE0\xED\xEE\xEA"s},
    {"\xEF\xBB\xBF" "3"s, true, "3"},
    {"x ≤ 3", false, {}, 3, U'≤'},
    {"\xEF\xBB\xBF√2"s, true, {}, 1, U'√'},
    {"\xEF\xBB\xBF" "3"s, false, {}, 1, U'\uFEFF'}, // a mark inside a file is a character like any other
    {"so?", false, "so?"},                          // a real '?' is not taken for a lost character
};

void PrintTo(const RecodeRow &row, std::ostream *out)
{
    *out << quiz::testing::escaped(row.utf8) << (row.firstLine ? " on line 1" : "");
}

class RecodeToCp1251 : public ::testing::TestWithParam<RecodeRow> {};

TEST_P(RecodeToCp1251, RecodesOrNamesFirstUncodableCharacter)
{
    const auto &row = GetParam();
    const auto recoding = checker::recodeToCp1251(row.utf8, row.firstLine);
    if (row.column == 0) {
        EXPECT_FALSE(recoding.uncodable);
        EXPECT_EQ(recoding.bytes, row.bytes);
    } else {
        ASSERT_TRUE(recoding.uncodable);
        EXPECT_EQ(recoding.uncodable->column, row.column);
        EXPECT_EQ(recoding.uncodable->codePoint, row.codePoint);
    }
}

INSTANTIATE_TEST_SUITE_P(Rows, RecodeToCp1251, ::testing::ValuesIn(RecodeRows));

} // namespace
