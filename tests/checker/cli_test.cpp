// SPDX-License-Identifier: GPL-3.0-or-later
#include "checker/cli.h"

#include "checker/exitstatus.h"
#include "checker/utf8path.h"

#include "tests/support/scratch_folder.h"
#include "tests/support/test_files.h"

#include <gtest/gtest.h>

#include <functional>
#include <sstream>

namespace {

using Members = testsupport::TestFiles;
using testsupport::ScratchFolder;
using Args = std::vector<std::string>;

// Runs the checker's command line in process, one table row per call, and compares the exit status
// and a piece of each output stream. Every row starts from a fresh scratch folder with a
// two-question test in it. The row's args function may first change that test, then gives the
// arguments, which go to runChecker with two string streams in place of stdout and stderr. A
// separate test feeds a title of about four million bytes and bounds the size of the report.
struct CallRow {
    const char *name;
    // Sets up the scratch folder and gives the arguments; "test" holds a clean test.
    std::function<Args(const ScratchFolder &)> args;
    int status;
    const char *out; // a piece of what stdout must hold, or nothing
    const char *err;
};

// Only builds the path: nothing has to exist there, so rows also use it for "nowhere" and for
// copies still to be made.
std::string in(const ScratchFolder &scratch, const char *name)
{
    return checker::utf8Of(scratch.path() / name);
}

const CallRow CallRows[] = {
    {"NoArguments", [](const ScratchFolder &) { return Args{}; }, checker::BadUsage, "", "Використання:"},
    {"Help", [](const ScratchFolder &) { return Args{"--help"}; }, checker::Clean, "Коди виходу", ""},
    {"UnknownOption",
     [](const ScratchFolder &s) {
         return Args{in(s, "test"), "-v"};
     },
     checker::BadUsage, "", "Використання:"},
    {"TwoPaths",
     [](const ScratchFolder &s) {
         return Args{in(s, "test"), in(s, "test")};
     },
     checker::BadUsage, "", "Використання:"},
    {"FixWithoutFolder",
     [](const ScratchFolder &s) {
         return Args{in(s, "test"), "--fix"};
     },
     checker::BadUsage, "", "Використання:"},
    {"FixTwice",
     [](const ScratchFolder &s) {
         // Each --fix has a folder of its own, so the usage error comes from the repeated option
         // and not from a missing folder.
         return Args{"--fix", in(s, "a"), in(s, "test"), "--fix", in(s, "b")};
     },
     checker::BadUsage, "", "Використання:"},
    {"PathNotFound", [](const ScratchFolder &s) { return Args{in(s, "nowhere")}; }, checker::BadUsage, "",
     "Не знайдено"},
    {"FolderWithoutTitleFile",
     [](const ScratchFolder &s) {
         s.write("bare/vop.txt", "Q\r\n");
         return Args{in(s, "bare")};
     },
     checker::BadUsage, "", "немає файлу .tst"},
    {"FolderWithTwoTitleFiles",
     [](const ScratchFolder &s) {
         // The extension counts in capitals too, and the message names both files, other.TST
         // before test.tst.
         s.write("test/other.TST", "Other\r\n");
         return Args{in(s, "test")};
     },
     checker::BadUsage, "", "кілька файлів .tst (other.TST, test.tst)"},
    {"Folder", [](const ScratchFolder &s) { return Args{in(s, "test")}; }, checker::Clean, "Проблем не знайдено", ""},
    {"TitleFile", [](const ScratchFolder &s) { return Args{in(s, "test/test.tst")}; }, checker::Clean,
     "Кількість питань: 2", ""},
    {"FixBeforePath",
     [](const ScratchFolder &s) {
         return Args{"--fix", in(s, "copy"), in(s, "test")};
     },
     checker::Clean, "Виправлена копія", ""},
    {"FixTitleFileNamedAsKeyFile",
     [](const ScratchFolder &s) {
         // The title file given is itself called kod.txt, the name the copy needs for its key
         // file, so the copy is refused with NotDone.
         s.write("keytitle/kod.txt", "3\r\n1\r\n");
         s.write("keytitle/vop.txt", "Q1\r\nQ2\r\n");
         s.write("keytitle/otv.txt", std::string(10, 'A'));
         return Args{in(s, "keytitle/kod.txt"), "--fix", in(s, "copy")};
     },
     checker::NotDone, "", "файл назви тесту зветься так само, як файл даних «kod.txt»"},
    {"Warnings",
     [](const ScratchFolder &s) {
         // The second line holds key 9, outside 1 to 5. That is a warning with its line number,
         // not a failure to load.
         s.write("test/kod.txt", "3\r\n9\r\n");
         return Args{in(s, "test")};
     },
     checker::WarningsOnly, "kod.txt, рядок 2: ключ 9 не від 1 до 5", ""},
    {"PdfWithoutItsWriter",
     [](const ScratchFolder &s) {
         return Args{"--export", "pdf", in(s, "test"), in(s, "test.pdf")};
     },
     checker::NotDone, "", "PDF не зроблено: ця збірка не пише PDF"},
    {"LoadFails",
     [](const ScratchFolder &s) {
         // The blank after the 1 is the point of this row: the expected message quotes the value
         // as '1 ', blank included.
         s.write("test/kod.txt", "3\r\n1 \r\n");
         return Args{in(s, "test")};
     },
     checker::LoadFails, "Програма покаже повідомлення:\n    '1 ' is not a valid integer value.\n", ""},
    {"LoadFailsShowsSecondCaptionForCount",
     [](const ScratchFolder &s) {
         // Takes a file away from the test that the fixture has already written; the expected text
         // quotes the title file's second line.
         std::filesystem::remove(s.path() / "test/kod.txt");
         return Args{in(s, "test")};
     },
     checker::LoadFails, "на її місці буде другий рядок файлу назви «8 клас»", ""},
};

// GoogleTest finds this by argument type and prints the row's name on a failure instead of its raw
// bytes.
void PrintTo(const CallRow &row, std::ostream *out)
{
    *out << row.name;
}

class Call : public ::testing::TestWithParam<CallRow> {};

TEST_P(Call, GivesStatusAndSays)
{
    const auto &row = GetParam();
    const ScratchFolder scratch;
    scratch.writeTest(Members{});
    std::ostringstream out;
    std::ostringstream err;
    // args runs here, after writeTest, so a row can overwrite or remove the files of the standard
    // test.
    EXPECT_EQ(checker::runChecker(row.args(scratch), out, err), row.status) << out.str() << err.str();
    // An empty piece is found at position 0 of any text, so it leaves the stream unchecked rather
    // than asking for silence.
    EXPECT_NE(out.str().find(row.out), std::string::npos) << out.str();
    EXPECT_NE(err.str().find(row.err), std::string::npos) << err.str();
}

// Row names become parts of test names, so they must be unique and hold only letters, digits or
// underscores.
INSTANTIATE_TEST_SUITE_P(Rows, Call, ::testing::ValuesIn(CallRows),
                         [](const auto &row) { return std::string(row.param.name); });

// A title of megabytes is told by its start: the report is read on a screen.
TEST(Report, ShowsTheStartOfAHugeTitle)
{
    const ScratchFolder scratch;
    Members members;
    // Each round adds 5 bytes, so the loop stops after 800,000 rounds at exactly 4,000,000.
    std::string title;
    while (title.size() < 4'000'000)
        title += "\xD2\xE5\xEC\xE0 "; // "Тема " in Windows-1251
    members.title = title + "\r\n8 \xEA\xEB\xE0\xF1\r\n";
    scratch.writeTest(members);
    std::ostringstream out;
    std::ostringstream err;
    checker::runChecker({in(scratch, "test")}, out, err);
    EXPECT_NE(out.str().find("Назва тесту: «Тема Тема Тема"), std::string::npos) << out.str().substr(0, 200);
    // The ellipsis before the closing quote shows that the title was cut.
    EXPECT_NE(out.str().find("…»"), std::string::npos);
    EXPECT_LT(out.str().size(), 20'000U);
}

} // namespace
