// SPDX-License-Identifier: GPL-3.0-or-later
#include "checker/draftfiles.h"
#include "checker/draftopen.h"
#include "checker/exitstatus.h"
#include "checker/mnemonics.h"
#include "checker/report.h"

#include "quiz/cp1251.h"
#include "quiz/error.h"
#include "quiz/loader.h"

#include "tests/support/scratch_folder.h"
#include "tests/support/test_files.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <optional>
#include <sstream>

namespace {

using checker::Draft;
using checker::DraftFault;
using checker::Fault;
using checker::Field;
using checker::Place;
using Members = testsupport::TestFiles;
using testsupport::ScratchFolder;
using namespace std::string_literals;

// Read in binary, so that the line ends are compared as they stand on disk. A file that cannot be
// opened gives an empty text rather than an error.
std::string fileBytes(const std::filesystem::path &file)
{
    std::ifstream in(file, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), {}};
}

// The bytes as the four members of a test folder, written by the teachers' own writer.
Members membersOf(const std::vector<checker::FolderFile> &files)
{
    // The order is title, keys, questions, answers, as draftFiles returns them, and it must match
    // the order of the fields in Members. With fewer than four files, at() throws instead of
    // reading past the end.
    return {files.at(0).bytes, files.at(1).bytes, files.at(2).bytes, files.at(3).bytes};
}

// A test made in the editor: "&" in the title and a choice, the code page's signs, a tab.
Draft madeDraft()
{
    // The texts are as the pupil sees them, with "&" not yet doubled. One stands at the start of a
    // choice and two stand together, the cases where a wrong doubling would show.
    return {"Фізика & хімія",
            "8 клас",
            {{"Що таке «сила»… A & B?", {"&Маса", "A && B", "П’ять", "\t№ 5", "€"}, 2},
             {"Друге", {"1", "2", "3", "4", "5"}, 5}}};
}

TEST(DraftFiles, AreTheProgramsOwnFiles)
{
    const auto files = draftFiles(madeDraft(), "test.tst");
    ASSERT_EQ(files.size(), 4u);
    EXPECT_EQ(files[0].name, "test.tst");
    EXPECT_EQ(files[1].name, "kod.txt");
    EXPECT_EQ(files[2].name, "vop.txt");
    EXPECT_EQ(files[3].name, "otv.txt");
    // In the title and the choices each "&" is written twice, because a single one in a caption
    // marks the underlined letter. The question keeps its single "&".
    EXPECT_EQ(files[0].bytes, quiz::utf8ToCp1251("Фізика && хімія\r\n8 клас\r\n"));
    EXPECT_EQ(files[1].bytes, "2\r\n5\r\n");
    EXPECT_EQ(files[2].bytes, quiz::utf8ToCp1251("Що таке «сила»… A & B?\r\nДруге\r\n"));
    // Five lines for each question follow one another with nothing between the questions, so a
    // line's number alone tells its question and choice. "A && B" has two signs and is written
    // with four.
    EXPECT_EQ(files[3].bytes,
              quiz::utf8ToCp1251("&&Маса\r\nA &&&& B\r\nП’ять\r\n\t№ 5\r\n€\r\n1\r\n2\r\n3\r\n4\r\n5\r\n"));
}

// Saved, the draft loads in the program and checks clean; opened again it is the same draft,
// and the pupil sees each text as the teacher typed it.
TEST(DraftFiles, LoadCheckCleanAndOpenAsTheyWereMade)
{
    const ScratchFolder scratch;
    const auto made = madeDraft();
    // The writer's bytes are put on disk as they are, so what follows tests the files and not the
    // draft in memory.
    const auto titleFile = scratch.writeTest(membersOf(draftFiles(made, "test.tst")));

    quiz::TestBank bank;
    quiz::RunCounters run;
    quiz::LoadReport load;
    // Loads with the program's own loader, not the checker's, to show that both read the files
    // alike.
    quiz::loadTest(titleFile.parent_path().string(), titleFile.string(), bank, run, load);
    EXPECT_EQ(bank.QuestionCount, 2);
    // The loaded title still has its "&" doubled and is in the code page, so it is turned into
    // UTF-8 and then into what the pupil sees.
    EXPECT_EQ(checker::shownCaption(quiz::cp1251ToUtf8(load.title)), made.title);
    // Compared without shownCaption, since "&" has no special meaning in a question's text. The
    // bank counts from 1, so Questions[1] is questions[0].
    EXPECT_EQ(quiz::cp1251ToUtf8(bank.Questions[1]), made.questions[0].text);
    // The answers are counted from 1 in both their indexes, hence c + 1.
    for (std::size_t c = 0; c < 5; ++c)
        EXPECT_EQ(checker::shownCaption(quiz::cp1251ToUtf8(bank.Answers[1][c + 1])), made.questions[0].choices[c]);
    EXPECT_EQ(bank.Keys[1], 2);

    // The same folder opened for editing: the check and the draft must both be without findings,
    // and the draft equal to the one made, field by field.
    const auto opened = checker::openDraft(titleFile);
    EXPECT_EQ(checker::exitStatusOf(opened.check), checker::Clean);
    EXPECT_TRUE(opened.check.findings.empty());
    EXPECT_TRUE(opened.findings.empty());
    EXPECT_EQ(opened.draft, made);
}

