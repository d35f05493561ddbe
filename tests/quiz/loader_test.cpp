// SPDX-License-Identifier: GPL-3.0-or-later
#include "quiz/loader.h"

#include "quiz/error.h"

#include "tests/support/escaped_bytes.h"
#include "tests/support/scratch_folder.h"
#include "tests/support/utf8_names.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <optional>
#include <string>
#include <vector>

namespace {

using namespace std::string_literals;
using testsupport::ScratchFolder;
using Lines = std::vector<std::string>;

// Builds small tests on disk, runs quiz::loadTest on them and checks what reaches the bank, the
// counters and the report, after success and after a refusal alike. A test describes the four
// files in a TestFolder, and the InTestFolder fixture writes them to a scratch folder, runs the
// load and keeps the three output objects for the assertions. The parameterised suites reuse that
// fixture by giving it another base class, with one table row per case. Files have to be written
// before the load, and keys, questions and answers are numbered from 1 throughout.
std::string crlfLines(int count, const std::function<std::string(int)> &line)
{
    std::string bytes;
    for (int n = 1; n <= count; ++n)
        bytes += line(n) + "\r\n";
    return bytes;
}

// prefix1 .. prefixN
Lines numbered(const std::string &prefix, int count)
{
    Lines lines;
    for (int n = 1; n <= count; ++n)
        lines.push_back(prefix + std::to_string(n));
    return lines;
}

// A small test folder: 4 questions, keys for the first 3 only and 3 choices for the fourth, so
// the gaps the files leave are visible. A missing member is left out of the folder.
struct TestFolder {
    // The literal is split before the 1 because a hex escape takes in as many hex digits as
    // follow, so the digit would otherwise become part of the escape. The two blanks before the
    // line break belong to the title and have to survive the load.
    std::optional<std::string> title = "\xD2\xE5\xF1\xF2 \xB9"
                                       "1  \r\n\xC4\xF0\xF3\xE3\xE8\xE9\r\n"s;
    // Covers three accepted spellings of a key: a plain number, one with a $ prefix that loads as
    // 3, and one with a leading blank that loads as 5. A trailing blank is refused, as the
    // BadKeyLine cases show.
    std::optional<std::string> kod = "2\r\n$3\r\n 5\r\n"s;
    std::optional<std::string> vop = "Q1\r\n \xCF\xE8\xF2\xE0\xED\xED\xFF \r\nQ3\r\nQ4\r\n"s;
    std::optional<std::string> otv = crlfLines(18, [](int n) { return "A" + std::to_string(n); });
};

const std::string TitleName = "test.tst";
const std::string Title = "\xD2\xE5\xF1\xF2 \xB9"
                          "1  "s;
const std::string SecondCaption = "\xC4\xF0\xF3\xE3\xE8\xE9"s;

// The base is a parameter so that plain tests and value-parameterised ones, which need different
// GoogleTest bases, share the same folder, load and output objects.
template <class Base>
class InTestFolder : public Base {
protected:
    // A non-zero start value makes a reset visible: 0 after a load means the loader wrote it,
    // while 9 means the load stopped before that step.
    InTestFolder() { run.AskedCount = 9; }

    void write(const TestFolder &f) const
    {
        // The table holds pointers to the optionals, so no file contents are copied. An optional
        // without a value creates no file, while an empty string creates an empty one; the two
        // lead to different results.
        const std::pair<std::string, const std::optional<std::string> *> members[] = {
            {TitleName, &f.title}, {"kod.txt", &f.kod}, {"vop.txt", &f.vop}, {"otv.txt", &f.otv}};
        for (const auto &[name, bytes] : members) {
            if (*bytes)
                folder_.write(name, **bytes);
        }
    }

    // Runs the load; gives the error's message, or nothing when it went through.
    std::optional<std::string> load(const std::string &titlePath = TitleName)
    {
        // Only quiz::Error becomes a message. Another exception type leaves this method and fails
        // the test, so it can't be mistaken for an expected refusal. Since bank, run and report
        // are members, whatever was stored before the throw can still be inspected.
        try {
            quiz::loadTest(folderPath(), titlePath, bank, run, report);
        } catch (const quiz::Error &e) {
            return e.what();
        }
        return std::nullopt;
    }

    const ScratchFolder &folder() const { return folder_; }
    std::string folderPath() const { return testsupport::utf8Of(folder_.path()); }

