// SPDX-License-Identifier: GPL-3.0-or-later
#include "checker/check.h"

#include "checker/exitstatus.h"
#include "checker/messages.h"

#include "tests/support/scratch_folder.h"
#include "tests/support/test_files.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <tuple>
#include <vector>

namespace {

using checker::Fault;
using checker::Finding;
using Members = testsupport::TestFiles;
using testsupport::ScratchFolder;
using namespace std::string_literals;

// The line is repeated as given, with its own ending, which lets a row use a bare LF; a count of 0
// gives an empty file.
std::string repeated(const std::string &line, int count)
{
    std::string bytes;
    for (int n = 0; n < count; ++n)
        bytes += line;
    return bytes;
}

// One way to spoil a good test folder, and what the checker must say of it. The file, line and
// fault name one finding that has to be there; others may stand beside it.
struct FaultRow {
    const char *name;
    // Works on a fresh set of default files, so a row only touches what it spoils. Resetting a
    // member leaves its file out of the folder, while an empty string writes an empty file.
    std::function<void(Members &)> change;
    const char *file;
    std::int32_t line;
    Fault fault;
    // In this table 1 goes with a test that the program still loads despite the finding, and 2
    // with one whose load fails.
    int status;
    const char *box = nullptr; // the error box's text when the program's load fails here
};

const FaultRow FaultRows[] = {
    {"KeyAboveFive", [](Members &m) { m.kod = "3\r\n7\r\n"; }, "kod.txt", 2, Fault::KeyOutOfRange, 1},
    {"KeyZeroInHex", [](Members &m) { m.kod = "$0\r\n1\r\n"; }, "kod.txt", 1, Fault::KeyOutOfRange, 1},
    {"KeyMissing", [](Members &m) { m.kod = "3\r\n"; }, "kod.txt", 2, Fault::KeyMissing, 1},
    {"NoKeyAtAll", [](Members &m) { m.kod = ""; }, "kod.txt", 1, Fault::KeyMissing, 1},
    {"AnswerLinesMissing", [](Members &m) { m.otv = testsupport::crlfLines("A", 8); }, "otv.txt", 9,
     Fault::AnswersMissing, 1},
    {"KeyFileTooLong", [](Members &m) { m.kod = "3\r\n1\r\n2\r\n"; }, "kod.txt", 3, Fault::KeyExtra, 1},
    {"AnswerFileTooLong", [](Members &m) { m.otv = testsupport::crlfLines("A", 11); }, "otv.txt", 11,
     Fault::AnswersExtra, 1},
    {"QuestionInUtf8", [](Members &m) { m.vop = "Q1\r\n" + testsupport::QuestionUtf8 + "2\r\n"; }, "vop.txt", 2,
     Fault::Utf8Text, 1},
    {"TitleInUtf8", [](Members &m) { m.title = "Тест\r\n"s; }, "test.tst", 1, Fault::Utf8Text, 1},
    {"KeyFileWithByteOrderMark",
     [](Members &m) {
         // The literal is split because a hex escape takes all the hex digits after it: unsplit,
         // the 3 would join \xBF. The program reads the mark's three bytes as Windows-1251
         // letters, so the box shows EF BB BF as "п»ї" in front of the 3.
         m.kod = "\xEF\xBB\xBF"
                 "3\r\n1\r\n"s;
     },
     "kod.txt", 1, Fault::Utf8Text, 2,
     "'\xD0\xBF\xC2\xBB\xD1\x97"
     "3' is not a valid integer value."},
    // Damaged UTF-8, each with the UTF-8 letters around it: a byte of a letter lost, an overlong
    // "/", a surrogate.
    {"Utf8WithStrayByte", [](Members &m) { m.vop = "Питання 1\r\nПитання\xC3 2\r\n"s; }, "vop.txt", 2,
     Fault::Utf8Damaged, 1},
    {"Utf8WithOverlongForm", [](Members &m) { m.vop = "Питання 1\r\nПитання \xC0\xAF 2\r\n"s; }, "vop.txt", 2,
     Fault::Utf8Damaged, 1},
    {"Utf8WithSurrogate", [](Members &m) { m.vop = "Питання 1\r\nПитання \xED\xA0\x80 2\r\n"s; }, "vop.txt", 2,
     Fault::Utf8Damaged, 1},
    // Two encodings in one file: a line added in another editor.
    {"TitleFirstLineInUtf8", [](Members &m) { m.title = "Тест\r\n8 \xEA\xEB\xE0\xF1\r\n"s; }, "test.tst", 1,
     Fault::Utf8Text, 1},
    {"LastQuestionInWindows1251",
     [](Members &m) { m.vop = "Питання 1\r\nПитання 2\r\n" + testsupport::Question + "3\r\n"; }, "vop.txt", 3,
     Fault::Windows1251AmongUtf8, 1},
    // Lines ended by LF alone are one line for the program, yet each was written on its own.
    {"Utf8AndWindows1251LinesEndingInLf", [](Members &m) { m.vop = "Питання 1\n" + testsupport::Question + "2\n"; },
     "vop.txt", 1, Fault::Utf8Text, 1},
    {"QuestionsInUtf16WithMark", [](Members &m) { m.vop = testsupport::utf16Bytes(u"Питання 1\r\nПитання 2\r\n"); },
     "vop.txt", 0, Fault::Utf16Text, 1},
    {"QuestionsInUtf16BigEndianWithoutMark",
     [](Members &m) { m.vop = testsupport::utf16Bytes(u"Питання 1\r\nПитання 2\r\n", true, false); }, "vop.txt", 0,
     Fault::Utf16Text, 1},
    {"NulInQuestion",
     [](Members &m) {
         // Split again, as \0 followed by 2 would be one octal escape. The s suffix matters too:
         // it keeps the length, where a plain literal would end at the NUL.
         m.vop = "Q1\r\nQ\0"
                 "2\r\n"s;
     },
     "vop.txt", 2, Fault::UnshownByte, 1},
    {"UnassignedByteInAnswer", [](Members &m) { m.otv = testsupport::crlfLines("A", 9) + "\xC0\x98\r\n"; }, "otv.txt",
     10, Fault::UnshownByte, 1},
    {"AnswersEndInLfAlone", [](Members &m) { m.otv = repeated("A\n", 10); }, "otv.txt", 1, Fault::LoneLineFeed, 1},
    {"KeysEndInLfAlone", [](Members &m) { m.kod = "3\n1\n"; }, "kod.txt", 1, Fault::LoneLineFeed, 2,
     "'3\n1\n' is not a valid integer value."},
    {"EmptyLineAtEndOfKeys", [](Members &m) { m.kod = "3\r\n1\r\n\r\n"; }, "kod.txt", 3, Fault::KeyEmptyAtEnd, 2,
     "'' is not a valid integer value."},
    {"EmptyLineAmongKeys", [](Members &m) { m.kod = "3\r\n\r\n1\r\n"; }, "kod.txt", 2, Fault::KeyEmpty, 2,
     "'' is not a valid integer value."},
    {"BlankAfterKey", [](Members &m) { m.kod = "3 \r\n1\r\n"; }, "kod.txt", 1, Fault::KeyBlanks, 2,
     "'3 ' is not a valid integer value."},
    {"TabBeforeKey", [](Members &m) { m.kod = "3\r\n\t1\r\n"; }, "kod.txt", 2, Fault::KeyBlanks, 2,
     "'\t1' is not a valid integer value."},
    {"SpacesBeforeKey", [](Members &m) { m.kod = "3\r\n  1\r\n"; }, "kod.txt", 2, Fault::KeyLeadingSpaces, 1},
    {"KeyNotANumber", [](Members &m) { m.kod = "3\r\n\xEE\xE4\xE8\xED\r\n"s; }, "kod.txt", 2, Fault::KeyNotANumber, 2,
     "'один' is not a valid integer value."},
    {"TextAfterCtrlZ", [](Members &m) { m.vop = "Q1\r\n\x1AQ2\r\n"s; }, "vop.txt", 2, Fault::TextAfterEndMark, 1},
    {"CtrlZInsideALine", [](Members &m) { m.otv = testsupport::crlfLines("A", 9) + "A\x1A\r\nA\r\n"; }, "otv.txt", 10,
     Fault::TextAfterEndMark, 1},
    {"DuplicateQuestion", [](Members &m) { m.vop = "Q\r\nQ\r\n"; }, "vop.txt", 2, Fault::DuplicateQuestion, 1},
    {"BlankQuestion", [](Members &m) { m.vop = "Q1\r\n \t \r\n"; }, "vop.txt", 2, Fault::BlankQuestion, 1},
    {"BlankChoice", [](Members &m) { m.otv = "A1\r\nA2\r\n\t \r\n" + testsupport::crlfLines("A", 7); }, "otv.txt", 3,
     Fault::BlankChoice, 1},
    {"EmptyQuestion",
     [](Members &m) {
         // The empty line counts as a question, so three keys and fifteen choices are given to
         // leave the empty question as the row's only fault.
         m.vop = "Q1\r\n\r\nQ3\r\n";
         m.kod = "1\r\n1\r\n1\r\n";
         m.otv = testsupport::crlfLines("A", 15);
     },
     "vop.txt", 2, Fault::EmptyQuestion, 2, "Порожнє питання в рядку 2 файлу vop.txt."},
    {"NoQuestions",
     [](Members &m) {
         // The three files are emptied together, so that no key or choice is left over without a
         // question.
         m.vop = "";
         m.kod = "";
         m.otv = "";
     },
     "vop.txt", 0, Fault::NoQuestions, 1},
    {"TitleFileMissing", [](Members &m) { m.title.reset(); }, "test.tst", 0, Fault::CannotRead, 2, "File not found."},
    {"KeyFileMissing", [](Members &m) { m.kod.reset(); }, "kod.txt", 0, Fault::CannotRead, 2, "File not found."},
    {"QuestionFileMissing", [](Members &m) { m.vop.reset(); }, "vop.txt", 0, Fault::CannotRead, 2, "File not found."},
    {"AnswerFileMissing", [](Members &m) { m.otv.reset(); }, "otv.txt", 0, Fault::CannotRead, 2, "File not found."},
    {"FortyOneKeys", [](Members &m) { m.kod = repeated("1\r\n", 41); }, "kod.txt", 41, Fault::TooManyLines, 2,
     "Файл kod.txt містить більше 40 ключів."},
    {"FortyOneQuestions", [](Members &m) { m.vop = testsupport::crlfLines("Q", 41); }, "vop.txt", 41,
     Fault::TooManyLines, 2, "Файл vop.txt містить більше 40 питань."},
    {"TwoHundredAndOneAnswers", [](Members &m) { m.otv = testsupport::crlfLines("A", 201); }, "otv.txt", 201,
     Fault::TooManyLines, 2, "Файл otv.txt містить більше 200 рядків відповідей."},
};

// Found by GoogleTest through the argument's type; a failure then shows the row's name and not the
// raw bytes.
void PrintTo(const FaultRow &row, std::ostream *out)
{
    *out << row.name;
}

class FaultFound : public ::testing::TestWithParam<FaultRow> {};

// Spoils the default files, writes them to a scratch folder and checks that folder. The finding,
// the exit status and the outcome of the load are then compared with the row.
TEST_P(FaultFound, NamesFileLineAndFault)
{
    const auto &row = GetParam();
    // Declared first, so the folder outlives the check that reads from it.
    const ScratchFolder scratch;
    Members members;
    row.change(members);
    const auto result = checker::checkTest(scratch.writeTest(members));

    // Looks for the row's finding wherever it stands in the list, since one spoilt file may give
    // several.
    const auto found = std::find_if(result.findings.begin(), result.findings.end(), [&row](const Finding &f) {
        return f.file == row.file && f.line == row.line && f.fault == row.fault;
    });
    EXPECT_NE(found, result.findings.end()) << "no such finding among " << result.findings.size();
    EXPECT_EQ(checker::exitStatusOf(result), row.status);

    // The checker's own reading must stop where the program's loader does, with its message.
    EXPECT_EQ(result.loadFailure.value_or("(loads)"), row.box ? row.box : "(loads)");
    // This is a pointer into the findings of result, so it is valid only as long as result is. It
    // must be null exactly when the load succeeds.
    const Finding *stopper = checker::loadStopper(result);
    EXPECT_EQ(stopper != nullptr, result.loadFailure.has_value());
    // A box does not mean that the row's own fault brought it up. Utf8Text and LoneLineFeed, for
    // one, occur both in rows that load and in rows that do not, so the stopper is compared only
    // for faults that stop a load by themselves.
    if (row.box != nullptr && checker::stopsLoad(row.fault)) {
        // Addresses are compared, not contents: the stopper has to be the very finding found
        // above, not a similar one.
        EXPECT_EQ(stopper, &*found);
    }
}

INSTANTIATE_TEST_SUITE_P(Rows, FaultFound, ::testing::ValuesIn(FaultRows),
                         [](const auto &row) { return std::string(row.param.name); });

// Past a limit the program refuses the file: that is the one cause told, over all the lines
// beyond it, and no key or choice of the questions it never takes is missing.
struct LimitRow {
    const char *name;
    Members members;
    // The complete list in the order of the findings, with the first and last line of each, unlike
    // the single finding named by a FaultRow.
    std::vector<std::tuple<std::string, std::int32_t, std::int32_t>> findings; // all: file, lines
    const char *says;                                                          // of the first
};

// The counts are independent of each other, so a row can go past one limit and stay within
// another. All keys are 1, which is in range, so no key adds a fault of its own.
Members beyondLimits(int questions, int keys, int answers)
{
    Members m;
    m.vop = testsupport::crlfLines("Q", questions);
    m.kod = repeated("1\r\n", keys);
    m.otv = testsupport::crlfLines("A", answers);
    return m;
}

const LimitRow LimitRows[] = {
    {"FortyOneQuestionsAndKeys",
     beyondLimits(41, 41, 200),
     {{"kod.txt", 41, 41}, {"vop.txt", 41, 41}},
     "програма бере не більше 40 ключів"},
    {"HundredThousandQuestions",
     beyondLimits(100000, 2, 10),
     {{"vop.txt", 41, 100000}},
     "програма бере не більше 40 питань"},
    {"ChoicesOfFortyOneQuestions",
     beyondLimits(41, 40, 205),
     {{"vop.txt", 41, 41}, {"otv.txt", 201, 205}},
     "програма бере не більше 40 питань"},
};

void PrintTo(const LimitRow &row, std::ostream *out)
{
    *out << row.name;
}

class LimitExceeded : public ::testing::TestWithParam<LimitRow> {};

// Collects file, first line and last line of all findings and compares them with the row's full
// list, so a second cause told beside the limit fails the test.
TEST_P(LimitExceeded, IsTheOneCauseTold)
{
    const auto &row = GetParam();
    const ScratchFolder scratch;
    const auto result = checker::checkTest(scratch.writeTest(row.members));
    std::vector<std::tuple<std::string, std::int32_t, std::int32_t>> found;
    for (const auto &f : result.findings) {
        // The lines past a limit make one finding with a range: for 100000 questions it runs from
        // 41 to 100000.
        found.emplace_back(f.file, f.line, f.lastLine);
        EXPECT_EQ(f.fault, Fault::TooManyLines) << f.file << " " << f.line;
    }
    EXPECT_EQ(found, row.findings);
    // Ends the test on an empty list, before front() is used.
    ASSERT_FALSE(result.findings.empty());
    const auto text = checker::messages::finding(result.findings.front());
    // The row gives only a part of the message, so the wording around it may change without
    // breaking the test.
    EXPECT_NE(text.find(row.says), std::string::npos) << text;
}

INSTANTIATE_TEST_SUITE_P(Rows, LimitExceeded, ::testing::ValuesIn(LimitRows),
                         [](const auto &row) { return std::string(row.param.name); });

// A key line saved in UTF-8 is shown as the teacher's editor shows it.
struct KeyTextRow {
    const char *name;
    // The key without its line end, in UTF-8; the test adds the CRLF.
    std::string line;
    const char *says;
};

// In the second row the 1 is an ordinary digit and only the fullwidth 2 after it is at fault, so
// the message must name that character and its code. A word has no such digit, and its message
// gives the range of keys instead.
const KeyTextRow KeyTextRows[] = {
    {"ArabicIndicDigit", "\u0663",
     "«\u0663» — не число: «\u0663» (U+0663) — цифра іншого письма, а програма читає лише цифри 0–9"},
    {"FullwidthDigits", "1\uFF12", "«1\uFF12» — не число: «\uFF12» (U+FF12) — цифра іншого письма"},
    {"Utf8Word", "три", "«три» — не число; ключ має бути числом від 1 до 5"},
};

void PrintTo(const KeyTextRow &row, std::ostream *out)
{
    *out << row.name;
}

class KeyNotANumber : public ::testing::TestWithParam<KeyTextRow> {};

// The line is put second, after a good key, and must be what stops the load. Its message is
// searched for the text as typed, not for its bytes read as Windows-1251.
TEST_P(KeyNotANumber, ShowsTheLineAsWritten)
{
    const auto &row = GetParam();
    const ScratchFolder scratch;
    Members members;
    members.kod = "3\r\n" + row.line + "\r\n";
    const auto result = checker::checkTest(scratch.writeTest(members));
    const auto *stopper = checker::loadStopper(result);
    // Ends the test on null, as the pointer is followed in the next lines.
    ASSERT_NE(stopper, nullptr);
    // The line is also UTF-8 text, but the finding that stops the load has to be the one about the
    // number.
    EXPECT_EQ(stopper->fault, Fault::KeyNotANumber);
    const auto text = checker::messages::finding(*stopper);
    EXPECT_NE(text.find(row.says), std::string::npos) << text;
}

INSTANTIATE_TEST_SUITE_P(Rows, KeyNotANumber, ::testing::ValuesIn(KeyTextRows),
                         [](const auto &row) { return std::string(row.param.name); });

// The empty braces give the default files unchanged. The other tests spoil this same set, so if
// this one fails, look here first.
TEST(CheckTest, CleanFolderHasNoFindings)
{
    const ScratchFolder scratch;
    const auto result = checker::checkTest(scratch.writeTest({}));
    EXPECT_TRUE(result.findings.empty());
    EXPECT_FALSE(result.loadFailure);
    EXPECT_EQ(checker::exitStatusOf(result), checker::Clean);
    // The title is kept in the file's own encoding: these four bytes are "Тест" in Windows-1251.
    EXPECT_EQ(result.load.title, "\xD2\xE5\xF1\xF2");
    EXPECT_EQ(result.load.questionCount, 2);
}

// After the first Ctrl+Z come only a line break and a second one. No text follows the mark, which
// is what sets this apart from the TextAfterCtrlZ row.
TEST(CheckTest, CtrlZEndingEachFileIsHarmless)
{
    const ScratchFolder scratch;
    Members members;
    // The list holds pointers to optional strings, so the first star follows the pointer and the
    // second reaches the string.
    for (auto *file : {&members.title, &members.kod, &members.vop, &members.otv})
        **file += "\x1A\r\n\x1A";
    const auto result = checker::checkTest(scratch.writeTest(members));
    EXPECT_TRUE(result.findings.empty()) << result.findings.size() << " findings";
    EXPECT_EQ(checker::exitStatusOf(result), checker::Clean);
}

TEST(CheckTest, SampleTestIsClean)
{
    // KVARTOL_SAMPLE_DIR has to be a string literal, as the compiler joins it to the file name
    // that follows.
    const auto result = checker::checkTest(KVARTOL_SAMPLE_DIR "/heohrafiia.tst");
    EXPECT_TRUE(result.findings.empty());
    EXPECT_EQ(checker::exitStatusOf(result), checker::Clean);
    EXPECT_EQ(result.load.questionCount, 12);
}

TEST(CheckTest, LoadStopsAtFirstFileInLoadOrder)
{
    // The question file's fault comes first in the listing of files, but the keys are read first.
    const ScratchFolder scratch;
    Members members;
    members.vop = "Q1\r\n\r\nQ3\r\n";
    members.kod = "1\r\nx\r\n \r\n";
    const auto result = checker::checkTest(scratch.writeTest(members));
    ASSERT_NE(checker::loadStopper(result), nullptr);
    EXPECT_EQ(checker::loadStopper(result)->file, "kod.txt");
    EXPECT_EQ(checker::loadStopper(result)->line, 2);
    EXPECT_EQ(result.loadFailure, "'x' is not a valid integer value.");
    // The checker goes on past the place where the program gives up, so all the faults that would
    // stop a load are listed, although only one of them is the stopper.
    const auto stops = std::count_if(result.findings.begin(), result.findings.end(),
                                     [](const Finding &f) { return checker::stopsLoad(f.fault); });
    EXPECT_EQ(stops, 3); // the key, the blank last key line, the empty question
}

TEST(CheckTest, WholeFileInUtf8IsOneRunOfLines)
{
    const ScratchFolder scratch;
    Members members;
    members.vop = testsupport::crlfLines(testsupport::QuestionUtf8, 2);
    const auto result = checker::checkTest(scratch.writeTest(members));
    // Ends the test unless there is exactly one, since the lines below index the list.
    ASSERT_EQ(result.findings.size(), 1u);
    EXPECT_EQ(result.findings[0].fault, Fault::Utf8Text);
    EXPECT_EQ(result.findings[0].line, 1);
    EXPECT_EQ(result.findings[0].lastLine, 2);
}

// Without the key file the load fails after the title was read and before the questions are
// counted. What was taken from the title file must stay in the result.
TEST(CheckTest, LoadFailureLeavesTitleAndSecondCaptionAsShown)
{
    const ScratchFolder scratch;
    Members members;
    members.kod.reset();
    const auto result = checker::checkTest(scratch.writeTest(members));
    EXPECT_TRUE(result.load.titleHadLines);
    EXPECT_FALSE(result.load.questionsCounted);
    // "8 клас" in Windows-1251, in the file's own bytes like the title.
    EXPECT_EQ(result.load.secondCaption, "8 \xEA\xEB\xE0\xF1");
}

} // namespace
