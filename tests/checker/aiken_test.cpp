// SPDX-License-Identifier: GPL-3.0-or-later
#include "checker/aiken.h"

#include "quiz/cp1251.h"

#include "tests/support/test_files.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

using checker::AikenProblem;
using Kind = AikenProblem::Kind;
using namespace std::string_literals;

// One question in UTF-8, lines joined by end.
std::string question(const std::string &end, const std::string &mark = ".",
                     const std::string &text = "Столиця України?")
{
    return text + end + "A" + mark + " Львів" + end + "B" + mark + " Київ" + end + "C" + mark + " Одеса" + end + "D" +
           mark + " Харків" + end + "E" + mark + " Дніпро" + end + "ANSWER: B" + end;
}

struct GoodRow {
    const char *name;
    std::string bytes;
    std::size_t questions;
};

// These two must be defined before the tables: objects of one source file are initialised from top
// to bottom, and the rows copy their bytes.
const std::string Cp1251Question = quiz::utf8ToCp1251(question("\r\n"));
const std::string Q = question("\n");

// Whatever its encoding or line ends, a row opens with the question about the capital, so one set
// of expectations in the test fits the whole table. Further questions only change the count.
const GoodRow GoodRows[] = {
    {"Utf8CrLf", question("\r\n"), 1},
    {"Utf8Lf", question("\n"), 1},
    {"Utf8Cr", question("\r"), 1},
    {"Utf8WithByteOrderMark", "\xEF\xBB\xBF" + question("\n"), 1},
    {"Cp1251CrLf", Cp1251Question, 1},
    {"Cp1251Lf", quiz::utf8ToCp1251(question("\n")), 1},
    {"ParenthesisMarks", question("\n", ")"), 1},
    // Moodle's own sample writes "A)Дністер": the blank after the mark may be missing.
    {"NoBlankAfterMarks", "Столиця України?\nA)Львів\nB.Київ\nC)Одеса\nD.Харків\nE)Дніпро\nANSWER: B\n", 1},
    // A misspelt answer line that closes no question is, as Moodle reads it, the next question.
    {"AnswerLikeQuestionAfterAQuestion", Q + "Answer: так?\nA. a\nB. b\nC. c\nD. d\nE. e\nANSWER: A\n", 2},
    {"BlankLinesAndBlanksAround", "\n\n  " + question("  \n") + "\n\n\n" + question("\n"), 2},
    {"NoBlankLineBetween", question("\n") + question("\n"), 2},
    {"LastLineWithoutBreak", question("\n").substr(0, question("\n").size() - 1), 1},
    // Each line in its own encoding: a question added in another editor.
    {"SecondQuestionInWindows1251", question("\r\n") + Cp1251Question, 2},
    {"Utf16",
     testsupport::utf16Bytes(
         u"Столиця України?\r\nA. Львів\r\nB. Київ\r\nC. Одеса\r\nD. Харків\r\nE. Дніпро\r\nANSWER: B\r\n"),
     1},
    {"CtrlZAtTheEnd", question("\n") + "\x1A\r\n", 1},
    {"FortyQuestions",
     [] {
         // Forty is the largest number taken; the table of refused files has the same text with
         // one question more.
         std::string s;
         for (int i = 0; i < 40; ++i)
             s += question("\n") + "\n";
         return s;
     }(),
     40},
};

// GoogleTest finds this by the argument's type and prints the row's name in a failure, where it
// would otherwise dump the bytes of the struct.
void PrintTo(const GoodRow &row, std::ostream *out)
{
    *out << row.name;
}

class AikenGood : public ::testing::TestWithParam<GoodRow> {};

TEST_P(AikenGood, ReadsQuestionsChoicesAndKey)
{
    const auto read = checker::readAiken(GetParam().bytes);
    // The part after << is evaluated only when the assertion fails, so front() is not called on an
    // empty list.
    ASSERT_TRUE(read.problems.empty()) << read.problems.front().line << " "
                                       << static_cast<int>(read.problems.front().kind);
    // An assertion that ends the test, since front() below needs at least one question.
    ASSERT_EQ(read.test.questions.size(), GetParam().questions);
    const auto &q = read.test.questions.front();
    EXPECT_EQ(q.text, "Столиця України?");
    EXPECT_EQ(q.choices[0], "Львів");
    EXPECT_EQ(q.choices[4], "Дніпро");
    // The key is an index from 0, so the answer B is 1.
    EXPECT_EQ(q.right, 1);
}