TEST(DraftFiles, AreRefusedWhileAFindingStopsTheSave)
{
    auto draft = madeDraft();
    // choices[3] is choice 4, and "≤" is the third character of "a ≤ b"; the message below must
    // name both.
    draft.questions[1].choices[3] = "a ≤ b";
    try {
        draftFiles(draft, "test.tst");
        // Reached only if nothing was thrown. The failure then ends the test.
        FAIL() << "saved";
    } catch (const quiz::Error &e) {
        // Searching backwards from position 0 can only match at the very start, so this asks
        // whether the message begins so and leaves its ending free.
        EXPECT_EQ(std::string(e.what()).rfind("Тест не можна зберегти: питання 2, варіант 4, символ 3: символ «≤»", 0),
                  0u)
            << e.what();
    }
}

// A test in the program's own form comes back byte for byte.
TEST(DraftRoundTrip, GivesBackTheBytesOfATestInTheProgramsForm)
{
    const ScratchFolder scratch;
    const std::filesystem::path sample = KVARTOL_SAMPLE_DIR;
    // Three sources: the sample test, the default test of the test support, and one this writer
    // made itself, which must be stable when opened and written again.
    const std::pair<std::filesystem::path, std::string> tests[] = {
        {sample / "heohrafiia.tst", "heohrafiia.tst"},
        {scratch.writeTest(Members{}), "test.tst"},
        {scratch.writeTest(membersOf(draftFiles(madeDraft(), "made.tst")), "made", "made.tst"), "made.tst"},
    };
    for (const auto &[titleFile, name] : tests) {
        // The name given must be that of the title file on disk, because the names returned are
        // then used to find the files to compare with.
        const auto files = draftFiles(checker::openDraft(titleFile).draft, name);
        for (const auto &file : files)
            EXPECT_EQ(file.bytes, fileBytes(titleFile.parent_path() / file.name)) << titleFile << " " << file.name;
    }
}

// What the program reads the same but the draft writes in the program's own form.
struct DiffersRow {
    // One file of the default test is changed; that file must come back as given here, and the
    // other three untouched.
    const char *name;
    std::function<void(Members &)> change;
    std::size_t file; // 0 title, 1 keys, 2 questions, 3 answers
    std::string written;
};

// An end of line is added where the last is missing, and a lone CR is read as an end of line too.
// Empty lines after the last question are dropped. Of two title pairs the last one counts, and a
// missing second line is written as an empty one. The underline mark in "&A1" is lost, since the
// draft holds only what the pupil sees.
const DiffersRow DiffersRows[] = {
    {"NoLineEndAtTheEnd", [](Members &m) { m.kod = "3\r\n1"; }, 1, "3\r\n1\r\n"},
    {"SpacesBeforeAKey", [](Members &m) { m.kod = " 3\r\n1\r\n"; }, 1, "3\r\n1\r\n"},
    {"EmptyLinesAfterTheQuestions", [](Members &m) { m.vop = "Q1\r\nQ2\r\n\r\n\r\n"; }, 2, "Q1\r\nQ2\r\n"},
    {"TitleFileOfTwoPairs", [](Members &m) { m.title = "Old\r\nold\r\nNew\r\nnew\r\n"; }, 0, "New\r\nnew\r\n"},
    {"TitleFileOfOneLine", [](Members &m) { m.title = "T\r\n"; }, 0, "T\r\n\r\n"},
    {"ChoiceWithAMnemonic", [](Members &m) { m.otv = "&A1\r\n" + testsupport::crlfLines("A", 9); }, 3,
     "A1\r\n" + testsupport::crlfLines("A", 9)},
    {"CrAlone", [](Members &m) { m.kod = "3\r1\r"; }, 1, "3\r\n1\r\n"},
};

