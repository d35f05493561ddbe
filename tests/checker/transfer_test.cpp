// SPDX-License-Identifier: GPL-3.0-or-later
// The import from Aiken and the exports, through the files they write.
#include "checker/aikenimport.h"
#include "checker/cli.h"
#include "checker/exitstatus.h"
#include "checker/testexport.h"
#include "checker/utf8path.h"
#include "tests/checker/xml_outline.h"

#include "quiz/cp1251.h"
#include "quiz/error.h"
#include "quiz/loader.h"

#include "tests/support/read_back.h"
#include "tests/support/scratch_folder.h"
#include "tests/support/test_files.h"

#include <gtest/gtest.h>

#include <sstream>

namespace {

namespace fs = std::filesystem;
using testsupport::entriesOf;
using testsupport::fileBytes;
using Members = testsupport::TestFiles;
using testsupport::ScratchFolder;

const std::string Aiken = "Що означає «&»?\r\n"
                          "A. Знак && кома\r\n"
                          "B) і\r\n"
                          "C. {=} ~ # : \\\r\n"
                          "D. <b>жирний</b>\r\n"
                          "E. «лапки» — і ґ, є, ї\r\n"
                          "ANSWER: B\r\n"
                          "\r\n"
                          "Яке місто — столиця України?\r\n"
                          "A. Львів\r\nB. Харків\r\nC. Одеса\r\nD. Дніпро\r\nE. Київ\r\nANSWER: E\r\n";

// Calls the command line's entry point inside the test process, with string streams in place of
// the console. A test passes out or err only for the stream it wants to look at; the other is
// dropped.
int run(const std::vector<std::string> &args, std::string *out = nullptr, std::string *err = nullptr)
{
    std::ostringstream o;
    std::ostringstream e;
    const int status = checker::runChecker(args, o, e);
    if (out != nullptr)
        *out = o.str();
    if (err != nullptr)
        *err = e.str();
    return status;
}

// Reads the folder with the program's own loader rather than the checker, so an import is proved
// against what will really open it. An exception of the loader goes through to the caller; the
// counters and the report are dropped.
quiz::TestBank loaded(const fs::path &titleFile)
{
    quiz::TestBank bank;
    quiz::RunCounters counters;
    quiz::LoadReport report;
    quiz::loadTest(checker::utf8Of(titleFile.parent_path()), checker::utf8Of(titleFile), bank, counters, report);
    return bank;
}

TEST(ImportAiken, MakesAFolderTheProgramLoadsAndTheCheckerPasses)
{
    // The same text once as UTF-8 and once as Windows-1251. All the expectations below are shared,
    // so both encodings must give the same folder byte for byte where bytes are compared.
    for (const bool cp1251 : {false, true}) {
        const ScratchFolder scratch;
        const auto file = scratch.write("fizyka.txt", cp1251 ? quiz::utf8ToCp1251(Aiken) : Aiken);
        std::string out;
        ASSERT_EQ(run({"--import-aiken", checker::utf8Of(file), checker::utf8Of(scratch.path() / "new")}, &out),
                  checker::Clean)
            << out;
        EXPECT_NE(out.find("Підсумок: тест готовий (код виходу 0)"), std::string::npos) << out;
        // The title file takes its name from the imported file: fizyka.txt gives fizyka.tst.
        const auto titleFile = scratch.path() / "new" / "fizyka.tst";
        EXPECT_EQ(entriesOf(scratch.path() / "new"),
                  (std::set<std::string>{"fizyka.tst", "kod.txt", "vop.txt", "otv.txt"}));
        // With neither --title nor --caption given, the title is the file's name without its
        // extension and the second line is the count of questions, here 2. The bytes are
        // Windows-1251.
        EXPECT_EQ(fileBytes(titleFile), "fizyka\r\n2 \xEF\xE8\xF2\xE0\xED\xED\xFF\r\n"); // "2 питання"
        // Keys are written as numbers from 1, one to a line: answer B is 2, answer E is 5.
        EXPECT_EQ(fileBytes(titleFile.parent_path() / "kod.txt"), "2\r\n5\r\n");
        // Declared outside the macro, since ASSERT_NO_THROW wraps its statement in a block of its
        // own and the checks below still need the bank.
        quiz::TestBank bank;
        ASSERT_NO_THROW(bank = loaded(titleFile));
        EXPECT_EQ(bank.QuestionCount, 2);
        // The bank counts from 1, both questions and choices: Questions[1] is the first question
        // and Answers[1][5] its choice E.
        EXPECT_EQ(quiz::cp1251ToUtf8(bank.Questions[1]), "Що означає «&»?");
        // A caption shows "&&" as "&": the choice keeps what the Aiken file shows.
        EXPECT_EQ(quiz::cp1251ToUtf8(bank.Answers[1][1]), "Знак &&&& кома");
        // Guillemets, the dash and the Ukrainian letters are compared after a trip through
        // Windows-1251, so a wrong code for one of them fails here.
        EXPECT_EQ(quiz::cp1251ToUtf8(bank.Answers[1][5]), "«лапки» — і ґ, є, ї");
        EXPECT_EQ(bank.Keys[2], 5);
    }
}

TEST(ImportAiken, TitleAndCaptionFromOptions)
{
    const ScratchFolder scratch;
    const auto file = scratch.write("a.txt", Aiken);
    ASSERT_EQ(run({"--import-aiken", checker::utf8Of(file), checker::utf8Of(scratch.path() / "new"), "--title",
                   "Фізика & хімія", "--caption", "8 клас"}),
              checker::Clean);
    // The ampersand of the option is doubled in the file, as those of the choices are, so that the
    // caption shows a single one. Each of the two lines ends with CR LF.
    EXPECT_EQ(quiz::cp1251ToUtf8(fileBytes(scratch.path() / "new" / "a.tst")), "Фізика && хімія\r\n8 клас\r\n");
}

// A stick's root, or a folder made for the test beforehand: filled, and kept as it was.
TEST(ImportAiken, FillsAnEmptyFolder)
{
    const ScratchFolder scratch;
    const auto file = scratch.write("a.txt", Aiken);
    const auto folder = scratch.path() / "stick";
    fs::create_directory(folder);
    // Owner and group may do everything, others nothing (0770). New folders do not usually get
    // this mode, so a folder deleted and made again, instead of filled, would be noticed.
    const auto rights = fs::perms::owner_all | fs::perms::group_all;
    fs::permissions(folder, rights);
    // Read back instead of reusing the requested value, because a system may keep only part of it;
    // the exact mode is expected only outside Windows.
    const auto before = fs::status(folder).permissions(); // Windows shows its own
    ASSERT_EQ(run({"--import-aiken", checker::utf8Of(file), checker::utf8Of(folder)}), checker::Clean);
    EXPECT_EQ(entriesOf(folder), (std::set<std::string>{"a.tst", "kod.txt", "vop.txt", "otv.txt"}));
    EXPECT_EQ(fs::status(folder).permissions(), before);
#ifndef _WIN32
    EXPECT_EQ(before, rights);
#endif
}

// One import that must fail: the text of bad.txt, the options added after the two paths, and a
// piece of the message expected on the error stream. With outDirExists the target folder is there
// beforehand and holds a file.
struct RefusalRow {
    const char *name;
    std::string aiken;
    std::vector<std::string> options;
    bool outDirExists;
    const char *says;
};

const RefusalRow RefusalRows[] = {
    {"FourChoices", "Q?\nA. a\nB. b\nC. c\nD. d\nANSWER: A\n", {}, false, "bad.txt, рядок 1: у питання 4 варіантів"},
    {"UnknownAnswer",
     "Q?\nA. a\nB. b\nC. c\nD. d\nE. e\nANSWER: G\n",
     {},
     false,
     "bad.txt, рядок 7: після «ANSWER:» стоїть «G»"},
    {"Uncodable",
     "Q?\nA. a\nB. b\nC. c ≤ d\nD. d\nE. e\nANSWER: A\n",
     {},
     false,
     "bad.txt, рядок 4: символ 6: «≤» (U+2264) не має форми у Windows-1251"},
    {"UncodableTitle", Aiken, {"--title", "√2"}, false, "назва чи другий рядок тесту «√2»: символ «√»"},
    {"CyrillicAnswerLetter",
     "Q?\nA. a\nB. b\nC. c\nD. d\nE. e\nANSWER: С\n",
     {},
     false,
     "bad.txt, рядок 7: кирилична літера «С» замість латинської «C»"},
    {"NoBreakSpaceAfterMark",
     "Q?\nA. a\nB.\u00A0b\nC. c\nD. d\nE. e\nANSWER: A\n",
     {},
     false,
     "bad.txt, рядок 3: після «B.» стоїть нерозривний пробіл (U+00A0)"},
    {"LineBreakInTitle",
     Aiken,
     {"--title", "Фізика\nхімія"},
     false,
     "назва тесту «Фізика<LF>хімія» має бути одним рядком, а в ній перехід на новий рядок (LF)"},
    {"CtrlZInCaption",
     Aiken,
     {"--caption", "8\x1A клас"},
     false,
     "другий рядок тесту «8<Ctrl-Z> клас» має бути одним рядком, а в ньому символ Ctrl-Z (0x1A)"},
    {"OutDirNotEmpty", Aiken, {}, true, "уже існує і не порожня"},
    {"TextAfterCtrlZ",
     Aiken + "\x1A\r\n" + Aiken,
     {},
     false,
     "bad.txt, рядок 16: символ Ctrl-Z (0x1A) закінчує файл, тож не прочитано ще 14 рядків з текстом"},
};

// GoogleTest finds this by argument-dependent lookup and prints the row's name in its messages
// instead of the raw bytes of the struct, so it has to stay in the namespace of the type. The
// other row types below have theirs for the same reason.
void PrintTo(const RefusalRow &row, std::ostream *out)
{
    *out << row.name;
}

class ImportRefused : public ::testing::TestWithParam<RefusalRow> {};

TEST_P(ImportRefused, WritesNothingAndSaysWhere)
{
    const auto &row = GetParam();
    const ScratchFolder scratch;
    const auto file = scratch.write("bad.txt", row.aiken);
    // An empty file is enough to make the target folder count as not empty.
    if (row.outDirExists)
        scratch.write("new/notes.txt", "");
    std::vector<std::string> args{"--import-aiken", checker::utf8Of(file), checker::utf8Of(scratch.path() / "new")};
    args.insert(args.end(), row.options.begin(), row.options.end());
    std::string err;
    EXPECT_EQ(run(args, nullptr, &err), checker::NotDone);
    EXPECT_NE(err.find(row.says), std::string::npos) << err;
    // The whole scratch folder is compared, not just the target, so a half-made folder or a
    // temporary file left beside it fails the test too.
    const std::set<std::string> left =
        row.outDirExists ? std::set<std::string>{"bad.txt", "new"} : std::set<std::string>{"bad.txt"};
    EXPECT_EQ(entriesOf(scratch.path()), left);
    if (row.outDirExists) {
        EXPECT_EQ(entriesOf(scratch.path() / "new"), std::set<std::string>{"notes.txt"});
    }
}

// The row's name becomes part of the test's name, so it must be unique in its table and made of
// letters and digits only.
INSTANTIATE_TEST_SUITE_P(Rows, ImportRefused, ::testing::ValuesIn(RefusalRows),
                         [](const auto &row) { return std::string(row.param.name); });

TEST(RoundTrip, AikenToFolderAndBackGivesTheSameFile)
{
    const ScratchFolder scratch;
    const auto file = scratch.write("test.txt", Aiken);
    ASSERT_EQ(run({"--import-aiken", checker::utf8Of(file), checker::utf8Of(scratch.path() / "new")}), checker::Clean);
    const auto back = scratch.path() / "back.txt";
    std::string out;
    // The export is given the test's folder here, not its title file; it accepts either.
    ASSERT_EQ(run({"--export", "aiken", checker::utf8Of(scratch.path() / "new"), checker::utf8Of(back)}, &out),
              checker::Clean)
        << out;
    const auto original = checker::readAiken(Aiken);
    // Compared with what the writer makes of the parsed original, not with the original bytes: a
    // mark typed as "B)" need not come back in that form.
    EXPECT_EQ(fileBytes(back), checker::writeAiken(original.test));
    const auto again = checker::readAiken(fileBytes(back));
    // Stops here on a different count, so that the loop cannot index past the end of the
    // original's questions.
    ASSERT_EQ(again.test.questions.size(), original.test.questions.size());
    for (std::size_t i = 0; i < again.test.questions.size(); ++i) {
        EXPECT_EQ(again.test.questions[i].text, original.test.questions[i].text);
        // Covers the ampersands both ways: "&&" in the Aiken file is stored as "&&&&" in the
        // test's folder and must come back as "&&".
        EXPECT_EQ(again.test.questions[i].choices, original.test.questions[i].choices);
        EXPECT_EQ(again.test.questions[i].right, original.test.questions[i].right);
    }
}

TEST(RoundTrip, SampleToMoodleXmlHoldsTwelveQuestionsOneRightAnswerEach)
{
    const ScratchFolder scratch;
    const auto xml = scratch.path() / "h.xml";
    ASSERT_EQ(run({"--export", "moodle-xml", KVARTOL_SAMPLE_DIR, checker::utf8Of(xml)}), checker::Clean);
    const auto outline = xmlOutline(fileBytes(xml));
    // The outline is walked only if the XML was read without an error.
    ASSERT_TRUE(outline.error.empty()) << outline.error;
    int questions = 0;
    for (const auto &question : outline.root.children) {
        // The category is also a question element in Moodle XML, with another type, and must not
        // be counted among the twelve.
        if (question.attributes.at("type") != "multichoice")
            continue;
        ++questions;
        int answers = 0;
        int right = 0;
        // A question has other child elements besides its answers. The name is tested first, so
        // that the fraction is looked up only on an answer; at() would throw on an element without
        // that attribute.
        for (const auto &answer : question.children) {
            answers += answer.name == "answer" ? 1 : 0;
            right += answer.name == "answer" && answer.attributes.at("fraction") == "100" ? 1 : 0;
        }
        EXPECT_EQ(answers, 5);
        EXPECT_EQ(right, 1);
    }
    EXPECT_EQ(questions, 12);
    // The category has to come first, as Moodle puts the questions that follow it there. Its path
    // ends with the title of the sample test.
    EXPECT_EQ(outline.root.children.front().find("category")->find("text")->text,
              "$course$/top/Географія України: природа і населення");
}

// The order is judged by where two of the sample's questions stand in the exported text.
TEST(RoundTrip, SampleToGiftAndAikenKeepsTheOrder)
{
    const ScratchFolder scratch;
    for (const char *format : {"gift", "aiken"}) {
        const auto file = scratch.path() / format;
        ASSERT_EQ(run({"--export", format, KVARTOL_SAMPLE_DIR, checker::utf8Of(file)}), checker::Clean) << format;
        const auto text = fileBytes(file);
        const auto first = text.find("Яка вершина є найвищою точкою України?");
        const auto second = text.find("Яка річка має найбільшу довжину в межах України?");
        EXPECT_NE(first, std::string::npos);
        EXPECT_LT(first, second) << format;
    }
}

// One test of two questions and the reasons for which its first question is expected to be left
// out of the export. An empty kinds means that both questions go out.
struct LeftOutRow {
    const char *name;
    const char *format;
    Members members;
    std::vector<checker::LeftOut::Kind> kinds;
};

// Replaces the three data files and keeps the default title, so a row shows only the contents that
// matter to it.
Members with(std::string kod, std::string vop, std::string otv)
{
    Members m;
    m.kod = std::move(kod);
    m.vop = std::move(vop);
    m.otv = std::move(otv);
    return m;
}

// Five choices for each of two questions, the lines "A1" to "A10". It must stay above the tables
// that copy it, because objects of one file are initialised in the order of their definitions.
const std::string TenChoices = testsupport::crlfLines("A", 10);

// The trouble is always in question 1, and question 2 is always good, which the test relies on. In
// EmptyChoice the first question has five lines of its own with the second one empty, and
// substr(0, 20) adds the five lines "A1" to "A5" of four bytes each. Lines end with CR LF, so the
// single LF in LineFeedInQuestion stays inside the question. The same "A. Q1" is left out of
// Aiken, where it reads as a choice, but not out of GIFT.
const LeftOutRow LeftOutRows[] = {
    {"KeyOutOfRange",
     "gift",
     with("9\r\n1\r\n", testsupport::crlfLines("Q", 2), TenChoices),
     {checker::LeftOut::Kind::KeyOutOfRange}},
    {"EmptyChoice",
     "moodle-xml",
     with("3\r\n1\r\n", testsupport::crlfLines("Q", 2), "A\r\n\r\nA\r\nA\r\nA\r\n" + TenChoices.substr(0, 20)),
     {checker::LeftOut::Kind::EmptyChoice}},
    {"LineFeedInQuestion",
     "moodle-xml",
     with("3\r\n1\r\n", "Q\n1\r\nQ2\r\n", TenChoices),
     {checker::LeftOut::Kind::ControlCharacter}},
    {"QuestionLikeAChoiceInAiken",
     "aiken",
     with("3\r\n1\r\n", "A. Q1\r\nQ2\r\n", TenChoices),
     {checker::LeftOut::Kind::LooksLikeChoice}},
    {"QuestionLikeAChoiceInGift", "gift", with("3\r\n1\r\n", "A. Q1\r\nQ2\r\n", TenChoices), {}},
    {"BlankQuestion",
     "aiken",
     with("3\r\n1\r\n", " \t \r\nQ2\r\n", TenChoices),
     {checker::LeftOut::Kind::BlankQuestion}},
};

void PrintTo(const LeftOutRow &row, std::ostream *out)
{
    *out << row.name;
}

class ExportLeavesOut : public ::testing::TestWithParam<LeftOutRow> {};

// Leaving a question out is not a failure: the file is still written, with the other question in
// it, and the exit status only goes from clean to warnings.
TEST_P(ExportLeavesOut, TheFirstQuestionAndSaysSo)
{
    const auto &row = GetParam();
    const ScratchFolder scratch;
    const auto titleFile = scratch.writeTest(row.members);
    // The row's format must be a name that exportFormatNamed knows, since the result is
    // dereferenced at once.
    const auto outcome =
        checker::exportTest(titleFile, *checker::exportFormatNamed(row.format), scratch.path() / "out");
    std::vector<checker::LeftOut::Kind> kinds;
    for (const auto &l : outcome.leftOut) {
        kinds.push_back(l.kind);
        EXPECT_EQ(l.question, 1);
    }
    EXPECT_EQ(kinds, row.kinds);
    // Holds because a row gives at most one reason, and for one question: 2 - 1 = 1 exported, or 2
    // - 0 = 2 when nothing is left out.
    EXPECT_EQ(outcome.exportedCount, 2 - row.kinds.size());
    EXPECT_EQ(checker::exitStatusOf(outcome), row.kinds.empty() ? checker::Clean : checker::WarningsOnly);
    EXPECT_TRUE(fs::exists(scratch.path() / "out"));
    // Compared as a string_view, because == on two char pointers would compare addresses. Only
    // Aiken is read back: a question that looks like a choice would break the structure of such a
    // file.
    if (std::string_view(row.format) == "aiken") {
        const auto back = checker::readAiken(fileBytes(scratch.path() / "out"));
        EXPECT_TRUE(back.problems.empty()) << "the export does not import back";
    }
}

INSTANTIATE_TEST_SUITE_P(Rows, ExportLeavesOut, ::testing::ValuesIn(LeftOutRows),
                         [](const auto &row) { return std::string(row.param.name); });

// One export that succeeds with a remark, and a piece of the text expected on the output stream.
struct ExportNoteRow {
    const char *name;
    const char *format;
    Members members;
    const char *says;
};

// Takes the title in UTF-8, as the table is written, and stores it in Windows-1251, as the
// program's files are. The questions, keys and answers stay the default ones.
Members titled(const std::string &title)
{
    Members m;
    m.title = quiz::utf8ToCp1251(title) + "\r\n8\r\n";
    return m;
}

const ExportNoteRow ExportNoteRows[] = {
    {"AikenQuestionLikeAChoice", "aiken", with("3\r\n1\r\n", "A.D. 1654?\r\nQ2\r\n", TenChoices),
     "Експортовано у Aiken: 1 питання"},
    {"AikenQuestionLikeAChoiceSaysWhy", "aiken", with("3\r\n1\r\n", "A.D. 1654?\r\nQ2\r\n", TenChoices),
     "питання 1 (vop.txt, рядок 1): питання починається латинською великою літерою з крапкою чи дужкою"},
    {"AikenOneByteQuestion", "aiken", with("3\r\n1\r\n", "5\r\nQ2\r\n", TenChoices), "питання з одного знака"},
    {"GiftPlaceholder", "gift", with("3\r\n1\r\n", "&&058;\r\nQ2\r\n", TenChoices), "у тексті питання є «&&058;»"},
    {"TagLikeTitle", "gift", titled("Фізика <8>"),
     "Категорія в Moodle зветься «Фізика ‹8›», а не «Фізика <8>» (назва тесту): "
     "текст між «<» і «>» Moodle вважає розміткою"},
    {"EmptyTitle", "moodle-xml", titled("  "), "Категорія в Moodle зветься «Без назви»"},
};

void PrintTo(const ExportNoteRow &row, std::ostream *out)
{
    *out << row.name;
}

class ExportNotes : public ::testing::TestWithParam<ExportNoteRow> {};

// The remarks go to the output stream along with the report, unlike the refusals, which go to the
// error stream, and each of them is enough for the warnings status.
TEST_P(ExportNotes, SayWhatMoodleWillNotGetAsItIs)
{
    const auto &row = GetParam();
    const ScratchFolder scratch;
    const auto titleFile = scratch.writeTest(row.members);
    std::string out;
    EXPECT_EQ(run({"--export", row.format, checker::utf8Of(titleFile), checker::utf8Of(scratch.path() / "out")}, &out),
              checker::WarningsOnly);
    EXPECT_NE(out.find(row.says), std::string::npos) << out;
}

INSTANTIATE_TEST_SUITE_P(Rows, ExportNotes, ::testing::ValuesIn(ExportNoteRows),
                         [](const auto &row) { return std::string(row.param.name); });

TEST(Export, TextAfterEndMarkIsToldAsNotExported)
{
    const ScratchFolder scratch;
    Members members;
    members.vop = *members.vop + "\x1A" + "Q3\r\n";
    const auto titleFile = scratch.writeTest(members);
    std::string out;
    EXPECT_EQ(run({"--export", "gift", checker::utf8Of(titleFile), checker::utf8Of(scratch.path() / "out")}, &out),
              checker::WarningsOnly);
    EXPECT_NE(out.find("vop.txt, рядок 3: текст після символу Ctrl-Z"), std::string::npos) << out;
}

// One export that must be refused, with the status it ends with: a test that the program itself
// could not load has its own status, apart from the other refusals.
struct ExportRefusalRow {
    const char *name;
    Members members;
    bool outFileExists;
    int status;
    const char *says;
    const char *outFile = "out.xml"; // in the scratch folder, beside the test's folder "test"
};

Members utf8Questions()
{
    Members m;
    m.vop = testsupport::crlfLines(testsupport::QuestionUtf8, 2);
    return m;
}

// A single blank after the digit is enough to keep the program from loading the keys.
Members keyWithBlank()
{
    Members m;
    m.kod = "3 \r\n1\r\n";
    return m;
}

// In DamagedUtf8 the byte C3 opens a two-byte character but a space follows, so the text is not
// valid UTF-8 and must still be reported as UTF-8. DataFileNameInOtherCase reaches the test's
// folder by a roundabout path, through a folder "sub" that is not made, and in capitals: neither
// may hide that the file would land beside the test's own data.
const ExportRefusalRow ExportRefusalRows[] = {
    {"OutFileExists", Members{}, true, checker::NotDone, "уже існує"},
    {"LoadFails", keyWithBlank(), false, checker::LoadFails, "програма не завантажить тест: kod.txt, рядок 1"},
    {"Utf8", utf8Questions(), false, checker::NotDone, "текст у кодуванні UTF-8 (vop.txt)"},
    {"DamagedUtf8",
     [] {
         Members m;
         m.vop = "Питання 1\r\nПитання\xC3 2\r\n";
         return m;
     }(),
     false, checker::NotDone, "текст у кодуванні UTF-8 (vop.txt)"},
    {"Utf16",
     [] {
         Members m;
         m.otv = testsupport::utf16Bytes(u"A\r\nB\r\nC\r\nD\r\nE\r\nF\r\nG\r\nH\r\nI\r\nJ\r\n");
         return m;
     }(),
     false, checker::NotDone, "текст у кодуванні UTF-16 (otv.txt)"},
    // The test's folder would then hold two title files, or an export in place of its data.
    {"SecondTitleFileInTestFolder", Members{}, false, checker::NotDone,
     "лежить у теці самого тесту, а файл «moodle.tst»", "test/moodle.tst"},
    {"DataFileNameInOtherCase", Members{}, false, checker::NotDone, "лежить у теці самого тесту, а файл «VOP.TXT»",
     "test/sub/../VOP.TXT"},
    {"TrailingSlash", Members{}, false, checker::NotDone,
     "закінчується на «/», тобто це назва теки, а потрібна назва нового файлу", "new/"},
    {"ExistingFolder", Members{}, false, checker::NotDone, "— це тека, а потрібна назва нового файлу", "test"},
};

void PrintTo(const ExportRefusalRow &row, std::ostream *out)
{
    *out << row.name;
}

class ExportRefused : public ::testing::TestWithParam<ExportRefusalRow> {};

TEST_P(ExportRefused, WritesNothing)
{
    const auto &row = GetParam();
    const ScratchFolder scratch;
    const auto titleFile = scratch.writeTest(row.members);
    // Joining the paths keeps the slash at the end of "new/", which the TrailingSlash row depends
    // on.
    const auto outFile = scratch.path() / row.outFile;
    if (row.outFileExists)
        scratch.write("out.xml", "mine");
    std::string err;
    EXPECT_EQ(run({"--export", "moodle-xml", checker::utf8Of(titleFile), checker::utf8Of(outFile)}, nullptr, &err),
              row.status);
    EXPECT_NE(err.find(row.says), std::string::npos) << err;
    const std::set<std::string> left =
        row.outFileExists ? std::set<std::string>{"test", "out.xml"} : std::set<std::string>{"test"};
    EXPECT_EQ(entriesOf(scratch.path()), left);
    if (row.outFileExists) {
        EXPECT_EQ(fileBytes(outFile), "mine");
    }
    // The test's own folder is checked for each row, so neither an export nor a temporary file may
    // have been left there.
    EXPECT_EQ(entriesOf(titleFile.parent_path()), (std::set<std::string>{"test.tst", "kod.txt", "vop.txt", "otv.txt"}));
}

INSTANTIATE_TEST_SUITE_P(Rows, ExportRefused, ::testing::ValuesIn(ExportRefusalRows),
                         [](const auto &row) { return std::string(row.param.name); });

// Only the arguments matter here: no file or folder of these names is made for the test.
struct UsageRow {
    const char *name;
    std::vector<std::string> args;
};

const UsageRow UsageRows[] = {
    {"ImportWithoutFolder", {"--import-aiken", "a.txt"}},
    {"ExportUnknownFormat", {"--export", "qti", "test", "out"}},
    {"ExportWithoutFile", {"--export", "gift", "test"}},
    {"TitleWithoutImport", {"test", "--title", "x"}},
    {"ExportAndFix", {"--export", "gift", "test", "out", "--fix", "copy"}},
    {"ImportTwoTitles", {"--import-aiken", "a.txt", "new", "--title", "x", "--title", "y"}},
};

void PrintTo(const UsageRow &row, std::ostream *out)
{
    *out << row.name;
}

class TransferUsage : public ::testing::TestWithParam<UsageRow> {};

// A missing Aiken file ends with the same status, so the usage text on the error stream is checked
// as well; its import line is enough to recognise it, whichever command was wrong.
TEST_P(TransferUsage, IsABadCall)
{
    std::string err;
    EXPECT_EQ(run(GetParam().args, nullptr, &err), checker::BadUsage);
    EXPECT_NE(err.find("--import-aiken ФАЙЛ ТЕКА"), std::string::npos) << err;
}

INSTANTIATE_TEST_SUITE_P(Rows, TransferUsage, ::testing::ValuesIn(UsageRows),
                         [](const auto &row) { return std::string(row.param.name); });

struct AikenFileRow {
    const char *name;
    bool folder; // a folder of that name is there; else nothing is
    const char *says;
};

const AikenFileRow AikenFileRows[] = {
    {"Missing", false, "Не знайдено"},
    {"Folder", true, "— це тека, а не файл; укажіть сам файл Aiken"},
};

void PrintTo(const AikenFileRow &row, std::ostream *out)
{
    *out << row.name;
}

class AikenFileNotThere : public ::testing::TestWithParam<AikenFileRow> {};

// A path that leads to no readable file counts as a bad call, while a file that is read and found
// faulty ends with NotDone, as in ImportRefused.
TEST_P(AikenFileNotThere, IsABadCallThatSaysWhy)
{
    const ScratchFolder scratch;
    // Both rows ask for none.txt; they differ only in whether a folder of that name is made first.
    if (GetParam().folder)
        fs::create_directory(scratch.path() / "none.txt");
    std::string err;
    EXPECT_EQ(
        run({"--import-aiken", checker::utf8Of(scratch.path() / "none.txt"), checker::utf8Of(scratch.path() / "new")},
            nullptr, &err),
        checker::BadUsage);
    EXPECT_NE(err.find(GetParam().says), std::string::npos) << err;
}

INSTANTIATE_TEST_SUITE_P(Rows, AikenFileNotThere, ::testing::ValuesIn(AikenFileRows),
                         [](const auto &row) { return std::string(row.param.name); });

} // namespace
