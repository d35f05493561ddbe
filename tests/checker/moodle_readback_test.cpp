// SPDX-License-Identifier: GPL-3.0-or-later
// Each export read back as Moodle's import reads it: every question comes back as the pupil
// sees it, or the export says what it left out or renamed.
#include "checker/blanks.h"
#include "checker/exitstatus.h"
#include "checker/mnemonics.h"
#include "tests/checker/moodle_import.h"
#include "checker/testexport.h"

#include "quiz/cp1251.h"

#include "tests/support/read_back.h"
#include "tests/support/scratch_folder.h"
#include "tests/support/test_files.h"

#include <gtest/gtest.h>

#include <array>
#include <tuple>

namespace {

using checker::ExportFormat;

// What one format is expected to do with a row. The test derives the exit status, the number of
// questions read back and the category from it. A row holds one value per format, so it cannot
// expect a question left out and a category renamed in the same export.
enum class Back {
    Exact,   // the question and the category come back as they are
    LeftOut, // the question is left out, and told
    Renamed, // the category is not the title, and told
};

// Title, question and choices are written here as the pupil sees them; folderOf turns them into
// what the files hold. The outcomes default to Exact and are filled by position: a row where GIFT
// differs must spell out Aiken first. One category serves GIFT and XML alike.
struct Row {
    const char *name;
    std::string title;
    std::string question;
    std::array<std::string, 5> choices;
    // Counts from 0, while kod.txt counts from 1.
    int right;
    Back aiken = Back::Exact;
    Back gift = Back::Exact;
    Back xml = Back::Exact;
    std::string category = {}; // the category's name when renamed
};

const std::array<std::string, 5> Rivers{"Дніпро", "Дністер", "Десна", "Прип'ять", "Південний Буг"};

// Rows come in contrasting pairs. "5" is one byte and Aiken leaves it out, while "Я" is one letter
// but two bytes in UTF-8 and comes back. "Фізика <8 клас>" is renamed, while "x < y", with a blank
// after the sign, keeps its name.
const Row Rows[] = {
    {"QuestionStartsAsChoiceWithoutBlank", "Історія", "A.D. 1654 — рік Переяславської ради?", Rivers, 1, Back::LeftOut},
    {"QuestionStartsAsChoiceWithParenthesis", "Історія", "B)так чи ні?", Rivers, 1, Back::LeftOut},
    {"QuestionStartsAsAnswerLine", "Історія", "ANSWER: чому 42?", Rivers, 1, Back::LeftOut},
    {"QuestionStartsAsAnswerInOtherCase", "Історія", "Answer: так чи ні?", Rivers, 1},
    {"OneByteQuestion", "Числа", "5", Rivers, 2, Back::LeftOut},
    {"OneLetterQuestion", "Літери", "Я", Rivers, 2},
    {"ChoicesThatStartAsMarks", "Aiken", "Де столиця?", {"A. Львів", "ANSWER: B", "B)так", "E.", "Київ"}, 4},
    {"ChoicesThatStartAsWeights",
     "GIFT",
     "Що в склянці?",
     {"%20% води", "%-5.5% солі", "%123% цукру", "%% нічого", "%50% спирту"},
     4},
    {"ChoicesThatStartAsFormats",
     "GIFT",
     "Який формат?",
     {"[html]<b>x</b>", "[plain] так", "[markdown]*ні*", "[інше] текст", "[moodle]y"},
     4},
    {"GiftMarks", "GIFT", "a~b=c#d{e}f:g\\h :: // \\n ####?", {"#коментар?", "}{", "=", "~", "0"}, 2},
    {"BackslashesInTitle", "C:\\new\\тест \\\\ кінець\\", "Де файл?", {"C:\\new", "\\", "\\\\", "\\n", "\\:"}, 1},
    {"SlashesInTitle", "/8 клас / фізика // ще/", "Скільки?", Rivers, 3},
    {"TagLikeTitle", "Фізика <8 клас>", "Скільки?", Rivers, 3, Back::Exact, Back::Renamed, Back::Renamed,
     "Фізика ‹8 клас›"},
    {"LessThanBeforeBlankInTitle", "x < y", "Скільки?", Rivers, 3},
    {"TagAtTheEndOfTitle", "Фізика <", "Скільки?", Rivers, 3, Back::Exact, Back::Renamed, Back::Renamed, "Фізика ‹"},
    {"BlankTitle", "    ", "Скільки?", Rivers, 3, Back::Exact, Back::Renamed, Back::Renamed, "Без назви"},
    {"TitleTop", "top", "Скільки?", Rivers, 3, Back::Exact, Back::Renamed, Back::Renamed, "«top»"},
    {"LongTitle",
     [] {
         // A blank at each tenth place, so the title is 300 characters of words.
         std::string s;
         for (int i = 0; i < 300; ++i)
             s += i % 10 == 9 ? " " : "ї";
         return s;
     }(),
     "Скільки?", Rivers, 3, Back::Exact, Back::Renamed, Back::Renamed,
     [] {
         // The same pattern cut at 255 characters, not bytes: 230 letters of two bytes and 25
         // blanks make 485 bytes in UTF-8. The last index, 254, gives a letter, so the cut leaves
         // no blank at the end.
         std::string s;
         for (int i = 0; i < 255; ++i)
             s += i % 10 == 9 ? " " : "ї";
         return s;
     }()},
    {"GiftPlaceholderInTitle", "a&&092;b", "Скільки?", Rivers, 3, Back::Exact, Back::Renamed, Back::Exact, "a& &092;b"},
    {"GiftPlaceholderInQuestion", "GIFT", "Що означає &&058;?", Rivers, 0, Back::Exact, Back::LeftOut},
    {"GiftPlaceholderInChoice", "GIFT", "Що далі?", {"&&010", "&&0", "&&", "&", "010"}, 1, Back::Exact, Back::LeftOut},
    {"MarkupAndEntities",
     "Знаки & <ще",
     "x < y & y > z? <b>жирний</b> &amp;",
     {"<i>", "&", "\"1\"", "'", "&lt;"},
     3,
     Back::Exact,
     Back::Renamed,
     Back::Renamed,
     "Знаки & ‹ще"},
    {"BlanksAround", "  Фізика  ", "  Питання з пробілами  ", {" a ", "b\t", "c", "d", "e"}, 0},
};

struct Format {
    const char *name;
    ExportFormat format;
    // A pointer to the Row member that holds this format's outcome, so one test body serves all
    // the formats.
    Back Row::*back;
    moodle::Import (*read)(std::string_view);
};

const Format Formats[] = {
    {"Aiken", ExportFormat::Aiken, &Row::aiken, moodle::readAiken},
    {"Gift", ExportFormat::Gift, &Row::gift, moodle::readGift},
    {"MoodleXml", ExportFormat::MoodleXml, &Row::xml, moodle::readXml},
};

// "Київ" stands at index 1. That must agree with the "2" folderOf writes to kod.txt and with the
// last expectQuestion of the test.
const std::array<std::string, 5> Cities{"Львів", "Київ", "Одеса", "Харків", "Дніпро"};

std::string cp1251Line(const std::string &utf8)
{
    return quiz::utf8ToCp1251(utf8) + "\r\n";
}

// The row's question first, then one every format holds.
testsupport::TestFiles folderOf(const Row &row)
{
    testsupport::TestFiles files;
    // Title and choices are captions, where "&" is a mark, so captionShowing writes them to show
    // as the row has them. The question below goes in unchanged, because its box shows text as it
    // is. The second title line must not reach the category.
    files.title = cp1251Line(checker::captionShowing(row.title)) + cp1251Line("8 клас");
    files.vop = cp1251Line(row.question) + cp1251Line("Столиця України?");
    // Starts the choices afresh, so the lines appended below are the whole file.
    files.otv = std::string();
    // Five lines per question, in the order of the questions in vop.txt; swapping the two lists
    // would give each question the other's choices.
    for (const auto *choices : {&row.choices, &Cities}) {
        for (const auto &choice : *choices)
            *files.otv += cp1251Line(checker::captionShowing(choice));
    }
    files.kod = std::to_string(row.right + 1) + "\r\n2\r\n";
    return files;
}

std::string trimmed(const std::string &text)
{
    // The readers are expected to give texts without the blanks around them: "  Фізика  " comes
    // back as "Фізика".
    return std::string(checker::withoutBlanks(text));
}

// Compares whole lists, so a missing, extra or reordered answer fails as well as a changed one.
// With right at 1 the fractions must be 0, 1, 0, 0, 0.
void expectQuestion(const moodle::Question &got, const std::string &text, const std::array<std::string, 5> &choices,
                    int right)
{
    EXPECT_EQ(got.text, trimmed(text));
    std::vector<std::string> answers;
    std::vector<double> fractions;
    for (std::size_t j = 0; j < choices.size(); ++j) {
        answers.push_back(trimmed(choices[j]));
        fractions.push_back(static_cast<int>(j) == right ? 1 : 0);
    }
    EXPECT_EQ(got.answers, answers);
    EXPECT_EQ(got.fractions, fractions);
}

// GoogleTest finds this by argument-dependent lookup, so it has to stay in Row's namespace;
// without it a failure would print the row's bytes.
void PrintTo(const Row &row, std::ostream *out)
{
    *out << row.name;
}

void PrintTo(const Format &format, std::ostream *out)
{
    *out << format.name;
}

class MoodleReadsBack : public ::testing::TestWithParam<std::tuple<Row, Format>> {};

TEST_P(MoodleReadsBack, TheQuestionsOrSaysWhatItCouldNotHold)
{
    const auto &[row, format] = GetParam();
    // For the Gift format this reads row.gift.
    const auto back = row.*format.back;
    const testsupport::ScratchFolder scratch;
    const auto titleFile = scratch.writeTest(folderOf(row));
    const auto outFile = scratch.path() / "export";
    const auto outcome = checker::exportTest(titleFile, format.format, outFile);
    ASSERT_EQ(outcome.refusal, checker::ExportOutcome::Refusal::None);
    // Leaving out or renaming is a warning, not a failure: the file is still written.
    EXPECT_EQ(checker::exitStatusOf(outcome), back == Back::Exact ? checker::Clean : checker::WarningsOnly);
    EXPECT_EQ(outcome.leftOut.size(), back == Back::LeftOut ? 1U : 0U);
    if (!outcome.leftOut.empty()) {
        EXPECT_EQ(outcome.leftOut[0].question, 1);
    }
    ASSERT_EQ(outcome.category.has_value(), back == Back::Renamed);

    const auto import = format.read(testsupport::fileBytes(outFile));
    for (const auto &error : import.errors)
        ADD_FAILURE() << "Moodle refuses the file: " << error;
    // Stops here on a wrong count, since the lines below index the list. The closing question must
    // be there even when the row's own was left out.
    ASSERT_EQ(import.questions.size(), back == Back::LeftOut ? 1U : 2U);
    if (back != Back::LeftOut)
        expectQuestion(import.questions[0], row.question, row.choices, row.right);
    expectQuestion(import.questions.back(), "Столиця України?", Cities, 1);

    if (format.format == ExportFormat::Aiken) {
        EXPECT_TRUE(import.category.empty()) << "Aiken holds no category";
    } else {
        // The name is one element of the path: "/8 клас / фізика // ще/" must come back whole, not
        // split into levels at its slashes.
        const auto name = back == Back::Renamed ? row.category : trimmed(row.title);
        EXPECT_EQ(import.category, std::vector<std::string>{name});
        if (outcome.category) {
            EXPECT_EQ(outcome.category->name, name);
            // The title is told as the pupil sees it, blanks included, so it is compared
            // untrimmed: the BlankTitle row expects its four blanks here.
            EXPECT_EQ(outcome.category->title, row.title);
        }
    }
    // Only Moodle XML holds the order and the numbering; the others take the site's defaults.
    for (const auto &question : import.questions) {
        if (format.format == ExportFormat::MoodleXml) {
            // An unset value fails here too, since an empty optional does not equal false.
            EXPECT_EQ(question.shuffled, false);
            EXPECT_EQ(question.numbering, "123");
        } else {
            EXPECT_FALSE(question.shuffled.has_value());
            EXPECT_FALSE(question.numbering.has_value());
        }
    }
}

INSTANTIATE_TEST_SUITE_P(Rows, MoodleReadsBack,
                         ::testing::Combine(::testing::ValuesIn(Rows), ::testing::ValuesIn(Formats)),
                         [](const auto &row) {
                             // GoogleTest takes unique names of ASCII letters, digits and
                             // underscores, which gives names such as OneByteQuestion_Aiken.
                             return std::string(std::get<0>(row.param).name) + "_" + std::get<1>(row.param).name;
                         });

} // namespace