void PrintTo(const DiffersRow &row, std::ostream *out)
{
    *out << row.name;
}

class DraftRoundTripDiffers : public ::testing::TestWithParam<DiffersRow> {};

TEST_P(DraftRoundTripDiffers, InThatFileOnly)
{
    const auto &row = GetParam();
    // The default members are a test of two questions already in the program's form, so only the
    // row's change can make a difference.
    Members members;
    row.change(members);
    const ScratchFolder scratch;
    const auto titleFile = scratch.writeTest(members);
    const auto files = draftFiles(checker::openDraft(titleFile).draft, "test.tst");
    for (std::size_t n = 0; n < files.size(); ++n) {
        // The other files are compared with their own bytes on disk. The conditional makes a
        // temporary string, which the const reference keeps alive to the end of the loop's body.
        const auto &expected = n == row.file ? row.written : fileBytes(titleFile.parent_path() / files[n].name);
        EXPECT_EQ(files[n].bytes, expected) << files[n].name;
    }
}

INSTANTIATE_TEST_SUITE_P(Rows, DraftRoundTripDiffers, ::testing::ValuesIn(DiffersRows),
                         [](const auto &row) { return std::string(row.param.name); });

// The file's "&" rule, read back: what the pupil sees is the draft's text.
TEST(DraftOpen, ShowsCaptionsAsThePupilSeesThemAndNotesAnUnderline)
{
    Members members;
    // The doubled "&" is shown as one; the single one stands before "Т" and underlines it. The
    // letters are given as bytes of the code page, because the file on disk is in it.
    members.title = "R&&D &\xD2\xE5\xF1\xF2\r\n2\r\n"s; // "Тест"
    // The second choice ends in a single "&" with no letter after it to underline.
    members.otv = "&&A\r\nA && B&\r\n" + testsupport::crlfLines("A", 8);
    members.vop = "Q & A\r\nQ2\r\n";
    const ScratchFolder scratch;
    const auto opened = checker::openDraft(scratch.writeTest(members));
    EXPECT_EQ(opened.draft.title, quiz::cp1251ToUtf8("R&D \xD2\xE5\xF1\xF2"));
    EXPECT_EQ(opened.draft.questions[0].choices[0], "&A");
    EXPECT_EQ(opened.draft.questions[0].choices[1], "A & B");
    EXPECT_EQ(opened.draft.questions[0].text, "Q & A");
    // The place, the position and the character of each note, gathered so that one comparison also
    // checks their number and order.
    std::vector<std::tuple<Field, std::int32_t, std::size_t, std::string>> marks;
    for (const auto &f : opened.findings) {
        EXPECT_EQ(f.fault, DraftFault::MnemonicInFile);
        marks.emplace_back(f.place.field, f.place.choice, f.position, f.character);
    }
    // Positions are counted in the shown text. "R&D Тест" has its underlined "Т" at 5. "A & B" has
    // five characters, so the mark at its end stands at 6, with no character to name. The "&" in
    // the question and the doubled ones give no note.
    const decltype(marks) expected = {{Field::Choice, 2, 6, ""}, {Field::Title, 0, 5, "Т"}};
    EXPECT_EQ(marks, expected);
}

// One fault in the files of the default test, with the finding expected and the place in the draft
// where it must be put.
struct FaultyRow {
    const char *name;
    std::function<void(Members &)> change;
    Fault fault;
    Place place;
    // The last question the finding covers, equal to the place's own question when it covers one.
    // A whole file in UTF-8 covers questions 1 to 2. It is 0 when the finding belongs to no
    // question.
    std::int32_t lastQuestion;
    std::function<void(const Draft &)> draft = nullptr; // what the draft holds of it
};

