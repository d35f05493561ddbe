// SPDX-License-Identifier: GPL-3.0-or-later
#include "quiz/textfile.h"

#include "tests/support/read_lines.h"

#include <gtest/gtest.h>

#include <algorithm>

#include <string>
#include <string_view>
#include <vector>

namespace {

using namespace std::string_literals;
using Lines = std::vector<std::string>;

// Checks how file bytes are split into lines, through testsupport::readLines on whole buffers and
// through quiz::LineReader walked with atEnd and next. A table of short inputs sets out the
// format, and a sweep then holds both readers to it for each ending over many lengths and offsets.
// InPieces feeds the reader a buffer that grows, first to compare the lines with those of the
// whole bytes, then to bound how much is read. The walks ask atEnd before each next.
struct LineCase {
    const char *what;
    std::string bytes;
    Lines lines;
};

// GoogleTest finds this by argument-dependent lookup, so it has to stay in the namespace of
// LineCase; without it a parameter would be printed as a dump of the object's bytes.
void PrintTo(const LineCase &c, std::ostream *os)
{
    *os << c.what;
}

class ReadLines : public ::testing::TestWithParam<LineCase> {};

TEST_P(ReadLines, SplitsAsTestFilesAreWritten)
{
    const auto lines = testsupport::readLines(GetParam().bytes);
    EXPECT_EQ(Lines(lines.begin(), lines.end()), GetParam().lines) << GetParam().what;
}

// The s suffix matters where the text holds a NUL: "a\0b\r\n"s has five bytes, while the plain
// literal would become a string of one. "\x1A" stands in a literal of its own because a hex escape
// takes in the hex digits after it, here the a.
INSTANTIATE_TEST_SUITE_P(
    Format, ReadLines,
    ::testing::Values(LineCase{"empty input has no lines", "", {}},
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
                      LineCase{"Ctrl-Z first leaves nothing",
                               "\x1A"
                               "a\r\n",
                               {}},
                      LineCase{"Ctrl-Z right after a break adds no line", "a\r\n\x1A", {"a"}},
                      LineCase{"bytes are kept as they are",
                               "  \xCF\xE8\xF2\xE0\xED\xED\xFF \t\r\n"s,
                               {"  \xCF\xE8\xF2\xE0\xED\xED\xFF \t"s}},
                      LineCase{"a NUL is text", "a\0b\r\n"s, {"a\0b"s}}));

// The splitter looks 16 or 32 bytes at a time, 128 a round, so each way a line can end is tried
// at every length up past two rounds, at every alignment, with a short and a long line after
// it. The text runs through every byte that is no line end (0x0A, 0x1D, 0x8D and 0x9A among
// them), and the bytes just outside the ones given are line ends, so that looking past either
// edge shows.
struct EndingCase {
    const char *what;
    std::string ending; // right after the line
    bool nextLine;      // whether a line follows the ending
    // Gives the lines wanted for a line and the text after its ending. It is a plain function
    // pointer, so a lambda put here can capture nothing.
    Lines (*expected)(const std::string &line, const std::string &next);
};

void PrintTo(const EndingCase &c, std::ostream *os)
{
    *os << c.what;
}

// Counts byte values up from first, going from 255 back to 0, and leaves out CR and 0x1A, so the
// text never ends a line by itself. From 0, a length of 14 gives 0x00 to 0x0C and then 0x0E.
std::string textOfLength(std::size_t length, unsigned first = 0)
{
    std::string text;
    for (unsigned byte = first; text.size() < length; byte = (byte + 1) % 256) {
        if (byte != '\r' && byte != 0x1A)
            text += static_cast<char>(byte);
    }
    return text;
}

class LineEnding : public ::testing::TestWithParam<EndingCase> {};

TEST_P(LineEnding, IsFoundAtEveryLengthAndAlignment)
{
    constexpr std::size_t Widest = 32;
    const std::string outside(Widest * 5, '\r');
    const auto &ending = GetParam();
    for (const std::size_t nextLength : {4, 200}) {
        // Starting at 'a' keeps a CR before it a break of its own; an LF there would be taken into
        // the break. For an ending with no next line, both lengths give the same empty text.
        const std::string next = ending.nextLine ? textOfLength(nextLength, 'a') : "";
        for (std::size_t length = 0; length <= 300; ++length) {
            const std::string line = textOfLength(length);
            const std::string bytes = line + ending.ending + next;
            const Lines expected = ending.expected(line, next);
            // The alignment is an offset into the string's buffer, with that many CRs in front of
            // the given bytes and 160 after them.
            for (std::size_t align = 0; align < Widest; ++align) {
                const std::string around = outside.substr(0, align) + bytes + outside;
                const std::string_view given = std::string_view(around).substr(align, bytes.size());
                const auto where = "line of " + std::to_string(length) + " and of " + std::to_string(next.size()) +
                                   ", alignment " + std::to_string(align);

                const auto lines = testsupport::readLines(given);
                // An ASSERT leaves the test at the first mismatch; otherwise one fault could be
                // reported for up to 2 x 301 x 32 = 19264 inputs.
                ASSERT_EQ(Lines(lines.begin(), lines.end()), expected) << where;
                Lines walked;
                for (quiz::LineReader reader(given); !reader.atEnd();)
                    walked.emplace_back(reader.next());
                ASSERT_EQ(walked, expected) << where;
            }
        }
    }
}

Lines twoLines(const std::string &line, const std::string &next)
{
    return {line, next};
}

// The CR has already ended the line, so it counts even when empty: at length 0 the result is one
// empty line, and what follows Ctrl-Z is dropped.
Lines firstLine(const std::string &line, const std::string &)
{
    return {line};
}

// No break comes before the end here, so a line of length 0 is no line at all and the result is
// empty.
Lines firstLineIfAny(const std::string &line, const std::string &)
{
    return line.empty() ? Lines{} : Lines{line};
}

INSTANTIATE_TEST_SUITE_P(
    Widths, LineEnding,
    ::testing::Values(EndingCase{"the end of the bytes", "", false, firstLineIfAny},
                      EndingCase{"CR", "\r", true, twoLines}, EndingCase{"CR LF", "\r\n", true, twoLines},
                      EndingCase{"Ctrl-Z", "\x1A", true, firstLineIfAny},
                      EndingCase{"CR and Ctrl-Z", "\r\x1A", true, firstLine},
                      EndingCase{"CR LF and Ctrl-Z", "\r\n\x1A", true, firstLine},
                      EndingCase{"LF alone", "\n", true, [](const std::string &line, const std::string &next) {
                                     // Only a CR starts a break, so both texts and the LF between
                                     // them are one line: lengths 1 and 4 give a single line of 6
                                     // bytes.
                                     return Lines{line + "\n" + next};
                                 }}));

// The bytes of a file coming a few at a time, as a slow read gives them.
class InPieces final : public quiz::GrowingBytes {
public:
    // Keeps only a view, so the caller's bytes must outlive this object. A piece must be at least
    // 1: with 0, more would go on returning true without adding anything.
    InPieces(std::string_view bytes, std::size_t piece) : bytes_(bytes), piece_(piece) {}
    std::string_view got() const override { return bytes_.substr(0, got_); }
    // Six bytes in pieces of 4 make got_ go 0, 4, 6, and the third call returns false. Cutting the
    // sum at the full size is what lets the equality test come true.
    bool more() override
    {
        if (got_ == bytes_.size())
            return false;
        got_ = std::min(bytes_.size(), got_ + piece_);
        return true;
    }

private:
    std::string_view bytes_;
    std::size_t piece_;
    std::size_t got_ = 0;
};

// Wherever a piece ends (between a CR and its LF, before a Ctrl-Z), the lines are those of the
// whole bytes, and no piece is asked for past the line that was asked for.
TEST(LineReaderInPieces, GivesTheLinesOfTheWholeBytes)
{
    const std::string files[] = {"",
                                 "a",
                                 "ab\r\ncd",
                                 "\r\n\r\n",
                                 "a\r\x1A"
                                 "b",
                                 "\x1A"
                                 "ab",
                                 "a\rb\r",
                                 "a\nb\r\n\r",
                                 "ab\r\n\x1A",
                                 "abc\x1A"
                                 "d\r"};
    for (const std::string &file : files) {
        Lines whole;
        for (quiz::LineReader reader(file); !reader.atEnd();)
            whole.emplace_back(reader.next());
        // The last size is one more than the file, so everything comes in a single piece; an empty
        // file still gets one round, with pieces of 1.
        for (std::size_t piece = 1; piece <= file.size() + 1; ++piece) {
            InPieces bytes(file, piece);
            Lines walked;
            for (quiz::LineReader reader(bytes); !reader.atEnd();)
                walked.emplace_back(reader.next());
            EXPECT_EQ(walked, whole) << testing::PrintToString(file) << " in pieces of " << piece;
        }
    }
}

TEST(LineReaderInPieces, ReadsNoFurtherThanTheLinesAskedFor)
{
    const std::string file = "first\r\nsecond\r\n" + std::string(1000, 'x');
    InPieces bytes(file, 4);
    quiz::LineReader reader(bytes);
    ASSERT_FALSE(reader.atEnd());
    EXPECT_EQ(reader.next(), "first");
    ASSERT_FALSE(reader.atEnd());
    EXPECT_EQ(reader.next(), "second");
    EXPECT_FALSE(reader.atEnd());
    // The two lines take 15 bytes, so the bound is 19. The bytes come 4 at a time, so at most 16
    // of the 1015 may have been fetched.
    EXPECT_LE(bytes.got().size(), std::string_view("first\r\nsecond\r\n").size() + 4);
}

} // namespace
