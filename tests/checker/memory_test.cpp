// SPDX-License-Identifier: GPL-3.0-or-later
#include "checker/aiken.h"
#include "checker/cli.h"

#include "checker/exitstatus.h"
#include "checker/utf8path.h"

#include "tests/support/child_process.h"
#include "tests/support/memory_limit.h"
#include "tests/support/scratch_folder.h"
#include "tests/support/test_files.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <sstream>

#include <fcntl.h>
#include <unistd.h>

namespace {

using Members = testsupport::TestFiles;
using testsupport::ScratchFolder;

constexpr std::size_t MiB = 1u << 20;

// Fills a member with size bytes of piece, written in pieces so that the test itself stays small.
void fill(const std::filesystem::path &file, const std::string &piece, std::size_t size)
{
    std::string chunk;
    while (chunk.size() < MiB)
        chunk += piece;
    std::FILE *out = std::fopen(file.c_str(), "wb");
    ASSERT_NE(out, nullptr);
    for (std::size_t written = 0; written < size; written += chunk.size())
        ASSERT_EQ(std::fwrite(chunk.data(), 1, chunk.size(), out), chunk.size());
    ASSERT_EQ(std::fclose(out), 0);
}

std::vector<std::string> withFix(const std::filesystem::path &folder, bool fix)
{
    if (!fix)
        return {checker::utf8Of(folder)};
    return {checker::utf8Of(folder), "--fix", checker::utf8Of(folder.parent_path() / "copy")};
}

struct MemberRow {
    const char *name;
    const char *file;
    bool fix;
};

const MemberRow MemberRows[] = {
    {"TitleFile", "test.tst", false}, {"Keys", "kod.txt", false},          {"Questions", "vop.txt", false},
    {"Answers", "otv.txt", false},    {"QuestionsFixed", "vop.txt", true},
};

void PrintTo(const MemberRow &row, std::ostream *out)
{
    *out << row.name;
}

class CheckerMemory : public ::testing::TestWithParam<MemberRow> {};

// A string for each of millions of empty lines took 25 times the file's size.
TEST_P(CheckerMemory, FileOfEmptyLinesCostsAtMostTwiceItsSize)
{
    if (testsupport::AddressSanitized)
        GTEST_SKIP() << "AddressSanitizer keeps freed memory in quarantine: peaks say nothing here";
    const auto &row = GetParam();
    const ScratchFolder scratch;
    const auto titleFile = scratch.writeTest(Members{});
    constexpr std::size_t Size = 32 * MiB;
    fill(titleFile.parent_path() / row.file, "\r\n", Size);

    const auto run = testsupport::inChild([&](std::string &said) {
        const long before = testsupport::peakResidentKiB();
        std::ostringstream out;
        std::ostringstream err;
        const int status = checker::runChecker(withFix(titleFile.parent_path(), row.fix), out, err);
        said = std::to_string(testsupport::peakResidentKiB() - before) + " " + err.str();
        return status == checker::BadUsage ? 100 : 0;
    });
    ASSERT_EQ(run.status, 0) << run.said;
    const long grownKiB = std::stol(run.said);
    EXPECT_LE(static_cast<std::size_t>(grownKiB) * 1024, 2 * Size + 8 * MiB) << run.said;
}

INSTANTIATE_TEST_SUITE_P(Rows, CheckerMemory, ::testing::ValuesIn(MemberRows),
                         [](const auto &row) { return std::string(row.param.name); });

class CheckerOutOfMemory : public ::testing::TestWithParam<MemberRow> {};

// Memory running out is a load that fails, told with the file's name: not "std::bad_alloc", not
// the status of a copy that could not be written.
TEST_P(CheckerOutOfMemory, NamesTheFileWithStatus2)
{
    if (testsupport::AddressSanitized)
        GTEST_SKIP() << "AddressSanitizer cannot run under an address-space limit";
    const auto &row = GetParam();
    const ScratchFolder scratch;
    const auto titleFile = scratch.writeTest(Members{});
    const auto big = titleFile.parent_path() / row.file;
    // 256 MiB that take no disk: one line of NULs.
    const int fd = ::open(big.c_str(), O_WRONLY | O_TRUNC);
    ASSERT_GE(fd, 0);
    ASSERT_EQ(::ftruncate(fd, 256 * MiB), 0);
    ::close(fd);

    const auto run = testsupport::inChild([&](std::string &said) {
        std::ostringstream out;
        std::ostringstream err;
        if (!testsupport::limitAddressSpace(64 * MiB))
            return 100;
        const int status = checker::runChecker(withFix(titleFile.parent_path(), row.fix), out, err);
        said = out.str() + err.str();
        return status;
    });
    EXPECT_EQ(run.status, checker::LoadFails) << run.said;
    EXPECT_NE(run.said.find(std::string("Недостатньо пам'яті, щоб прочитати файл ") + row.file), std::string::npos)
        << run.said;
    EXPECT_EQ(run.said.find("bad_alloc"), std::string::npos) << run.said;
    EXPECT_FALSE(std::filesystem::exists(scratch.path() / "copy"));
}

INSTANTIATE_TEST_SUITE_P(Rows, CheckerOutOfMemory, ::testing::ValuesIn(MemberRows),
                         [](const auto &row) { return std::string(row.param.name); });

struct ExportRow {
    const char *name;
    const char *format;
    const char *letter; // what the question is made of
};

const ExportRow ExportRows[] = {
    {"Aiken", "aiken", "Q"},
    {"Gift", "gift", "Q"},
    {"MoodleXml", "moodle-xml", "Q"},
    {"GiftCyrillic", "gift", "\xCF"}, // "П": two bytes in UTF-8
};

void PrintTo(const ExportRow &row, std::ostream *out)
{
    *out << row.name;
}

class ExportMemory : public ::testing::TestWithParam<ExportRow> {};

// The export built its whole text, and each escaped text, as strings beside the loaded test: a
// 300 MB question took 2.15 GB. Streamed to the file, and recoded as it goes, it costs no more
// than the check before it.
TEST_P(ExportMemory, LongQuestionCostsLittleMoreThanTheLoad)
{
    if (testsupport::AddressSanitized)
        GTEST_SKIP() << "AddressSanitizer cannot run under an address-space limit";
    const ScratchFolder scratch;
    const auto titleFile = scratch.writeTest(Members{});
    constexpr std::size_t Size = 128 * MiB;
    const auto questions = titleFile.parent_path() / "vop.txt";
    fill(questions, GetParam().letter, Size);
    std::FILE *rest = std::fopen(questions.c_str(), "ab");
    ASSERT_NE(rest, nullptr);
    std::fputs(("\r\n" + testsupport::crlfLines(testsupport::Question, 1)).c_str(), rest);
    ASSERT_EQ(std::fclose(rest), 0);

    const auto run = testsupport::inChild([&](std::string &said) {
        if (!testsupport::limitAddressSpace(4 * Size))
            return 100;
        const long before = testsupport::peakResidentKiB();
        std::ostringstream out;
        std::ostringstream err;
        const int status = checker::runChecker(
            {"--export", GetParam().format, checker::utf8Of(titleFile), checker::utf8Of(scratch.path() / "out")}, out,
            err);
        said = std::to_string(testsupport::peakResidentKiB() - before) + " " + err.str();
        return status;
    });
    EXPECT_EQ(run.status, checker::Clean) << run.said;
    // The checker reads the file once more beside the loaded test: twice its size, then the export.
    EXPECT_LE(static_cast<std::size_t>(std::stol(run.said)) * 1024, 5 * Size / 2) << run.said;
    EXPECT_GT(std::filesystem::file_size(scratch.path() / "out"), Size);
}

INSTANTIATE_TEST_SUITE_P(Rows, ExportMemory, ::testing::ValuesIn(ExportRows),
                         [](const auto &row) { return std::string(row.param.name); });

// The import read on past the 41st question, which already refuses the file: a long line after
// it was copied three times over (its UTF-8, its Windows-1251 form and the question's text).
TEST(AikenImportMemory, NothingAfterTheFortyFirstQuestionIsRead)
{
    if (testsupport::AddressSanitized)
        GTEST_SKIP() << "AddressSanitizer keeps freed memory in quarantine: peaks say nothing here";
    constexpr std::size_t Size = 64 * MiB;
    std::string bytes;
    for (int i = 0; i < 41; ++i)
        bytes += "Q?\r\nA. a\r\nB. b\r\nC. c\r\nD. d\r\nE. e\r\nANSWER: A\r\n\r\n";
    bytes += "\r\n" + std::string(Size, 'Q') + "\r\n";

    const auto run = testsupport::inChild([&](std::string &said) {
        const long before = testsupport::peakResidentKiB();
        const auto read = checker::readAiken(bytes);
        said = std::to_string(testsupport::peakResidentKiB() - before);
        return read.problems.size() == 1 && read.problems[0].kind == checker::AikenProblem::Kind::TooManyQuestions ? 0
                                                                                                                   : 1;
    });
    ASSERT_EQ(run.status, 0) << run.said;
    EXPECT_LE(static_cast<std::size_t>(std::stol(run.said)) * 1024, 8 * MiB) << run.said;
}

} // namespace