const FaultyRow FaultyRows[] = {
    {"ShortAnswerFile",
     [](Members &m) { m.otv = testsupport::crlfLines("A", 9); },
     Fault::AnswersMissing,
     {Field::Choice, 2, 5},
     2,
     [](const Draft &d) { EXPECT_EQ(d.questions[1].choices[4], ""); }},
    {"ShortKeyFile",
     [](Members &m) { m.kod = "3\r\n"; },
     Fault::KeyMissing,
     {Field::Key, 2, 0},
     2,
     [](const Draft &d) { EXPECT_EQ(d.questions[1].key, 0); }},
    {"ExtraAnswerLines",
     [](Members &m) { m.otv = testsupport::crlfLines("A", 12); },
     Fault::AnswersExtra,
     {Field::Test, 0, 0},
     0,
     [](const Draft &d) { EXPECT_EQ(d.questions[1].choices[4], "A10"); }},
    {"ExtraKeys", [](Members &m) { m.kod = "3\r\n1\r\n2\r\n"; }, Fault::KeyExtra, {Field::Test, 0, 0}, 0},
    {"KeyNotANumber",
     [](Members &m) { m.kod = "3\r\nx\r\n"; },
     Fault::KeyNotANumber,
     {Field::Key, 2, 0},
     2,
     [](const Draft &d) { EXPECT_EQ(d.questions[1].key, 0); }},
    {"BlankAfterKey",
     [](Members &m) { m.kod = "3 \r\n1\r\n"; },
     Fault::KeyBlanks,
     {Field::Key, 1, 0},
     1,
     [](const Draft &d) { EXPECT_EQ(d.questions[0].key, 3); }},
    {"KeyAboveFive",
     [](Members &m) { m.kod = "3\r\n7\r\n"; },
     Fault::KeyOutOfRange,
     {Field::Key, 2, 0},
     2,
     [](const Draft &d) { EXPECT_EQ(d.questions[1].key, 7); }},
    {"BlankQuestion", [](Members &m) { m.vop = "Q1\r\n \t\r\n"; }, Fault::BlankQuestion, {Field::Text, 2, 0}, 2},
    {"EmptyQuestionAmongThem",
     [](Members &m) {
         // An empty line between questions counts as a question, unlike those at the end of the
         // file, so there are three. The keys and answers are made to fit three, or their own
         // faults would be added.
         m.vop = "Q1\r\n\r\nQ3\r\n";
         m.kod = "1\r\n1\r\n1\r\n";
         m.otv = testsupport::crlfLines("A", 15);
     },
     Fault::EmptyQuestion,
     {Field::Text, 2, 0},
     2,
     [](const Draft &d) { EXPECT_EQ(d.questions.size(), 3u); }},
    {"BlankChoice",
     [](Members &m) { m.otv = testsupport::crlfLines("A", 7) + " \r\nA9\r\nA10\r\n"; },
     Fault::BlankChoice,
     {Field::Choice, 2, 3},
     2},
    {"QuestionsInUtf8",
     [](Members &m) { m.vop = "Питання 1\r\nПитання 2\r\n"s; },
     Fault::Utf8Text,
     {Field::Text, 1, 0},
     2,
     [](const Draft &d) { EXPECT_EQ(d.questions[1].text, "Питання 2"); }},
    {"QuestionsInUtf8WithMark",
     [](Members &m) { m.vop = "\xEF\xBB\xBFПитання 1\r\nПитання 2\r\n"s; },
     Fault::Utf8Text,
     {Field::Text, 1, 0},
     2,
     [](const Draft &d) { EXPECT_EQ(d.questions[0].text, "Питання 1"); }},
    {"TitleInUtf8",
     [](Members &m) { m.title = "Тест\r\n8 клас\r\n"s; },
     Fault::Utf8Text,
     {Field::Title, 0, 0},
     0,
     [](const Draft &d) { EXPECT_EQ(d.title, "Тест"); }},
    {"QuestionsInUtf16",
     [](Members &m) { m.vop = testsupport::utf16Bytes(u"Питання 1\r\nПитання 2\r\n"); },
     Fault::Utf16Text,
     {Field::Test, 0, 0},
     0,
     [](const Draft &d) { EXPECT_EQ(d.questions[1].text, "Питання 2"); }},
    {"DamagedUtf8",
     [](Members &m) { m.vop = "Питання 1\r\nПитання\xC3 2\r\n"s; },
     Fault::Utf8Damaged,
     {Field::Text, 2, 0},
     2,
     [](const Draft &d) { EXPECT_EQ(d.questions[1].text, "Питання\uFFFD 2"); }},
    {"AnswerFileMissing",
     [](Members &m) { m.otv.reset(); },
     Fault::CannotRead,
     {Field::Test, 0, 0},
     0,
     [](const Draft &d) { EXPECT_EQ(d.questions[0].choices[0], ""); }},
    {"QuestionsEndInLfAlone",
     [](Members &m) { m.vop = "Q1\nQ2\n"; },
     Fault::LoneLineFeed,
     {Field::Text, 1, 0},
     1,
     [](const Draft &d) { EXPECT_EQ(d.questions[0].text, "Q1\nQ2\n"); }},
};