// The row names become parts of test names: they must be unique and hold no blanks or punctuation.
INSTANTIATE_TEST_SUITE_P(Rows, AikenGood, ::testing::ValuesIn(GoodRows),
                         [](const auto &row) { return std::string(row.param.name); });

struct BadRow {
    const char *name;
    std::string bytes;
    std::vector<std::pair<std::int32_t, Kind>> problems; // line and kind, in line order
};

const BadRow BadRows[] = {
    {"FourChoices", "Q?\nA. a\nB. b\nC. c\nD. d\nANSWER: A\n", {{1, Kind::ChoiceCount}}},
    {"SixChoices", "Q?\nA. a\nB. b\nC. c\nD. d\nE. e\nF. f\nANSWER: A\n", {{1, Kind::ChoiceCount}}},
    {"NoAnswerAtEnd", "\n\nQ?\nA. a\nB. b\nC. c\nD. d\nE. e\n", {{3, Kind::NoAnswer}}},
    {"NoAnswerBeforeNextQuestion", "Q?\nA. a\nB. b\nC. c\nD. d\nE. e\n\n" + Q, {{1, Kind::NoAnswer}}},
    {"AnswerLetterNotAChoice", "Q?\nA. a\nB. b\nC. c\nD. d\nE. e\nANSWER: F\n", {{7, Kind::UnknownAnswer}}},
    {"AnswerEmpty", "Q?\nA. a\nB. b\nC. c\nD. d\nE. e\nANSWER:\n", {{7, Kind::UnknownAnswer}}},
    {"AnswerLowerCase", "Q?\nA. a\nB. b\nC. c\nD. d\nE. e\nanswer: b\n", {{7, Kind::AnswerMisspelt}}},
    {"AnswerWithoutQuestion", "ANSWER: A\n" + Q, {{1, Kind::AnswerWithoutQuestion}}},
    {"ChoiceWithoutQuestion", "A. a\n", {{1, Kind::ChoiceWithoutQuestion}}},
    {"QuestionLineThatIsAChoice", "A.D. 1654 — рік ради?\n" + Q, {{1, Kind::ChoiceWithoutQuestion}}},
    {"LettersOutOfOrder",
     "Q?\nA. a\nB. b\nD. c\nC. d\nE. e\nANSWER: A\n",
     {{4, Kind::WrongLetter}, {5, Kind::WrongLetter}}},
    {"CyrillicLetter", "Q?\nA. a\nБ. b\nC. c\nD. d\nE. e\nANSWER: A\n", {{3, Kind::CyrillicLetter}}},
    {"CyrillicLookAlikeChoices",
     "Q?\nА. a\nB. b\nс. c\nD. d\nE. e\nANSWER: A\n",
     {{2, Kind::LookAlikeLetter}, {4, Kind::LookAlikeLetter}}},
    {"CyrillicLookAlikeAnswer", "Q?\nA. a\nB. b\nC. c\nD. d\nE. e\nANSWER: С\n", {{7, Kind::LookAlikeLetter}}},
    {"NoBreakSpaceAfterMark", "Q?\nA.\u00A0a\nB. b\nC. c\nD. d\nE. e\nANSWER: A\n", {{2, Kind::NoBreakSpace}}},
    {"EmptyChoice", "Q?\nA.\nB. b\nC. c\nD. d\nE. e\nANSWER: A\n", {{2, Kind::EmptyChoice}}},
    {"QuestionOnTwoLines", "Q?\nmore\nA. a\nB. b\nC. c\nD. d\nE. e\nANSWER: A\n", {{2, Kind::QuestionTwoLines}}},
    {"FortyOneQuestions",
     [] {
         std::string s;
         for (int i = 0; i < 41; ++i)
             s += Q + "\n";
         return s;
     }(),
     {{321, Kind::TooManyQuestions}}},
    // The 41st question refuses the file: what follows is not read, nor told.
    {"FortyOneQuestionsThenMore",
     [] {
         std::string s;
         for (int i = 0; i < 41; ++i)
             s += Q + "\n";
         return s + "Q?\nA. a\nANSWER: A\nA. a\n\x1A\nQ\n";
     }(),
     {{321, Kind::TooManyQuestions}}},
    {"NotInWindows1251", "Q ≤ 5?\nA. a\nB. b\nC. c\nD. d\nE. e\nANSWER: A\n", {{1, Kind::Uncodable}}},
    {"Empty", "\r\n\r\n", {{0, Kind::NoQuestions}}},
    {"DamagedUtf8", question("\n", ".", "Столиця\xC3 України?"), {{1, Kind::Utf8Damaged}}},
    {"TextAfterCtrlZ", Q + "\x1A\n" + Q, {{8, Kind::TextAfterEndMark}}},
    {"CrLfLinesCounted",
     question("\r\n") + "\r\nQ?\r\nA. a\r\nB. b\r\nC. c\r\nD. d\r\nANSWER: A\r\n",
     {{9, Kind::ChoiceCount}}},
    {"CrLinesCounted", question("\r") + "\rQ?\rA. a\rB. b\rC. c\rD. d\rANSWER: A\r", {{9, Kind::ChoiceCount}}},
};