    // Collects from slot 1 up to the first empty slot, so a question stored behind a gap does not
    // show up in the result. Tests that care about a particular slot read bank.Questions directly.
    Lines storedQuestions() const
    {
        Lines stored;
        // The bound is tested before the slot is read, so a full bank ends the loop without
        // indexing past MaxQuestions.
        for (int n = 1; n <= quiz::MaxQuestions && !bank.Questions[n].empty(); ++n)
            stored.emplace_back(bank.Questions[n]);
        return stored;
    }

    quiz::TestBank bank;
    quiz::RunCounters run;
    quiz::LoadReport report;

private:
    ScratchFolder folder_;
};

using Loader = InTestFolder<::testing::Test>;

TEST_F(Loader, ReadsAWholeFolderByteForByte)
{
    write({});
    ASSERT_EQ(load(), std::nullopt);

    EXPECT_TRUE(report.titleRead);
    EXPECT_TRUE(report.titleHadLines);
    EXPECT_EQ(report.title, Title);
    EXPECT_EQ(report.secondCaption, SecondCaption);
    EXPECT_TRUE(report.questionsCounted);
    EXPECT_EQ(report.questionCount, 4);
    EXPECT_EQ(bank.QuestionCount, 4);
    EXPECT_EQ(run.AskedCount, 0);

    // The blanks around the second question are part of its text: the loader trims neither end.
    EXPECT_EQ(storedQuestions(), (Lines{"Q1", " \xCF\xE8\xF2\xE0\xED\xED\xFF ", "Q3", "Q4"}));
    EXPECT_EQ(bank.Keys[1], 2);
    EXPECT_EQ(bank.Keys[2], 3);
    EXPECT_EQ(bank.Keys[3], 5);
    EXPECT_EQ(bank.Keys[4], 0) << "a key the file lacks stays 0";
    EXPECT_EQ(bank.Answers[1][1], "A1");
    EXPECT_EQ(bank.Answers[1][5], "A5");
    EXPECT_EQ(bank.Answers[2][1], "A6");
    EXPECT_EQ(bank.Answers[4][3], "A18");
    EXPECT_EQ(bank.Answers[4][4], "") << "a choice the file lacks stays empty";
    EXPECT_EQ(bank.Answers[4][5], "");
}

TEST_F(Loader, OpensTheDataFilesInTheGivenFolderNotBesideTheTitle)
{
    // With no title file in the given folder, the title can come only from the path passed in. The
    // vop.txt beside that title is a decoy: if the loader looked there for its data, the stored
    // questions would be Wrong instead of the usual four.
    write({.title = std::nullopt});
    const ScratchFolder elsewhere;
    const auto title = elsewhere.write("other.tst", "Elsewhere\r\n");
    elsewhere.write("vop.txt", "Wrong\r\n");

    ASSERT_EQ(load(testsupport::utf8Of(title)), std::nullopt);
    EXPECT_EQ(report.title, "Elsewhere");
    EXPECT_EQ(storedQuestions(), (Lines{"Q1", " \xCF\xE8\xF2\xE0\xED\xED\xFF ", "Q3", "Q4"}));
}

// The current folder as a test sets it, and back at the end.
class InFolder {
public:
    // The old folder is recorded in the initialiser list, before the body changes it, so the
    // destructor knows where to return to.
    explicit InFolder(const std::filesystem::path &folder) : previous_(std::filesystem::current_path())
    {
        std::filesystem::current_path(folder);
    }
    ~InFolder()
    {
        // The error_code overload keeps the destructor from throwing, which would end the program
        // if it ran while a failed test was being unwound.
        std::error_code ignored;
        std::filesystem::current_path(previous_, ignored);
    }
    // A copy would restore the old folder a second time, at the end of its own lifetime, and so
    // could change the current folder in the middle of another test.
    InFolder(const InFolder &) = delete;
    InFolder &operator=(const InFolder &) = delete;

private:
    std::filesystem::path previous_;
};

// The folder is given as the loader's callers give it: the checker by its full path from
// wherever it runs, the program as its current folder. Either way the current folder stays.
struct FolderCase {
    const char *what;
    std::filesystem::path current; // relative to the test folder
    std::string given;             // the folder passed, "" for the test folder's full path
};

// GoogleTest finds this overload by argument-dependent lookup and uses it to describe the
// parameter when a case fails. The PrintTo overloads further down serve their own case types in
// the same way.
void PrintTo(const FolderCase &c, std::ostream *os)
{
    *os << c.what;
}

using GivenFolder = InTestFolder<::testing::TestWithParam<FolderCase>>;

TEST_P(GivenFolder, IsWhereAllFourFilesAreRead)
{
    write({});
    // Both files are decoys in the folder that two of the cases run from. A loader that resolved
    // the bare title name or vop.txt against the current folder would pick up these texts instead.
    folder().write("elsewhere/" + TitleName, "Elsewhere\r\n");
    folder().write("elsewhere/vop.txt", "Wrong\r\n");
    const auto &c = GetParam();
    // Being a local, this object goes out of scope before the fixture is destroyed, so the process
    // has left the scratch folder by the time that goes.
    const InFolder inside(folder().path() / c.current);
    // Read back from the system rather than built from the path above, so the later comparison
    // isn't upset by a different spelling of the same folder, such as one reached through a
    // symbolic link.
    const auto current = std::filesystem::current_path();

    try {
        // Called directly because load() passes the full folder path every time. In the third case
        // the current folder is elsewhere and the folder given is "..", which leads back to the
        // test folder and its real files.
        quiz::loadTest(c.given.empty() ? folderPath() : c.given, TitleName, bank, run, report);
    } catch (const quiz::Error &e) {
        FAIL() << e.what();
    }

    EXPECT_EQ(report.title, Title);
    EXPECT_EQ(storedQuestions(), (Lines{"Q1", " \xCF\xE8\xF2\xE0\xED\xED\xFF ", "Q3", "Q4"}));
    EXPECT_EQ(std::filesystem::current_path(), current);
}

INSTANTIATE_TEST_SUITE_P(Folders, GivenFolder,
                         ::testing::Values(FolderCase{"full path from another folder", "elsewhere", ""},
                                           FolderCase{"the current folder", ".", "."},
                                           FolderCase{"relative to the current folder", "elsewhere", ".."}));

#ifndef _WIN32
// The program started in a folder that was removed meanwhile reads the title file by its bare
// name there: it is not found, and nothing is read.
TEST_F(Loader, CurrentFolderRemovedFindsNothing)
{
    const auto gone = folder().path() / "gone";
    std::filesystem::create_directory(gone);
    // The folder has to be entered before it is removed. POSIX systems let a process keep a
    // removed folder as its current one, whereas Windows refuses the removal, which is why this
    // test is left out there.
    const InFolder inside(gone);
    std::filesystem::remove(gone);

    try {
        quiz::loadTest(".", TitleName, bank, run, report);
        ADD_FAILURE() << "loaded from a removed folder";
    } catch (const quiz::Error &e) {
        EXPECT_STREQ(e.what(), "File not found");
    }
    EXPECT_FALSE(report.titleRead);
}
#endif

struct TitleCase {
    std::string bytes;
    bool hadLines;
    std::string title;
    std::string second;
};

void PrintTo(const TitleCase &c, std::ostream *os)
{
    *os << testsupport::escaped(c.bytes);
}

using TitleFile = InTestFolder<::testing::TestWithParam<TitleCase>>;

// Lines are taken in twos, title then second caption, and a later pair replaces both values of an
// earlier one. With A, B, C the second pair has just a title, so the result is C with an empty
// caption, not C with B left over.
TEST_P(TitleFile, LastPairWins)
{
    write({.title = GetParam().bytes});
    ASSERT_EQ(load(), std::nullopt);
    EXPECT_TRUE(report.titleRead);
    EXPECT_EQ(report.titleHadLines, GetParam().hadLines);
    EXPECT_EQ(report.title, GetParam().title);
    EXPECT_EQ(report.secondCaption, GetParam().second);
}

// The first row separates two flags: an empty file still counts as read, but had no lines. The
// last row shows that an empty first line is a valid title and does not shift S into its place.
INSTANTIATE_TEST_SUITE_P(Pairs, TitleFile,
                         ::testing::Values(TitleCase{"", false, "", ""}, TitleCase{"T", true, "T", ""},
                                           TitleCase{"T\r\n", true, "T", ""}, TitleCase{"T\r\nS\r\n", true, "T", "S"},
                                           TitleCase{"A\r\nB\r\nC\r\n", true, "C", ""},
                                           TitleCase{"A\r\nB\r\nC\r\nD", true, "C", "D"},
                                           TitleCase{"\r\nS\r\n", true, "", "S"}));

enum class Breakage { Missing, Directory };

struct FailedStep {
    // A pointer to member lets one test body remove whichever file the row names, without a branch
    // per file.
    std::optional<std::string> TestFolder::*member;
    const char *file;
    Breakage breakage;
    const char *message;
    int stepsDone; // 0 nothing, 1 title, 2 keys, 3 questions
};

void PrintTo(const FailedStep &c, std::ostream *os)
{
    *os << c.file << (c.breakage == Breakage::Missing ? " missing" : " is a directory");
}

using FailingStep = InTestFolder<::testing::TestWithParam<FailedStep>>;

TEST_P(FailingStep, StopsThereAndKeepsWhatWasStored)
{
    const auto &step = GetParam();
    TestFolder files;
    (files.*step.member).reset();
    write(files);
    // The member was reset before the write, so no regular file occupies this name and the
    // directory can be created. The loader then finds something that exists but can't be read as a
    // file, and answers with a different message from that for a missing one.
    if (step.breakage == Breakage::Directory)
        std::filesystem::create_directory(folder().path() / step.file);

    EXPECT_EQ(load(), step.message);

    // Each threshold below is the step that fills the value, so one row checks both sides: what
    // came before the failure is kept, and what comes after is untouched. Failing at vop.txt gives
    // stepsDone 2, so title and keys are present while the questions are empty and AskedCount is
    // still 9.
    EXPECT_EQ(report.titleRead, step.stepsDone >= 1);
    EXPECT_EQ(report.title, step.stepsDone >= 1 ? Title : "");
    EXPECT_EQ(report.secondCaption, step.stepsDone >= 1 ? SecondCaption : "");
    EXPECT_EQ(bank.Keys[1], step.stepsDone >= 2 ? 2 : 0);
    EXPECT_EQ(bank.Keys[3], step.stepsDone >= 2 ? 5 : 0);
    EXPECT_EQ(storedQuestions().size(), step.stepsDone >= 3 ? 4u : 0u);
    EXPECT_EQ(report.questionsCounted, step.stepsDone >= 3);
    EXPECT_EQ(report.questionCount, step.stepsDone >= 3 ? 4 : 0);
    EXPECT_EQ(bank.QuestionCount, step.stepsDone >= 3 ? 4 : 0);
    EXPECT_EQ(run.AskedCount, step.stepsDone >= 3 ? 0 : 9) << "only a counted question file resets it";
    EXPECT_EQ(bank.Answers[1][1], "") << "the answer file is always the last step";
}

INSTANTIATE_TEST_SUITE_P(
    EachFile, FailingStep,
    ::testing::Values(FailedStep{&TestFolder::title, "test.tst", Breakage::Missing, "File not found", 0},
                      FailedStep{&TestFolder::kod, "kod.txt", Breakage::Missing, "File not found", 1},
                      FailedStep{&TestFolder::vop, "vop.txt", Breakage::Missing, "File not found", 2},
                      FailedStep{&TestFolder::otv, "otv.txt", Breakage::Missing, "File not found", 3},
                      FailedStep{&TestFolder::title, "test.tst", Breakage::Directory, "File access denied", 0},
                      FailedStep{&TestFolder::kod, "kod.txt", Breakage::Directory, "File access denied", 1},
                      FailedStep{&TestFolder::vop, "vop.txt", Breakage::Directory, "File access denied", 2},
                      FailedStep{&TestFolder::otv, "otv.txt", Breakage::Directory, "File access denied", 3}));

struct BadKeyCase {
    std::string kod;
    std::string message;
    // The keys from the lines before the bad one, which stay in the bank after the refusal.
    std::vector<std::int32_t> keysBefore;
};

void PrintTo(const BadKeyCase &c, std::ostream *os)
{
    *os << testsupport::escaped(c.kod);
}

using BadKeyLine = InTestFolder<::testing::TestWithParam<BadKeyCase>>;

TEST_P(BadKeyLine, StopsBeforeTheQuestionFile)
{
    write({.kod = GetParam().kod});
    EXPECT_EQ(load(), GetParam().message);

    const auto &kept = GetParam().keysBefore;
    // The vector counts from 0 and the bank from 1, hence the shift. The check after the loop
    // looks at the slot of the refused line itself: with {1, 2} kept, Keys[3] has to be 0.
    for (std::size_t i = 0; i < kept.size(); ++i)
        EXPECT_EQ(bank.Keys[i + 1], kept[i]) << "key " << i + 1;
    EXPECT_EQ(bank.Keys[kept.size() + 1], 0);
    EXPECT_FALSE(report.questionsCounted);
    EXPECT_TRUE(storedQuestions().empty());
}

// The number's form is checked, not its range: 6 and -1 are stored although a question has five
// choices. An empty line is refused even at the end of the file, unlike in vop.txt. The bytes of
// the fifth case appear in the message as UTF-8. In the last case the s suffix keeps the NUL, at
// which a plain literal would be cut off.
INSTANTIATE_TEST_SUITE_P(
    Keys, BadKeyLine,
    ::testing::Values(BadKeyCase{"1\r\n2\r\n3 \r\n4\r\n", "'3 ' is not a valid integer value", {1, 2}},
                      BadKeyCase{"1\r\n2\r\n\r\n", "'' is not a valid integer value", {1, 2}},
                      BadKeyCase{"\r\n", "'' is not a valid integer value", {}},
                      BadKeyCase{"\t1\r\n", "'\t1' is not a valid integer value", {}},
                      BadKeyCase{"\xEF\xFF\xF2\xFC\r\n", "'пять' is not a valid integer value", {}},
                      BadKeyCase{"4\r\n6\r\n-1\r\n7.0", "'7.0' is not a valid integer value", {4, 6, -1}},
                      // Found by fuzzing: a NUL in the line used to end the message right after the quote.
                      BadKeyCase{"2\r\n\0"s, "'\u2400' is not a valid integer value", {2}}));

struct QuestionCase {
    const char *what;
    std::string vop;
    Lines stored;
    std::optional<std::string> message; // nothing when the file is accepted
};

void PrintTo(const QuestionCase &c, std::ostream *os)
{
    *os << c.what;
}

using QuestionFile = InTestFolder<::testing::TestWithParam<QuestionCase>>;

TEST_P(QuestionFile, HoldsOnlyQuestionsThatCanBeDrawn)
{
    write({.vop = GetParam().vop});
    EXPECT_EQ(load(), GetParam().message);
    EXPECT_EQ(storedQuestions(), GetParam().stored);

    const bool accepted = !GetParam().message;
    EXPECT_EQ(report.questionsCounted, accepted);
    // A refused file leaves the counts at 0 even though the questions before the bad line remain
    // in the bank, so QuestionCount, not the filled slots, tells how many questions are usable.
    const auto counted = accepted ? static_cast<std::int32_t>(GetParam().stored.size()) : 0;
    EXPECT_EQ(report.questionCount, counted);
    EXPECT_EQ(bank.QuestionCount, counted);
    EXPECT_EQ(run.AskedCount, accepted ? 0 : 9);
    EXPECT_EQ(bank.Answers[1][1], accepted ? "A1" : "");
}

INSTANTIATE_TEST_SUITE_P(
    Lines, QuestionFile,
    ::testing::Values(
        QuestionCase{"last line without a break", "a\r\nb", {"a", "b"}, std::nullopt},
        QuestionCase{"LF alone ends no question", "a\nb\n", {"a\nb\n"}, std::nullopt},
        QuestionCase{"Ctrl-Z ends the list",
                     "a\r\nb\r\n\x1A"
                     "c\r\n",
                     {"a", "b"},
                     std::nullopt},
        QuestionCase{"empty file", "", {}, std::nullopt},
        QuestionCase{"empty lines at the end are dropped", "a\r\nb\r\n\r\n\r\n", {"a", "b"}, std::nullopt},
        QuestionCase{"only empty lines", "\r\n\r\n", {}, std::nullopt},
        QuestionCase{"a blank is text", "a\r\n \r\n", {"a", " "}, std::nullopt},
        QuestionCase{"empty line inside", "a\r\n\r\nb\r\n", {"a"}, "Порожнє питання в рядку 2 файлу vop.txt"},
        QuestionCase{"empty first line", "\r\na\r\n", {}, "Порожнє питання в рядку 1 файлу vop.txt"},
        QuestionCase{"empty line before the last",
                     crlfLines(30, [](int n) { return n == 17 ? "" : "q" + std::to_string(n); }), numbered("q", 16),
                     "Порожнє питання в рядку 17 файлу vop.txt"}));

struct LimitCase {
    const char *file;
    int lines;
    std::optional<std::string> message;
};

void PrintTo(const LimitCase &c, std::ostream *os)
{
    *os << c.lines << " lines in " << c.file;
}

using Limits = InTestFolder<::testing::TestWithParam<LimitCase>>;

// The file under test gets exactly the limit or one line more, while the other three keep their
// small defaults. In both cases the arrays have to be filled to their last slot, so a refusal does
// not undo what was stored.
TEST_P(Limits, StoreUpToTheArraysThenRefuse)
{
    const auto &limit = GetParam();
    const std::string file = limit.file;
    // Gives the keys 2, 3, 4, 5, 1 and round again, so a value stored one slot off differs from
    // what is expected there.
    const auto key = [](int n) { return std::to_string(n % 5 + 1); };
    const auto question = [](int n) { return "q" + std::to_string(n); };
    const auto answer = [](int n) { return "a" + std::to_string(n); };
    TestFolder files;
    if (file == "kod.txt")
        files.kod = crlfLines(limit.lines, key);
    else if (file == "vop.txt")
        files.vop = crlfLines(limit.lines, question) + "\r\n\r\n"; // blank tail lines are not counted
    else
        files.otv = crlfLines(limit.lines, answer);
    write(files);

    EXPECT_EQ(load(), limit.message);

    if (file == "kod.txt") {
        for (int n = 1; n <= quiz::MaxKeys; ++n)
            EXPECT_EQ(bank.Keys[n], n % 5 + 1) << "key " << n;
        EXPECT_EQ(report.questionsCounted, !limit.message);
    } else if (file == "vop.txt") {
        EXPECT_EQ(storedQuestions(), numbered("q", 40));
        EXPECT_EQ(report.questionsCounted, !limit.message);
        EXPECT_EQ(bank.QuestionCount, limit.message ? 0 : 40);
    } else {
        EXPECT_EQ(bank.Answers[1][1], "a1");
        EXPECT_EQ(bank.Answers[40][5], "a200");
    }
}

INSTANTIATE_TEST_SUITE_P(Arrays, Limits,
                         ::testing::Values(LimitCase{"kod.txt", 40, std::nullopt},
                                           LimitCase{"kod.txt", 41, "Файл kod.txt містить більше 40 ключів"},
                                           LimitCase{"vop.txt", 40, std::nullopt},
                                           LimitCase{"vop.txt", 41, "Файл vop.txt містить більше 40 питань"},
                                           LimitCase{"otv.txt", 200, std::nullopt},
                                           LimitCase{"otv.txt", 201,
                                                     "Файл otv.txt містить більше 200 рядків відповідей"}));

// The texts are views into the bytes read: they stay valid in a bank or a report that is made
// from the loaded one, however long it outlives it.
struct PassingOn {
    const char *what;
    // A plain function pointer is enough, since the lambdas in the table capture nothing. Each one
    // fills to and toReport from a freshly loaded pair.
    void (*pass)(const std::string &folder, quiz::TestBank &from, quiz::LoadReport &fromReport, quiz::TestBank &to,
                 quiz::LoadReport &toReport);
};

void PrintTo(const PassingOn &c, std::ostream *os)
{
    *os << c.what;
}

using LoadedTexts = InTestFolder<::testing::TestWithParam<PassingOn>>;

TEST_P(LoadedTexts, OutliveTheBankTheyWereLoadedInto)
{
    write({});
    quiz::TestBank bankLater;
    quiz::LoadReport reportLater;
    {
        // The originals live only in this inner block, so by the time of the assertions both are
        // destroyed and the texts depend on what the later bank and report hold themselves.
        quiz::TestBank loaded;
        quiz::LoadReport loadedReport;
        quiz::loadTest(folderPath(), TitleName, loaded, run, loadedReport);
        GetParam().pass(folderPath(), loaded, loadedReport, bankLater, reportLater);
    }
    EXPECT_EQ(reportLater.title, Title);
    EXPECT_EQ(reportLater.secondCaption, SecondCaption);
    EXPECT_EQ(bankLater.Questions[2], " \xCF\xE8\xF2\xE0\xED\xED\xFF ");
    EXPECT_EQ(bankLater.Questions[4], "Q4");
    EXPECT_EQ(bankLater.Answers[1][1], "A1");
    EXPECT_EQ(bankLater.Answers[4][3], "A18");
}

INSTANTIATE_TEST_SUITE_P(
    Banks, LoadedTexts,
    ::testing::Values(PassingOn{"copied",
                                [](const std::string &, auto &from, auto &fromReport, auto &to, auto &toReport) {
                                    to = from;
                                    toReport = fromReport;
                                }},
                      PassingOn{"moved",
                                [](const std::string &, auto &from, auto &fromReport, auto &to, auto &toReport) {
                                    to = std::move(from);
                                    toReport = std::move(fromReport);
                                }},
                      PassingOn{"copied, then the original loaded again",
                                [](const std::string &folder, auto &from, auto &fromReport, auto &to, auto &toReport) {
                                    to = from;
                                    toReport = fromReport;
                                    quiz::RunCounters again;
                                    // Loading into the original again replaces its contents while
                                    // the copy is still in use, so the loader must not reuse or
                                    // overwrite bytes that the copy's texts point to.
                                    quiz::loadTest(folder, TitleName, from, again, fromReport);
                                }}));

constexpr std::size_t MiB = 1u << 20;

// Bytes this process has read from files so far; none where the system does not count them.
std::optional<std::size_t> bytesReadSoFar()
{
    // On Linux this file lists name and value pairs, and rchar counts the bytes returned by read
    // calls, including those served from the page cache. That matters here because the files have
    // just been written and are probably cached. Where the file doesn't exist, the first
    // extraction fails and the result is empty.
    std::ifstream io("/proc/self/io");
    for (std::string name; io >> name;) {
        std::size_t value = 0;
        io >> value;
        if (name == "rchar:")
            return value;
    }
    return std::nullopt;
}

// A refusal is decided at the line that breaks the rule: the file is read no further than that,
// however much follows, and the message is the one a whole read gave.
struct RefusalCase {
    const char *what;
    std::optional<std::string> TestFolder::*member;
    std::string start; // followed by MiB * 16 of lines
    std::string message;
};

void PrintTo(const RefusalCase &c, std::ostream *os)
{
    *os << c.what;
}

using Refusal = InTestFolder<::testing::TestWithParam<RefusalCase>>;

TEST_P(Refusal, ReadsNoFurtherThanWhereItIsDecided)
{
    const auto &c = GetParam();
    TestFolder files;
    // A line is 30 letters plus the two-byte break, 32 bytes, so dividing by 32 gives 524288 lines
    // and exactly 16 MiB behind the deciding line.
    files.*c.member = c.start + crlfLines(int(MiB * 16 / 32), [](int) { return std::string(30, 'z'); });
    write(files);
    // Taken after the files are written and right before the load, so the difference covers the
    // load and little else.
    const auto before = bytesReadSoFar();
    if (!before)
        GTEST_SKIP() << "the system counts no bytes read";

    EXPECT_EQ(load(), c.message);

    // Reading the whole file would cost at least 16 MiB. The 4 MiB bound leaves room for buffering
    // and for the small files while still telling the two apart.
    EXPECT_LT(*bytesReadSoFar() - *before, 4 * MiB);
}

// In the 41st key case the deciding line is a row of z, which is no number either. The expected
// message is the one about the count, so the limit has to be checked before the line is parsed.
INSTANTIATE_TEST_SUITE_P(Files, Refusal,
                         ::testing::Values(RefusalCase{"the 41st key", &TestFolder::kod,
                                                       crlfLines(40, [](int) { return "1"; }),
                                                       "Файл kod.txt містить більше 40 ключів"},
                                           RefusalCase{"a key that is no number", &TestFolder::kod, "1\r\nx\r\n",
                                                       "'x' is not a valid integer value"},
                                           RefusalCase{"the 41st question", &TestFolder::vop,
                                                       crlfLines(40, [](int n) { return "q" + std::to_string(n); }),
                                                       "Файл vop.txt містить більше 40 питань"},
                                           RefusalCase{"an empty question", &TestFolder::vop, "q1\r\n\r\nq3\r\n",
                                                       "Порожнє питання в рядку 2 файлу vop.txt"},
                                           RefusalCase{"the 201st answer line", &TestFolder::otv,
                                                       crlfLines(200, [](int n) { return "a" + std::to_string(n); }),
                                                       "Файл otv.txt містить більше 200 рядків відповідей"}));

// A load holds on to what it keeps of each file, not to the file: a megabyte of lines that are
// not kept, before, between or after the kept ones, is given back, on a failure too.
struct HeldCase {
    const char *what;
    std::optional<std::string> TestFolder::*member;
    std::string bytes;
    std::optional<std::string> message;
    // Picks the texts to compare from the bank or the report, so a single test body serves the
    // title, question and answer files.
    Lines (*kept)(const quiz::TestBank &bank, const quiz::LoadReport &report); // of that file
    Lines expected;
};

void PrintTo(const HeldCase &c, std::ostream *os)
{
    *os << c.what;
}

using WhatALoadHolds = InTestFolder<::testing::TestWithParam<HeldCase>>;

// Adds up whole blocks rather than the texts that point into them, so a short text that keeps a
// large buffer alive shows at its full cost. A block held by both bank and report would count in
// both sums, which only makes the check stricter.
std::size_t heldSize(const quiz::HeldBytes &held)
{
    std::size_t size = 0;
    for (const auto &block : held)
        size += block->size();
    return size;
}

TEST_P(WhatALoadHolds, IsAboutWhatWasKept)
{
    const auto &c = GetParam();
    TestFolder files;
    files.*c.member = c.bytes;
    write(files);

    EXPECT_EQ(load(), c.message);
    EXPECT_EQ(c.kept(bank, report), c.expected);
    // The bound is tight for the answers: a1 to a200 take 18 + 270 + 404 = 692 bytes, but with
    // their line breaks they would take 1092 and exceed it.
    EXPECT_LT(heldSize(report.held) + heldSize(bank.held), 1024u);
}

Lines titleAndSecond(const quiz::TestBank &, const quiz::LoadReport &report)
{
    return {std::string(report.title), std::string(report.secondCaption)};
}

// Reads the two slots directly instead of using storedQuestions(), so an empty second slot appears
// in the result as an empty text.
Lines firstQuestions(const quiz::TestBank &bank, const quiz::LoadReport &)
{
    return {std::string(bank.Questions[1]), std::string(bank.Questions[2])};
}

Lines firstAndLastAnswer(const quiz::TestBank &bank, const quiz::LoadReport &)
{
    return {std::string(bank.Answers[1][1]), std::string(bank.Answers[40][5])};
}

// The number of abc lines, MiB / 8 = 131072, is even, so Title opens a new pair. With an odd
// number it would become the second caption of the last abc line.
INSTANTIATE_TEST_SUITE_P(
    Files, WhatALoadHolds,
    ::testing::Values(HeldCase{"the last pair after a megabyte of pairs",
                               &TestFolder::title,
                               crlfLines(MiB / 8, [](int) { return "abc"; }) + "Title\r\nSecond\r\n",
                               std::nullopt,
                               titleAndSecond,
                               {"Title", "Second"}},
                      HeldCase{"a megabyte of blank lines after the questions",
                               &TestFolder::vop,
                               "Q1\r\nQ2\r\n" + crlfLines(MiB / 2, [](int) { return ""; }),
                               std::nullopt,
                               firstQuestions,
                               {"Q1", "Q2"}},
                      HeldCase{"a megabyte after Ctrl-Z",
                               &TestFolder::vop,
                               "Q1\r\nQ2\r\n\x1A" + std::string(MiB, 'x'),
                               std::nullopt,
                               firstQuestions,
                               {"Q1", "Q2"}},
                      HeldCase{"a megabyte line past the last answer",
                               &TestFolder::otv,
                               crlfLines(200, [](int n) { return "a" + std::to_string(n); }) + std::string(MiB, 'x'),
                               "Файл otv.txt містить більше 200 рядків відповідей",
                               firstAndLastAnswer,
                               {"a1", "a200"}},
                      HeldCase{"a megabyte line after an empty question",
                               &TestFolder::vop,
                               "Q1\r\n\r\n" + std::string(MiB, 'x'),
                               "Порожнє питання в рядку 2 файлу vop.txt",
                               firstQuestions,
                               {"Q1", ""}}));

} // namespace