void PrintTo(const FaultyRow &row, std::ostream *out)
{
    *out << row.name;
}

class DraftOpenFaulty : public ::testing::TestWithParam<FaultyRow> {};

TEST_P(DraftOpenFaulty, PutsTheFindingOnItsQuestion)
{
    const auto &row = GetParam();
    Members members;
    row.change(members);
    const ScratchFolder scratch;
    const auto opened = checker::openDraft(scratch.writeTest(members));
    // Every finding of the check is there, each once.
    std::size_t inFile = 0;
    // The draft has findings of its own as well, so only those carried over from the check of the
    // files are counted.
    for (const auto &f : opened.findings)
        inFile += f.fault == DraftFault::InFile ? 1 : 0;
    // Equal counts show that none was lost on the way and none put on two questions.
    EXPECT_EQ(inFile, opened.check.findings.size());
    // A row's change may cause several findings, so the one expected is searched for and not taken
    // to be the first.
    const auto found = std::find_if(opened.findings.begin(), opened.findings.end(), [&](const auto &f) {
        // The fault is tested first, because only a finding from the files is known to carry one
        // in file.
        return f.fault == DraftFault::InFile && f.file->fault == row.fault;
    });
    // Ends the test if nothing was found, since the lines below read through the iterator.
    ASSERT_NE(found, opened.findings.end());
    EXPECT_EQ(found->place, row.place);
    EXPECT_EQ(found->lastQuestion, row.lastQuestion);
    // A row without a check of the draft leaves the function empty, and calling an empty one would
    // throw.
    if (row.draft)
        row.draft(opened.draft);
}

INSTANTIATE_TEST_SUITE_P(Rows, DraftOpenFaulty, ::testing::ValuesIn(FaultyRows),
                         [](const auto &row) { return std::string(row.param.name); });

// Three questions, and a line left out among the choices of the first: all after it are shifted.
Members shiftedTest()
{
    Members members;
    members.title = "T\r\n3\r\n"s;
    members.vop = "Q1\r\nQ2\r\nQ3\r\n"s;
    members.kod = "1\r\n2\r\n3\r\n"s;
    // "a3" is the line left out, so there are 14 lines where three questions need 15. Each line
    // after "a2" is read one choice too early.
    members.otv = "a1\r\na2\r\na4\r\na5\r\nb1\r\nb2\r\nb3\r\nb4\r\nb5\r\nc1\r\nc2\r\nc3\r\nc4\r\nc5\r\n"s;
    return members;
}

std::string reportOf(const std::filesystem::path &titleFile)
{
    // The whole report as one text, so that the tests can look for wording and for what follows
    // it.
    std::ostringstream out;
    checker::printCheck(out, checker::checkTest(titleFile));
    return out.str();
}

TEST(ShiftedChoices, AreListedQuestionByQuestionInTheReport)
{
    const ScratchFolder scratch;
    const auto report = reportOf(scratch.writeTest(shiftedTest()));
    const auto at = report.find("otv.txt, рядок 15: бракує рядків відповідей: на 3 питання потрібно 15 рядків, а є 14. "
                                "Якщо рядок пропущено посередині файлу, то в кожному питанні після пропуску варіанти "
                                "зсунуті");
    ASSERT_NE(at, std::string::npos) << report;
    EXPECT_NE(report.find("\n    питання 1 «Q1»: 1 «a1», 2 «a2», 3 «a4», 4 «a5», 5 «b1»\n"
                          "    питання 2 «Q2»: 1 «b2», 2 «b3», 3 «b4», 4 «b5», 5 «c1»\n"
                          "    питання 3 «Q3»: 1 «c2», 2 «c3», 3 «c4», 4 «c5», 5 «»\n",
                          at),
              std::string::npos)
        << report;
    // The report must not say that the lines are missing at the end of the file, which would be
    // wrong for this test.
    EXPECT_EQ(report.find("в кінці файлу"), std::string::npos);
}

