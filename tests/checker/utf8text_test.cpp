// SPDX-License-Identifier: GPL-3.0-or-later
#include "checker/utf8text.h"

#include "quiz/cp1251.h"

#include "quiz/textfile.h"

#include "tests/support/escaped_bytes.h"
#include "tests/support/test_files.h"

#include <gtest/gtest.h>

#include <fstream>
#include <iterator>
#include <optional>

namespace {

using namespace std::string_literals;

// How a row's text is saved: as it is written here (UTF-8, or bytes spelt out), or in
// Windows-1251 as a teacher's Windows editor saves it.
enum class Saved { AsWritten, InWindows1251 };

struct FileRow {
    const char *name;
    std::string text;
    Saved saved;
    bool utf8;
};

const FileRow FileRows[] = {
    {"QuestionInUtf8", "Яка вершина є найвищою точкою України?\r\n", Saved::AsWritten, true},
    {"QuestionInWindows1251", "Яка вершина є найвищою точкою України?\r\n", Saved::InWindows1251, false},
    {"AnswersInUtf8", "Петрос\r\nГоверла\r\nРоман-Кош\r\n", Saved::AsWritten, true},
    {"ShortAnswersInUtf8", "Так\r\nНі\r\n", Saved::AsWritten, true},
    {"CityInUtf8", "Київ", Saved::AsWritten, true},
    {"MathQuestionInUtf8", "Чи 2 ≤ 3?\r\n", Saved::AsWritten, true},
    {"LinesOfDashesAndQuotesInUtf8", "«Кобзар» — 1840 р.\r\n", Saved::AsWritten, true},
    // Windows-1251 whose bytes happen to form valid UTF-8 (Җ, ѳ, в): the whole file is weighed.
    {"TankInWindows1251", "Т–34\r\n", Saved::InWindows1251, false},
    {"SiInWindows1251", "Сі\r\n", Saved::InWindows1251, false},
    {"RiInWindows1251", "РІ", Saved::InWindows1251, false},
    {"AmbiguousLinesInWindows1251", "Т–34\r\nСі\r\nРІ\r\nІ–ІІ\r\n", Saved::InWindows1251, false},
    {"AmbiguousLineAmongOthersInWindows1251", "Танк\r\nТ–34\r\n", Saved::InWindows1251, false},
    // "в" reads as "РІ" in Windows-1251: either could be meant, and a file is converted only when sure.
    {"LoneLetterInUtf8", "в\r\n", Saved::AsWritten, false},
    {"Utf8WithOneLineInWindows1251", "Питання 1\r\n\xCF\xE8\xF2\xE0\xED\xED\xFF 2\r\n"s, Saved::AsWritten, false},
    {"ByteOrderMark",
     "\xEF\xBB\xBF"
     "3\r\n1\r\n"s,
     Saved::AsWritten, true},
    {"ByteOrderMarkNotAtStart",
     "3\r\n\xEF\xBB\xBF"
     "1\r\n"s,
     Saved::AsWritten, false},
    {"SignsWithoutLetters", "20 °C\r\n", Saved::AsWritten, false},
    {"Ascii", "Mount Everest\r\n", Saved::AsWritten, false},
    {"Empty", "", Saved::AsWritten, false},
    // Only what the program reads counts: nothing after a Ctrl-Z.
    {"Utf8AfterCtrlZ",
     "Q\r\n\x1A"
     "Питання\r\n"s,
     Saved::AsWritten, false},
    {"JunkAfterCtrlZ", "Питання\r\n\x1A\xFF\xFE"s, Saved::AsWritten, true},
    // A few damaged bytes do not make a UTF-8 file Windows-1251.
    {"Utf8WithStrayByte", "Питання 1\r\nПитання\xC3 2\r\n"s, Saved::AsWritten, true},
    {"MostLinesInUtf8", "Питання 1\r\nПитання 2\r\n\xCF\xE8\xF2\xE0\xED\xED\xFF 3\r\n"s, Saved::AsWritten, true},
};

void PrintTo(const FileRow &row, std::ostream *out)
{
    *out << row.name;
}

class IsUtf8File : public ::testing::TestWithParam<FileRow> {};

TEST_P(IsUtf8File, WeighsTheWholeFile)
{
    const auto &row = GetParam();
    const auto bytes = row.saved == Saved::InWindows1251 ? quiz::utf8ToCp1251(row.text) : row.text;
    EXPECT_EQ(checker::isUtf8File(bytes), row.utf8) << testsupport::escaped(bytes);
}

INSTANTIATE_TEST_SUITE_P(Rows, IsUtf8File, ::testing::ValuesIn(FileRows),
                         [](const auto &row) { return std::string(row.param.name); });

// The sample test is real Windows-1251 text, and the same files converted are real UTF-8.
TEST(IsUtf8File, SampleInBothEncodings)
{
    for (const char *name : {"heohrafiia.tst", "kod.txt", "vop.txt", "otv.txt"}) {
        std::ifstream in(std::string(KVARTOL_SAMPLE_DIR) + "/" + name, std::ios::binary);
        const std::string bytes{std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
        ASSERT_FALSE(bytes.empty()) << name;
        EXPECT_FALSE(checker::isUtf8File(bytes)) << name;
        const bool hasLetters = quiz::cp1251ToUtf8(bytes) != bytes;
        EXPECT_EQ(checker::isUtf8File(quiz::cp1251ToUtf8(bytes)), hasLetters) << name;
    }
}

// Each line as it stands among the file's others ('P' plain, 'W' Windows-1251, 'U' UTF-8,
// 'D' damaged UTF-8).
struct CodingRow {
    const char *name;
    std::string bytes;
    std::string codings;
};

const CodingRow CodingRows[] = {
    {"StrayByteAmongUtf8", "Питання 1\r\nПитання\xC3 2\r\n"s, "UD"},
    {"OverlongSlashInAsciiOfUtf8File",
     "Питання 1\r\na\xC0\xAF"
     "b\r\n"s,
     "UD"},
    {"SurrogateInUtf8File", "Питання 1\r\nx \xED\xA0\x80\r\n"s, "UD"},
    {"FirstLineUtf8RestWindows1251", "Тест\r\n8 \xEA\xEB\xE0\xF1\r\n\xD2\xE0\xEA\r\n"s, "UWW"},
    {"LastLineWindows1251RestUtf8", "Питання 1\r\nПитання 2\r\n\xCF\xE8\xF2\xE0\xED\xED\xFF\r\n"s, "UUW"},
    // Windows-1251 that happens to hold a spot shaped as UTF-8 ("АЇ") stays Windows-1251 in its file.
    {"Windows1251WithUtf8Shape", "\xC0\xAF\r\n\xCF\xE8\xF2\xE0\xED\xED\xFF\r\n"s, "WW"},
    {"AmbiguousLineFollowsItsFile", "в\r\nКиїв\r\nПитання\r\n"s, "UUU"},
    {"AmbiguousLineInWindows1251", "\xD2\x96\r\nQ\r\n"s, "WP"},
    // A marked file claims UTF-8 for every line: a stray Windows-1251 byte is damage.
    {"MarkedFileWithStrayByte", "\xEF\xBB\xBFQ1\r\nQ\xE0\r\n"s, "UD"},
    // A lone byte in ASCII cannot tell: it reads as a Windows-1251 letter ("Г").
    {"LoneByteInAsciiLineOfUtf8File", "Питання 1\r\nQ\xC3\r\n"s, "UW"},
};

void PrintTo(const CodingRow &row, std::ostream *out)
{
    *out << row.name;
}

class LineCodingOf : public ::testing::TestWithParam<CodingRow> {};

TEST_P(LineCodingOf, JudgesEachLineAmongTheOthers)
{
    const auto &row = GetParam();
    const checker::FileCoding coding(row.bytes);
    std::string codings;
    bool first = true;
    for (quiz::LineReader lines(row.bytes); !lines.atEnd(); first = false)
        codings += "PWUD"[static_cast<int>(coding.of(lines.next(), first))];
    EXPECT_EQ(codings, row.codings) << testsupport::escaped(row.bytes);
}

INSTANTIATE_TEST_SUITE_P(Rows, LineCodingOf, ::testing::ValuesIn(CodingRows),
                         [](const auto &row) { return std::string(row.param.name); });

TEST(FirstDamage, TellsAFormedSequenceWhole)
{
    const auto damage = checker::firstDamage("Пи \xED\xA0\x80!"s, false);
    ASSERT_TRUE(damage);
    EXPECT_EQ(damage->column, 4U);
    EXPECT_EQ(damage->character, "\xED\xA0\x80"s);
}

struct Utf16Row {
    const char *name;
    std::string bytes;
    std::optional<checker::ByteOrder> order;
};

const Utf16Row Utf16Rows[] = {
    {"LittleEndianMarked", testsupport::utf16Bytes(u"Київ\r\n"), checker::ByteOrder::LittleEndian},
    {"BigEndianMarked", testsupport::utf16Bytes(u"Київ\r\n", true), checker::ByteOrder::BigEndian},
    {"LittleEndianUnmarked", testsupport::utf16Bytes(u"Коли?\r\n3\r\n", false, false),
     checker::ByteOrder::LittleEndian},
    {"BigEndianUnmarked", testsupport::utf16Bytes(u"3\r\n1\r\n", true, false), checker::ByteOrder::BigEndian},
    // Windows-1251 with a NUL in it, and the fixer's own CR LF copies, are not UTF-16.
    {"Windows1251WithNul", "Q\0\r\n\xCF\r\n"s, std::nullopt},
    {"CopyWithNuls", "\0A\r\n\0A\0A\r\n"s, std::nullopt},
    {"YaYuInWindows1251", "\xFF\xFE\xE0\r\n"s, std::nullopt},
};

void PrintTo(const Utf16Row &row, std::ostream *out)
{
    *out << row.name;
}

class Utf16Order : public ::testing::TestWithParam<Utf16Row> {};

TEST_P(Utf16Order, TellsUtf16WithOrWithoutMark)
{
    const auto &row = GetParam();
    EXPECT_EQ(checker::utf16Order(row.bytes), row.order);
}

INSTANTIATE_TEST_SUITE_P(Rows, Utf16Order, ::testing::ValuesIn(Utf16Rows),
                         [](const auto &row) { return std::string(row.param.name); });

TEST(Utf16ToUtf8, DropsTheMark)
{
    EXPECT_EQ(checker::utf16ToUtf8(testsupport::utf16Bytes(u"Київ\r\n", true), checker::ByteOrder::BigEndian),
              "Київ\r\n");
}

struct LineRow {
    std::string line;
    bool firstLine;
    bool recoded;
};

const LineRow LineRows[] = {
    {"Рівне", false, true},
    {"plain ASCII", false, false},
    {"\xEF\xBB\xBF"
     "3"s,
     true, true},
    {"3", true, false},
    {"", true, false},
};

void PrintTo(const LineRow &row, std::ostream *out)
{
    *out << testsupport::escaped(row.line) << (row.firstLine ? " on line 1" : "");
}

class LineNeedsRecoding : public ::testing::TestWithParam<LineRow> {};

TEST_P(LineNeedsRecoding, OnlyWhatTheProgramShowsWrong)
{
    const auto &row = GetParam();
    EXPECT_EQ(checker::lineNeedsRecoding(row.line, row.firstLine), row.recoded);
}

INSTANTIATE_TEST_SUITE_P(Rows, LineNeedsRecoding, ::testing::ValuesIn(LineRows));

struct RecodeRow {
    std::string utf8;
    bool firstLine;
    std::string bytes;      // when it recodes
    std::size_t column = 0; // when it is refused
    char32_t codePoint = 0;
    bool malformed = false;
};

const RecodeRow RecodeRows[] = {
    {"Їжак і ґанок", false, "\xAF\xE6\xE0\xEA \xB3 \xB4\xE0\xED\xEE\xEA"s},
    {"\xEF\xBB\xBF"
     "3"s,
     true, "3"},
    {"x ≤ 3", false, {}, 3, U'≤'},
    {"\xEF\xBB\xBF√2"s, true, {}, 1, U'√'},
    {"\xEF\xBB\xBF"
     "3"s,
     false,
     {},
     1,
     U'\uFEFF'},           // a mark inside a file is a character like any other
    {"so?", false, "so?"}, // a real '?' is not taken for a lost character
    {"\xEF\xBB\xBF"
     "a\xE0"s,
     true,
     {},
     2,
     0,
     true}, // a marked file with a stray Windows-1251 byte
};

void PrintTo(const RecodeRow &row, std::ostream *out)
{
    *out << testsupport::escaped(row.utf8) << (row.firstLine ? " on line 1" : "");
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
        EXPECT_EQ(recoding.uncodable->malformed, row.malformed);
    }
}

INSTANTIATE_TEST_SUITE_P(Rows, RecodeToCp1251, ::testing::ValuesIn(RecodeRows));

} // namespace
