// SPDX-License-Identifier: GPL-3.0-or-later
#include "checker/fixplan.h"

#include "checker/check.h"
#include "checker/cli.h"
#include "checker/exitstatus.h"
#include "checker/utf8path.h"

#include "quiz/cp1251.h"
#include "quiz/loader.h"
#include "quiz/testbank.h"

#include "tests/support/read_back.h"
#include "tests/support/scratch_folder.h"
#include "tests/support/test_files.h"

#include <gtest/gtest.h>

#include <set>
#include <sstream>

namespace {

using checker::ChangeKind;
using Members = testsupport::TestFiles;
using testsupport::ScratchFolder;
using namespace std::string_literals;

// One planned repair. `planFix` must turn `before` into `after` and report exactly `changes`,
// compared as an ordered list, so two kinds for the same line must stand in the order the plan
// gives them: a recoded line that also had a lone LF lists `Recoded` first. An empty list means
// the member must come out byte for byte as it went in.
struct FixRow {
    const char *name;
    std::string file; // the member changed, and the one compared afterwards
    std::string before;
    std::string after;
    std::vector<std::tuple<std::int32_t, std::int32_t, ChangeKind>> changes; // line, last line, kind
};

const FixRow FixRows[] = {
    {"BlankAfterKey", "kod.txt", "3 \r\n1\r\n", "3\r\n1\r\n", {{1, 1, ChangeKind::KeyBlanksRemoved}}},
    {"BlanksAroundKey", "kod.txt", "3\r\n \t1  \r\n", "3\r\n1\r\n", {{2, 2, ChangeKind::KeyBlanksRemoved}}},
    {"EmptyLinesAtEndOfKeys",
     "kod.txt",
     "3\r\n1\r\n\r\n  \r\n",
     "3\r\n1\r\n",
     {{3, 4, ChangeKind::EmptyKeyLineRemoved}}},
    {"KeysWithLfAlone", "kod.txt", "3\n1\n", "3\r\n1\r\n", {{1, 2, ChangeKind::LineEndFromLf}}},
    {"KeysWithLfAloneAndEmptyLineAtEnd",
     "kod.txt",
     "3\n1\n\n",
     "3\r\n1\r\n",
     {{1, 2, ChangeKind::LineEndFromLf}, {3, 3, ChangeKind::EmptyKeyLineRemoved}}},
    {"KeysWithByteOrderMark",
     "kod.txt",
     "\xEF\xBB\xBF"
     "3\r\n1\r\n"s,
     "3\r\n1\r\n",
     {{1, 1, ChangeKind::Recoded}}},
    // The mark goes with the recoding, so a first line of nothing else is empty in the copy.
    {"KeysOfByteOrderMarkAndEmptyLinesOnly",
     "kod.txt",
     "\xEF\xBB\xBF\n\n\r\n"s,
     "",
     {{1, 3, ChangeKind::EmptyKeyLineRemoved}}},
    {"CrAloneAndNoBreakAtEnd", "vop.txt", "Q1\rQ2", "Q1\r\nQ2", {{1, 1, ChangeKind::LineEndFromCr}}},
    {"QuestionsInUtf8",
     "vop.txt",
     testsupport::crlfLines(testsupport::QuestionUtf8, 2),
     testsupport::crlfLines(testsupport::Question, 2),
     {{1, 2, ChangeKind::Recoded}}},
    {"OneLineInUtf8",
     "vop.txt",
     "Q1\r\n" + testsupport::QuestionUtf8 + "2\n",
     "Q1\r\n" + testsupport::Question + "2\r\n",
     {{2, 2, ChangeKind::Recoded}, {2, 2, ChangeKind::LineEndFromLf}}},
    // What the program reads as it should stays byte for byte: blanks in questions, Windows-1251
    // that looks a little like UTF-8, and whatever follows a Ctrl-Z.
    {"BlanksInQuestionKept", "vop.txt", " Q1 \r\nQ2\t\r\n", " Q1 \r\nQ2\t\r\n", {}},
    {"Windows1251Kept", "vop.txt", "\xD0\xB3\xE2\xED\xE5\r\nQ2\r\n"s, "\xD0\xB3\xE2\xED\xE5\r\nQ2\r\n"s, {}},
    {"AfterCtrlZKept",
     "otv.txt",
     testsupport::crlfLines("A", 10) + "\x1A"
                                       "x\ny",
     testsupport::crlfLines("A", 10) + "\x1A"
                                       "x\ny",
     {}},
    // Windows-1251 that is valid UTF-8 as well ("Т–34", "Сі", "РІ") is not converted.
    {"AmbiguousWindows1251Kept",
     "vop.txt",
     quiz::utf8ToCp1251("Т–34\r\nСі\r\n"),
     quiz::utf8ToCp1251("Т–34\r\nСі\r\n"),
     {}},
    {"LoneRiKept",
     "otv.txt",
     testsupport::crlfLines("A", 9) + quiz::utf8ToCp1251("РІ\r\n"),
     testsupport::crlfLines("A", 9) + quiz::utf8ToCp1251("РІ\r\n"),
     {}},
    // Two encodings in one file: only the UTF-8 lines are recoded.
    {"MixedLinesRecodedOneByOne",
     "vop.txt",
     "Питання 1\r\n" + testsupport::Question + "2\r\n",
     testsupport::crlfLines(testsupport::Question, 2),
     {{1, 1, ChangeKind::Recoded}}},
    {"QuestionsInUtf16",
     "vop.txt",
     testsupport::utf16Bytes(u"Питання 1\r\nПитання 2\r\n"),
     testsupport::crlfLines(testsupport::Question, 2),
     {{1, 2, ChangeKind::RecodedFromUtf16}}},
    {"KeysInUtf16BigEndianWithoutMark",
     "kod.txt",
     testsupport::utf16Bytes(u"3\r\n1\r\n", true, false),
     "3\r\n1\r\n",
     {{1, 2, ChangeKind::RecodedFromUtf16}}},
    {"AsciiLinesOfUtf8FileUntouched",
     "vop.txt",
     "Q1\r\nПитання 2\r\nQ3\r\n",
     "Q1\r\n" + testsupport::Question + "2\r\nQ3\r\n",
     {{2, 2, ChangeKind::Recoded}}},
};

// GoogleTest finds this by argument-dependent lookup and uses it to show the parameter. Without it
// a failure would print the raw bytes of the row.
void PrintTo(const FixRow &row, std::ostream *out)
{
    *out << row.name;
}

class FixChanges : public ::testing::TestWithParam<FixRow> {};

// Plans the repair in memory and compares bytes, with nothing copied to disk. The row's member is
// held against `after`, the other three against what the folder contains, so a repair that spills
// into another member fails too.
TEST_P(FixChanges, ChangesOnlyWhatItReports)
{
    const auto &row = GetParam();
    const ScratchFolder scratch;
    const auto titleFile = scratch.writeTest({});
    // This has to follow `writeTest`, which fills the same folder with its default members; in the
    // opposite order the default would overwrite the row's bytes.
    scratch.write("test/" + row.file, row.before);

    const auto plan = checker::planFix(titleFile);
    ASSERT_FALSE(checker::refused(plan));
    // The plan carries the title file and the three text members even where nothing changes in
    // them, because the copy has to be a complete test.
    ASSERT_EQ(plan.files.size(), 4u);
    for (const auto &file : plan.files) {
        // The file on disk still holds `before` for the row's member, so disk contents can serve
        // as the expected value just for the members the row leaves alone.
        const auto expected =
            file.name == row.file ? row.after : testsupport::fileBytes(titleFile.parent_path() / file.name);
        EXPECT_EQ(file.bytes, expected) << file.name;
    }
    std::vector<std::tuple<std::int32_t, std::int32_t, ChangeKind>> changes;
    for (const auto &c : plan.changes) {
        EXPECT_EQ(c.file, row.file);
        changes.emplace_back(c.line, c.lastLine, c.kind);
    }
    EXPECT_EQ(changes, row.changes);
}

// The row's name becomes the end of the test's name, so it must be unique in the table and made of
// ASCII letters and digits, as GoogleTest demands.
INSTANTIATE_TEST_SUITE_P(Rows, FixChanges, ::testing::ValuesIn(FixRows),
                         [](const auto &row) { return std::string(row.param.name); });

struct Run {
    int status = 0;
    std::string out;
    std::string err;
};

// Runs the command line's entry function inside the test process and keeps both streams, so that a
// test can search the messages and print them when it fails.
Run runChecker(const std::vector<std::string> &args)
{
    std::ostringstream out;
    std::ostringstream err;
    const int status = checker::runChecker(args, out, err);
    return {status, out.str(), err.str()};
}

// A folder with every fault the fixer mends: questions in UTF-8 with LF ends, a key with a
// blank after it and an empty line after the keys.
Members fixableMembers()
{
    // Members not set here keep their defaults, so the title and answer files are the usual ones
    // and the faults come from the two assignments below.
    Members members;
    members.vop = testsupport::QuestionUtf8 + "1\n" + testsupport::QuestionUtf8 + "2\n";
    members.kod = "3 \r\n1\r\n\r\n";
    return members;
}

// Follows one broken folder from end to end: the check fails on it, the command writes a mended
// copy and reports each repair, the check passes on the copy, and the quiz's own loader reads the
// expected questions and keys from it.
TEST(FixRoundTrip, FixedCopyChecksCleanAndLoads)
{
    const ScratchFolder scratch;
    const auto titleFile = scratch.writeTest(fixableMembers());
    const auto source = titleFile.parent_path();
    const auto outDir = scratch.path() / "fixed";
    // Read before the command runs, to show afterwards that repairs go to the copy and leave the
    // source as it was.
    const auto before = testsupport::fileBytes(source / "vop.txt");

    // Proves that the folder is really broken to begin with. Otherwise a fixer that copied the
    // members unchanged could still pass the checks on the copy.
    ASSERT_EQ(checker::exitStatusOf(checker::checkTest(titleFile)), checker::LoadFails);
    const auto run = runChecker({checker::utf8Of(source), "--fix", checker::utf8Of(outDir)});
    EXPECT_EQ(run.status, checker::Clean) << run.out << run.err;
    EXPECT_NE(run.out.find("kod.txt, рядок 1: прибрано пробіли біля ключа: «3 » → «3»"), std::string::npos) << run.out;
    EXPECT_NE(run.out.find("kod.txt, рядок 3: вилучено порожній рядок"), std::string::npos) << run.out;
    // Both question lines are recoded and both get new line ends, yet each repair is told once, as
    // the range 1–2.
    EXPECT_NE(run.out.find("vop.txt, рядки 1–2: перекодовано з UTF-8"), std::string::npos) << run.out;
    EXPECT_NE(run.out.find("vop.txt, рядки 1–2: кінець рядка LF замінено на CR LF"), std::string::npos) << run.out;
    EXPECT_EQ(testsupport::fileBytes(source / "vop.txt"), before) << "the original was changed";

    const auto copy = outDir / testsupport::TitleName;
    EXPECT_EQ(checker::exitStatusOf(checker::checkTest(copy)), checker::Clean);

    quiz::TestBank bank;
    quiz::RunCounters counters;
    quiz::LoadReport report;
    // An assertion and not an expectation, because the bank is read right after it and would hold
    // nothing useful if loading threw.
    ASSERT_NO_THROW(quiz::loadTest(checker::utf8Of(outDir), checker::utf8Of(copy), bank, counters, report));
    EXPECT_EQ(bank.QuestionCount, 2);
    // Both arrays are read from 1 here: `Questions[2]` is the second question, and `Keys[1]` is
    // the first key, the one that had a blank after it in the source.
    EXPECT_EQ(bank.Questions[2], testsupport::Question + "2");
    EXPECT_EQ(bank.Keys[1], 3);
}

TEST(FixRoundTrip, CopyKeepsWhatTheFixerCannotMendAndSaysSo)
{
    const ScratchFolder scratch;
    Members members;
    members.vop = "Q\r\nQ\r\n";
    const auto titleFile = scratch.writeTest(members);
    // The title file is passed here, while the round trip above passes its folder; the command
    // takes either.
    const auto run = runChecker({checker::utf8Of(titleFile), "--fix", checker::utf8Of(scratch.path() / "fixed")});
    EXPECT_EQ(run.status, checker::WarningsOnly);
    EXPECT_NE(run.out.find("Змін немає"), std::string::npos) << run.out;
    EXPECT_NE(run.out.find("vop.txt, рядок 2: таке саме питання"), std::string::npos) << run.out;
}

// One reason to refuse. `change` edits the members before they are written; `outDir` runs after
// that, so it may use the finished source folder and make files or links of its own. `says` is a
// piece of the message expected on standard error.
struct RefusalRow {
    const char *name;
    std::function<std::filesystem::path(const ScratchFolder &, const std::filesystem::path &source)> outDir;
    std::function<void(Members &)> change;
    const char *says;
    const char *unmadeWhy = ""; // why outDir may give nothing here, and the row is skipped
};

// Positions in the messages count characters from 1, not bytes. In "Чи 2 ≤ 3?" the sign is
// character 6, though it starts at byte 8 of the UTF-8 line. In the damaged row seven letters come
// before the byte 0xC3, which makes it character 8.
const RefusalRow RefusalRows[] = {
    {"SourceFolder", [](const ScratchFolder &, const std::filesystem::path &source) { return source; },
     [](Members &) {}, "це тека самого тесту"},
    {"SourceFolderByAnotherName",
     [](const ScratchFolder &, const std::filesystem::path &source) { return source / ".." / "test" / "."; },
     [](Members &) {}, "це тека самого тесту"},
    {"NonEmptyFolder",
     [](const ScratchFolder &scratch, const std::filesystem::path &) {
         scratch.write("full/note.txt", "x");
         return scratch.path() / "full";
     },
     [](Members &) {}, "уже існує і не порожня"},
    {"AFile", [](const ScratchFolder &scratch, const std::filesystem::path &) { return scratch.write("file", "x"); },
     [](Members &) {}, "це файл, а не тека"},
    {"CharacterWithoutWindows1251Form",
     [](const ScratchFolder &scratch, const std::filesystem::path &) { return scratch.path() / "fixed"; },
     [](Members &m) { m.vop = "Q1\r\nЧи 2 ≤ 3?\r\n"; }, "vop.txt, рядок 2, символ 6: «≤» (U+2264) не має форми"},
    // A path that names the test's folder only once a folder on the way exists.
    {"SourceFolderThroughNewFolder",
     [](const ScratchFolder &, const std::filesystem::path &source) { return source / "new" / ".."; }, [](Members &) {},
     "це тека самого тесту"},
    {"SourceFolderThroughNewFolders",
     [](const ScratchFolder &, const std::filesystem::path &source) { return source / "a" / "b" / ".." / ".."; },
     [](Members &) {}, "це тека самого тесту"},
    {"SourceFolderThroughLink",
     [](const ScratchFolder &scratch, const std::filesystem::path &source) {
         std::error_code error;
         // The overload with an error code does not throw when links are not permitted. The empty
         // path returned below then makes the test skip the row.
         std::filesystem::create_directory_symlink(source, scratch.path() / "link", error);
         return error ? std::filesystem::path() : scratch.path() / "link";
     },
     [](Members &) {}, "це тека самого тесту", "no folder link can be made here (Wine, or Windows without the right)"},
    {"BelowAFile",
     [](const ScratchFolder &scratch, const std::filesystem::path &) { return scratch.write("file", "x") / "copy"; },
     [](Members &) {}, "частина шляху — не тека (ENOTDIR)"},
    {"NameNotUtf8",
     []([[maybe_unused]] const ScratchFolder &scratch, const std::filesystem::path &) {
#ifdef _WIN32
         return std::filesystem::path();
#else
         // 0xD2 opens a two-byte UTF-8 sequence, but 0xE5 is not a continuation byte, so this
         // cannot be read as UTF-8. POSIX file systems accept such names because a name there is
         // just bytes.
         return scratch.path() / "\xD2\xE5\xF1\xF2";
#endif
     },
     [](Members &) {}, "є назва не в UTF-8", testsupport::NoBytesNamesOnWindows},
    {"StrayByteInMarkedFile",
     [](const ScratchFolder &scratch, const std::filesystem::path &) { return scratch.path() / "fixed"; },
     [](Members &m) { m.vop = "\xEF\xBB\xBFQ1\r\nQ\xE0\r\n"s; },
     "vop.txt, рядок 2, символ 2: байти 0xE0 — не символ UTF-8"},
    {"DamagedUtf8",
     [](const ScratchFolder &scratch, const std::filesystem::path &) { return scratch.path() / "fixed"; },
     [](Members &m) { m.vop = "Питання 1\r\nПитання\xC3 2\r\n"s; },
     "vop.txt, рядок 2, символ 8: байти 0xC3 — не символ UTF-8"},
    {"OverlongFormInUtf8",
     [](const ScratchFolder &scratch, const std::filesystem::path &) { return scratch.path() / "fixed"; },
     [](Members &m) { m.vop = "Питання 1\r\nПитання \xC0\xAF 2\r\n"s; },
     "vop.txt, рядок 2, символ 9: байти 0xC0 0xAF — не символ UTF-8"},
    // UTF-8 made of Windows-1251 read as UTF-8: converting it once gives UTF-8 again.
    {"Utf8TwiceOver",
     [](const ScratchFolder &scratch, const std::filesystem::path &) { return scratch.path() / "fixed"; },
     [](Members &m) { m.vop = "Q1\r\nРџСЂРёРІС–С‚\r\n"; }, "vop.txt: і перекодований у Windows-1251, текст знову"},
};

void PrintTo(const RefusalRow &row, std::ostream *out)
{
    *out << row.name;
}

class FixRefused : public ::testing::TestWithParam<RefusalRow> {};

// A refusal has to come before anything is written, so the test records the state of the folders
// first and expects the same state after the run, along with `NotDone` and the reason.
TEST_P(FixRefused, WritesNothingAndSaysWhy)
{
    const auto &row = GetParam();
    const ScratchFolder scratch;
    Members members;
    row.change(members);
    const auto titleFile = scratch.writeTest(members);
    const auto source = titleFile.parent_path();
    const auto outDir = row.outDir(scratch, source);
    if (outDir.empty())
        GTEST_SKIP() << row.unmadeWhy;
    // Some rows aim at a folder or file that is already there, so the test compares before and
    // after and does not simply demand absence. For `source / "new" / ".."` on POSIX the path
    // exists only once "new" does, so a folder made on the way would show here.
    const bool existed = std::filesystem::exists(outDir);
    // The `{}` takes its type from the first argument, and a default-made directory iterator is
    // the end, so this counts the entries.
    const auto sourceFiles = std::distance(std::filesystem::directory_iterator(source), {});

    // Taken after `outDir` has made its own files, folders or link, so that these are not mistaken
    // for something the command left.
    const auto scratchEntries = testsupport::entriesOf(scratch.path());

    const auto run = runChecker({checker::utf8Of(source), "--fix", checker::utf8Of(outDir)});
    EXPECT_EQ(run.status, checker::NotDone);
    EXPECT_NE(run.err.find(row.says), std::string::npos) << run.err;
    EXPECT_EQ(std::filesystem::exists(outDir), existed);
    EXPECT_EQ(std::distance(std::filesystem::directory_iterator(source), {}), sourceFiles);
    EXPECT_EQ(testsupport::fileBytes(source / "vop.txt"), *members.vop);
    EXPECT_EQ(testsupport::entriesOf(scratch.path()), scratchEntries) << "something was left behind";
}

INSTANTIATE_TEST_SUITE_P(Rows, FixRefused, ::testing::ValuesIn(RefusalRows),
                         [](const auto &row) { return std::string(row.param.name); });

// An existing folder is accepted as the target as long as it is empty; the refusal table covers
// the one that is not. The exact set of names at the end also rules out a leftover working folder
// beside it.
TEST(FixCopy, WritesIntoAnExistingEmptyFolder)
{
    const ScratchFolder scratch;
    const auto titleFile = scratch.writeTest({});
    std::filesystem::create_directories(scratch.path() / "empty");
    const auto run = runChecker({checker::utf8Of(titleFile), "--fix", checker::utf8Of(scratch.path() / "empty")});
    EXPECT_EQ(run.status, checker::Clean) << run.err;
    EXPECT_EQ(testsupport::fileBytes(scratch.path() / "empty" / "kod.txt"), "3\r\n1\r\n");
    EXPECT_EQ(testsupport::entriesOf(scratch.path()), (std::set<std::string>{"empty", "test"}));
}

TEST(FixCopy, MakesTheFoldersOnTheWayAndLeavesNothingHidden)
{
    const ScratchFolder scratch;
    const auto titleFile = scratch.writeTest({});
    const auto outDir = scratch.path() / "a" / "b" / "copy";
    const auto run = runChecker({checker::utf8Of(titleFile), "--fix", checker::utf8Of(outDir)});
    EXPECT_EQ(run.status, checker::Clean) << run.err;
    EXPECT_EQ(testsupport::entriesOf(outDir), (std::set<std::string>{"kod.txt", "otv.txt", "test.tst", "vop.txt"}));
    // The parent must hold nothing but the finished copy, so a hidden folder used during the write
    // would be caught here.
    EXPECT_EQ(testsupport::entriesOf(outDir.parent_path()), (std::set<std::string>{"copy"}));
}

// A folder unpacked from a Windows archive: its name and the title file's are Windows-1251.
TEST(FixCopy, GivesTheTitleFileAUtf8Name)
{
#ifdef _WIN32
    GTEST_SKIP() << testsupport::NoBytesNamesOnWindows;
#endif
    const ScratchFolder scratch;
    const auto written = scratch.writeTest({}, "\xD2\xE5\xF1\xF2");
    const auto titleFile = written.parent_path() / "\xF2\xE5\xF1\xF2.tst";
    // `writeTest` gives the title file its usual name, so the name in Windows-1251 bytes has to be
    // set by a rename.
    std::filesystem::rename(written, titleFile);
    // In the source such a name is only a warning. The copy is expected to end `Clean`, which
    // shows that renaming the title file removed the cause.
    ASSERT_EQ(checker::exitStatusOf(checker::checkTest(titleFile)), checker::WarningsOnly);

    const auto outDir = scratch.path() / "copy";
    const auto run = runChecker({checker::utf8Of(titleFile.parent_path()), "--fix", checker::utf8Of(outDir)});
    EXPECT_EQ(run.status, checker::Clean) << run.out << run.err;
    // The old name is shown with its bytes as \xNN escapes, since it cannot be printed as UTF-8.
    // The new one is those bytes read as Windows-1251, with the extension kept.
    EXPECT_NE(run.out.find("\\xF2\\xE5\\xF1\\xF2.tst: назву не в UTF-8 замінено на «тест.tst»"), std::string::npos)
        << run.out;
    EXPECT_EQ(testsupport::entriesOf(outDir), (std::set<std::string>{"kod.txt", "otv.txt", "тест.tst", "vop.txt"}));
}

} // namespace