TEST(ShiftedKeys, AreListedWithTheChoiceEachNames)
{
    auto members = shiftedTest();
    // The answers are made whole again, so that the keys alone are short.
    members.otv = "a1\r\na2\r\na3\r\na4\r\na5\r\nb1\r\nb2\r\nb3\r\nb4\r\nb5\r\nc1\r\nc2\r\nc3\r\nc4\r\nc5\r\n"s;
    // The first of the three keys is left out, so the key meant for question 2 is read for
    // question 1, and that of question 3 for question 2.
    members.kod = "2\r\n3\r\n"s;
    const ScratchFolder scratch;
    const auto report = reportOf(scratch.writeTest(members));
    const auto at = report.find("kod.txt, рядок 3: немає ключа до питання 3: на нього жодна відповідь не буде "
                                "правильною. Якщо ключ пропущено посередині файлу");
    ASSERT_NE(at, std::string::npos) << report;
    // Each key is shown with the text of the choice it picks, which lets the teacher see a wrong
    // pair: key 2 on question 1 picks "a2", where "a1" was meant. The last question has no key
    // left.
    EXPECT_NE(report.find("\n    питання 1 «Q1»: ключ 2 — «a2»\n"
                          "    питання 2 «Q2»: ключ 3 — «b3»\n"
                          "    питання 3 «Q3»: ключа немає\n",
                          at),
              std::string::npos)
        << report;
}

// With no line at all there is nothing to shift, and the report says what it always did.
TEST(ShiftedChoices, AreNotSuspectedInAnEmptyFile)
{
    auto members = shiftedTest();
    members.otv = ""s;
    const ScratchFolder scratch;
    const auto titleFile = scratch.writeTest(members);
    const auto report = reportOf(titleFile);
    // The summary must follow on the very next line, so this one search also proves that no list
    // of questions was printed.
    EXPECT_NE(
        report.find("бракує рядків відповідей: на 3 питання потрібно 15 рядків; кнопки без варіанта будуть порожні\n"
                    "Підсумок"),
        std::string::npos)
        << report;
    // The draft must agree with the report: choices are missing, but none is marked as perhaps
    // shifted.
    const auto opened = checker::openDraft(titleFile);
    EXPECT_TRUE(std::none_of(opened.findings.begin(), opened.findings.end(),
                             [](const auto &f) { return f.fault == DraftFault::ChoicesMayBeShifted; }));
}

TEST(ShiftedChoices, MarkEveryQuestionOfTheDraft)
{
    auto members = shiftedTest();
    // Now the keys are short as well as the choices, so both suspicions must be raised at once
    // without one hiding the other.
    members.kod = "1\r\n2\r\n"s;
    const ScratchFolder scratch;
    const auto opened = checker::openDraft(scratch.writeTest(members));
    std::vector<std::pair<DraftFault, Place>> marks;
    for (const auto &f : opened.findings) {
        // The missing key and the missing choice give findings of their own, which are passed over
        // here.
        if (f.fault == DraftFault::ChoicesMayBeShifted || f.fault == DraftFault::KeyMayBeShifted)
            marks.emplace_back(f.fault, f.place);
    }
    // Only questions 1 and 2 have a key that could be another's; question 3 has none. All three
    // have choices that may be shifted. Choice 0 in the place means the choices of the question
    // together.
    const decltype(marks) expected = {
        {DraftFault::KeyMayBeShifted, {Field::Key, 1, 0}},
        {DraftFault::KeyMayBeShifted, {Field::Key, 2, 0}},
        {DraftFault::ChoicesMayBeShifted, {Field::Choice, 1, 0}},
        {DraftFault::ChoicesMayBeShifted, {Field::Choice, 2, 0}},
        {DraftFault::ChoicesMayBeShifted, {Field::Choice, 3, 0}},
    };
    EXPECT_EQ(marks, expected);
    // The suspicion moves nothing: "a4" stays third, where the file puts it, and the teacher
    // decides where the gap is.
    EXPECT_EQ(opened.draft.questions[0].choices[2], "a4");
}

} // namespace