void PrintTo(const BadRow &row, std::ostream *out)
{
    *out << row.name;
}

class AikenBad : public ::testing::TestWithParam<BadRow> {};

// The problems are reduced to pairs of line and kind and compared as a whole list, so one too
// many, one missing or a different order fails the row.
TEST_P(AikenBad, RefusesWithTheLine)
{
    const auto read = checker::readAiken(GetParam().bytes);
    std::vector<std::pair<std::int32_t, Kind>> problems;
    for (const auto &p : read.problems)
        problems.emplace_back(p.line, p.kind);
    EXPECT_EQ(problems, GetParam().problems);
    EXPECT_TRUE(read.test.questions.empty()) << "a refused file gives no questions";
}

INSTANTIATE_TEST_SUITE_P(Rows, AikenBad, ::testing::ValuesIn(BadRows),
                         [](const auto &row) { return std::string(row.param.name); });

// Each line's end was looked for by a search for an LF to the end of the file: a file of lone
// CRs took time growing with the square of its size (minutes for these 4 MiB).
TEST(AikenLoneCrs, ReadInOnePass)
{
    // The question's seven lines are followed by 4,194,304 empty ones. The choice at the end comes
    // after the answer has closed the question, so it belongs to none, and this one problem shows
    // that the reader got to the end with its count right.
    const auto read = checker::readAiken(question("\r") + std::string(4u << 20, '\r') + "A. a\r");
    ASSERT_EQ(read.problems.size(), 1U);
    EXPECT_EQ(read.problems[0].kind, Kind::ChoiceWithoutQuestion);
    // 7 + 4194304 + 1 = 4194312, the line of the last choice.
    EXPECT_EQ(read.problems[0].line, 7 + (4 << 20) + 1);
}

TEST(AikenUncodable, NamesTheCharacterAndItsColumn)
{
    const auto read = checker::readAiken("Q?\nA. a ≤ b\nB. b\nC. c\nD. d\nE. e\nANSWER: A\n");
    ASSERT_EQ(read.problems.size(), 1U);
    EXPECT_EQ(read.problems[0].character.codePoint, U'≤');
    // Columns count from 1 at the start of the line, with the letter and its mark: in "A. a ≤ b"
    // the sign comes after five characters.
    EXPECT_EQ(read.problems[0].character.column, 6U);
}

TEST(AikenWriter, WritesWhatTheReaderReadsBack)
{
    // The second question has other marks and characters that markup or templates treat specially,
    // to show that they come through writing and reading unchanged.
    const auto first = checker::readAiken(Q + "\n" + question("\n", ")", "Друге & <питання>: {x}?"));
    ASSERT_TRUE(first.problems.empty());
    const auto written = checker::writeAiken(first.test);
    // The writer's form is fixed to the byte for the first question: UTF-8 with no byte order
    // mark, full stops after the letters and CRLF, although the text read had bare LFs.
    EXPECT_EQ(written.substr(0, question("\r\n").size()), question("\r\n"));
    const auto again = checker::readAiken(written);
    ASSERT_TRUE(again.problems.empty());
    ASSERT_EQ(again.test.questions.size(), 2U);
    // The marks are not compared, as the writer chooses its own; text, choices and key must be the
    // same.
    for (std::size_t i = 0; i < 2; ++i) {
        EXPECT_EQ(again.test.questions[i].text, first.test.questions[i].text);
        EXPECT_EQ(again.test.questions[i].choices, first.test.questions[i].choices);
        EXPECT_EQ(again.test.questions[i].right, first.test.questions[i].right);
    }
}

} // namespace
