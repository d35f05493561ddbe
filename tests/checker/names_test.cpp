// SPDX-License-Identifier: GPL-3.0-or-later
#include "checker/check.h"

#include "checker/cli.h"
#include "checker/exitstatus.h"
#include "checker/utf8path.h"

#include "tests/support/read_back.h"
#include "tests/support/scratch_folder.h"
#include "tests/support/test_files.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <set>
#include <sstream>

namespace {

using checker::Fault;
using Members = testsupport::TestFiles;
using testsupport::ScratchFolder;

// Names as a Windows archive unpacked as it is leaves them: Windows-1251 bytes.
const std::string FolderInWindows1251 = "\xD2\xE5\xF1\xF2";    // "Тест"
// Differs from the folder's name in the first byte, F2 for "т" against D2 for "Т". Both end their
// Cyrillic part in E5 F1 F2, so the test can look for that tail whichever name is at fault.
const std::string TitleInWindows1251 = "\xF2\xE5\xF1\xF2.tst"; // "тест.tst"

// The test lies at outer/folder/title inside the scratch folder. An empty list of faults means a
// ready test and exit status 0; otherwise the status is that of warnings.
struct NameRow {
    const char *name;
    std::string outer; // a folder around the test folder
    std::string folder;
    std::string title;
    std::vector<Fault> faults;
    const char *summary;
};

// The outer folder's row shows that the whole path counts, not just the test's own folder. With
// both names at fault the folder's finding comes first, because the lists are compared in order.
const NameRow NameRows[] = {
    {"Utf8", "уроки", "Тест", "тест.tst", {}, "тест готовий (код виходу 0)"},
    {"FolderInWindows1251",
     "уроки",
     FolderInWindows1251,
     "test.tst",
     {Fault::FolderNameNotUtf8},
     "програма може його не відкрити (код виходу 1)"},
    {"OuterFolderInWindows1251",
     FolderInWindows1251,
     "test",
     "test.tst",
     {Fault::FolderNameNotUtf8},
     "програма може його не відкрити (код виходу 1)"},
    {"TitleFileInWindows1251",
     "уроки",
     "test",
     TitleInWindows1251,
     {Fault::TitleNameNotUtf8},
     "програма може його не відкрити (код виходу 1)"},
    {"BothInWindows1251",
     "уроки",
     FolderInWindows1251,
     TitleInWindows1251,
     {Fault::FolderNameNotUtf8, Fault::TitleNameNotUtf8},
     "програма може його не відкрити (код виходу 1)"},
};

// Prints the ASCII label, so raw Windows-1251 bytes stay out of the test's own messages.
void PrintTo(const NameRow &row, std::ostream *out)
{
    *out << row.name;
}

class Names : public ::testing::TestWithParam<NameRow> {};

// The program decodes names as UTF-8: such a folder is never called ready.
TEST_P(Names, NotUtf8IsToldWithAdvice)
{
    const auto &row = GetParam();
#ifdef _WIN32
    // Windows keeps names as UTF-16, so a name of arbitrary bytes cannot be made there; the Utf8
    // row still runs.
    if (!row.faults.empty())
        GTEST_SKIP() << testsupport::NoBytesNamesOnWindows;
#endif
    const ScratchFolder scratch;
    const auto written = scratch.writeTest(Members{}, row.outer + "/" + row.folder);
    // writeTest names the title file itself, so the row's name is given by renaming it in place.
    const auto titleFile = written.parent_path() / checker::pathFromUtf8(row.title);
    std::filesystem::rename(written, titleFile);

    const auto result = checker::checkTest(titleFile);
    std::vector<Fault> faults;
    for (const auto &f : result.findings)
        faults.push_back(f.fault);
    // The files themselves have no faults, so the findings must be exactly those of the names.
    EXPECT_EQ(faults, row.faults);

    std::ostringstream out;
    std::ostringstream err;
    // Given the folder, not the title file as above, so the command also has to find a title file
    // with such a name.
    const int status = checker::runChecker({checker::utf8Of(titleFile.parent_path())}, out, err);
    EXPECT_EQ(status, row.faults.empty() ? checker::Clean : checker::WarningsOnly);
    EXPECT_NE(out.str().find(row.summary), std::string::npos) << out.str();
    // Shown so the terminal can print it, with what Windows-1251 makes of it and what to do.
    if (!row.faults.empty()) {
        // The doubled backslashes look for the printable text \xE5\xF1\xF2, not for the three
        // bytes.
        EXPECT_NE(out.str().find("\\xE5\\xF1\\xF2"), std::string::npos) << out.str();
        EXPECT_NE(out.str().find("запишіть виправлену копію тесту"), std::string::npos) << out.str();
    }
    // Checked for the Utf8 row too. Well-formed UTF-8 cannot hold these bytes in a row, since E5
    // must be followed by a byte from 80 to BF, so a match means a name was printed raw.
    EXPECT_EQ(out.str().find("\xE5\xF1\xF2"), std::string::npos) << "raw bytes printed";
}

INSTANTIATE_TEST_SUITE_P(Rows, Names, ::testing::ValuesIn(NameRows),
                         [](const auto &row) { return std::string(row.param.name); });

// Teachers name their folders in Ukrainian: such paths go in and come out as UTF-8 on every
// system (on Windows a path built from a plain string would be read in the ANSI code page).
TEST(CyrillicPath, IsCheckedFixedExportedAndImportedInto)
{
    const ScratchFolder scratch;
    const auto written = scratch.writeTest(Members{}, "Тести з історії/Тест 1");
    const auto titleFile = written.parent_path() / checker::pathFromUtf8("тест.tst");
    std::filesystem::rename(written, titleFile);
    // The folder around the test's own folder. The copy, the export and the import are all made
    // here, beside the test and not inside it.
    const auto lessons = titleFile.parent_path().parent_path();
    // Replaces said on each run with both streams, output first, so a failure message shows that
    // run alone.
    const auto run = [](const std::vector<std::string> &args, std::string &said) {
        std::ostringstream out;
        std::ostringstream err;
        const int status = checker::runChecker(args, out, err);
        said = out.str() + err.str();
        return status;
    };
    std::string said;

    EXPECT_EQ(run({checker::utf8Of(titleFile.parent_path())}, said), checker::Clean) << said;
    EXPECT_NE(said.find("Тест: " + checker::utf8Of(titleFile)), std::string::npos) << said;

    const auto copy = lessons / checker::pathFromUtf8("Виправлений");
    EXPECT_EQ(run({checker::utf8Of(titleFile.parent_path()), "--fix", checker::utf8Of(copy)}, said), checker::Clean)
        << said;
    EXPECT_NE(said.find("Виправлена копія: " + checker::utf8Of(copy)), std::string::npos) << said;
    // The whole set is compared: the copy keeps the title file's Cyrillic name and holds nothing
    // besides the four files.
    EXPECT_EQ(testsupport::entriesOf(copy), (std::set<std::string>{"kod.txt", "otv.txt", "тест.tst", "vop.txt"}));

    const auto exported = lessons / checker::pathFromUtf8("тест для Moodle.txt");
    EXPECT_EQ(run({"--export", "aiken", checker::utf8Of(titleFile), checker::utf8Of(exported)}, said), checker::Clean)
        << said;
    // Stops here without the file, since the import below reads it.
    ASSERT_TRUE(std::filesystem::is_regular_file(exported)) << said;

    const auto imported = lessons / checker::pathFromUtf8("З Moodle");
    EXPECT_EQ(run({"--import-aiken", checker::utf8Of(exported), checker::utf8Of(imported)}, said), checker::Clean)
        << said;
    // The title file takes its name from the imported file: "тест для Moodle.txt" gives "тест для
    // Moodle.tst".
    EXPECT_EQ(testsupport::entriesOf(imported),
              (std::set<std::string>{"kod.txt", "otv.txt", "тест для Moodle.tst", "vop.txt"}));
}

} // namespace
