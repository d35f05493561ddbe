// SPDX-License-Identifier: GPL-3.0-or-later
// The test on paper, read back: the PDF's own dictionaries everywhere, its text, page size and
// fonts through poppler's tools where they are installed (under Wine: pdf_text_wine.sh).
#include "checker/check.h"
#include "checker/cli.h"
#include "checker/exitstatus.h"
#include "checker/pdf/pdfexport.h"
#include "checker/utf8path.h"

#include "quiz/cp1251.h"

#include "tests/support/read_back.h"
#include "tests/support/scratch_folder.h"
#include "tests/support/test_files.h"

#include <gtest/gtest.h>

#include <QGuiApplication>

#include <cstdio>
#ifndef _WIN32
#include <sys/wait.h>
#endif
#include <sstream>
#include <string>
#include <thread>
#include <vector>

namespace {

using testsupport::ScratchFolder;

struct Exported {
    int status = 0;
    std::string out;
    std::string err;
};

Exported exportPdf(const std::filesystem::path &test, const std::filesystem::path &pdf)
{
    std::ostringstream out;
    std::ostringstream err;
    const int status =
        checker::runChecker({"--export", "pdf", checker::utf8Of(test), checker::utf8Of(pdf)}, out, err, checker::pdfOf);
    return {status, out.str(), err.str()};
}

std::size_t count(const std::string &text, const std::string &piece)
{
    std::size_t n = 0;
    for (auto at = text.find(piece); at != std::string::npos; at = text.find(piece, at + piece.size()))
        ++n;
    return n;
}

#ifndef _WIN32
struct Said {
    int status = -1; // the exit status, -1 where it did not exit
    std::string text;
};

// A shell command's standard output, each run under its own time limit.
Said said(const std::string &command)
{
    Said said;
    std::FILE *pipe = ::popen(("timeout 60 " + command).c_str(), "r");
    if (!pipe)
        return said;
    char buffer[4096];
    for (std::size_t n; (n = std::fread(buffer, 1, sizeof buffer, pipe)) > 0;)
        said.text.append(buffer, n);
    const int status = ::pclose(pipe);
    if (WIFEXITED(status))
        said.status = WEXITSTATUS(status);
    return said;
}
#endif

// What a poppler tool says of the file, or nothing where it is not installed.
std::optional<std::string> poppler(const char *tool, const std::filesystem::path &pdf)
{
#ifdef _WIN32
    (void)tool;
    (void)pdf;
    return std::nullopt;
#else
    const std::string path = std::string("/usr/bin/") + tool;
    if (!std::filesystem::exists(path))
        return std::nullopt;
    const auto command = path + " '" + pdf.string() + "'" + (std::string(tool) == "pdftotext" ? " -" : "");
    auto run = said(command);
    EXPECT_EQ(run.status, 0) << command;
    return std::move(run.text);
#endif
}

// The pieces in this order in text, each after the one before; gives the first that is not.
std::string missingInOrder(const std::string &text, const std::vector<std::string> &pieces)
{
    std::size_t at = 0;
    for (const auto &piece : pieces) {
        const auto found = text.find(piece, at);
        if (found == std::string::npos)
            return piece;
        at = found + piece.size();
    }
    return {};
}

// pdftotext's pages, each with its wrapped lines joined again by blanks.
std::vector<std::string> pagesOf(const std::string &text)
{
    std::vector<std::string> pages(1);
    for (const char c : text) {
        if (c == '\f')
            pages.emplace_back();
        else
            pages.back() += c == '\n' ? ' ' : c;
    }
    if (pages.back().find_first_not_of(' ') == std::string::npos)
        pages.pop_back();
    return pages;
}

constexpr const char *NoPoppler = "no poppler-utils here (under Wine the host reads the text: pdf_text_wine.sh)";

// The test exported, its pages as pdftotext reads them; nothing where poppler's tools are missing.
std::optional<std::vector<std::string>> pagesExported(const std::filesystem::path &test, const ScratchFolder &scratch)
{
    const auto pdf = scratch.path() / "read.pdf";
    const auto run = exportPdf(test, pdf);
    EXPECT_EQ(run.status, checker::Clean) << run.err;
    const auto text = poppler("pdftotext", pdf);
    if (!text)
        return std::nullopt;
    return pagesOf(*text);
}

std::string shown(const std::vector<std::string> &pages)
{
    std::string text;
    for (const auto &page : pages)
        text += page + "\n---\n";
    return text;
}

// The first page of the key, which starts a page of its own.
std::size_t keyPageOf(const std::vector<std::string> &pages)
{
    std::size_t page = 0;
    while (page < pages.size() && !pages[page].starts_with("Ключ відповідей"))
        ++page;
    return page;
}

TEST(PdfExport, SampleIsA4WithItsFaceEmbedded)
{
    const ScratchFolder scratch;
    const auto pdf = scratch.path() / "sample.pdf";
    const auto run = exportPdf(KVARTOL_SAMPLE_DIR, pdf);
    ASSERT_EQ(run.status, checker::Clean) << run.err;
    EXPECT_NE(run.out.find("Експортовано у PDF: 12 питань у файл"), std::string::npos) << run.out;
    EXPECT_EQ(run.err, "");
    const auto bytes = testsupport::fileBytes(pdf);
    ASSERT_TRUE(bytes.starts_with("%PDF-"));
    // Every page A4 (595 by 842 points), the face embedded and the text mapped back to Unicode.
    EXPECT_GE(count(bytes, "/MediaBox [0 0 595.000000 842.000000]"), 2U);
    EXPECT_EQ(count(bytes, "/MediaBox"), count(bytes, "/MediaBox [0 0 595.000000 842.000000]"));
    EXPECT_GE(count(bytes, "/BaseFont /LiberationSans"), 1U);
    EXPECT_GE(count(bytes, "/FontFile2"), 1U);
    EXPECT_EQ(count(bytes, "/FontFile2"), count(bytes, "/Type /FontDescriptor"));
    EXPECT_GE(count(bytes, "/ToUnicode"), 1U);
}

TEST(PdfExport, SampleHasTheTitleQuestionsChoicesAndThenTheKey)
{
    const ScratchFolder scratch;
    const auto read = pagesExported(KVARTOL_SAMPLE_DIR, scratch);
    if (!read)
        GTEST_SKIP() << NoPoppler;
    const auto &pages = *read;
    const auto check = checker::checkTest(KVARTOL_SAMPLE_DIR "/heohrafiia.tst");
    const auto &bank = check.bank;
    const auto utf8 = [](std::string_view cp1251) { return quiz::cp1251ToUtf8(cp1251); };
    std::vector<std::string> questions{utf8(check.load.title)};
    std::vector<std::string> key{"Ключ відповідей"};
    for (int n = 1; n <= bank.QuestionCount; ++n) {
        questions.push_back(std::to_string(n) + ". " + utf8(bank.Questions[n]));
        for (int j = 1; j <= 5; ++j)
            questions.push_back(std::to_string(j) + ") " + utf8(bank.Answers[n][j]));
        key.push_back(std::to_string(n) + ". варіант " + std::to_string(bank.Keys[n]) + ": " +
                      utf8(bank.Answers[n][bank.Keys[n]]));
    }
    // The key starts a page of its own, after every question.
    const auto keyPage = keyPageOf(pages);
    ASSERT_LT(keyPage, pages.size()) << shown(pages);
    std::string before;
    for (std::size_t page = 0; page < keyPage; ++page)
        before += pages[page];
    EXPECT_EQ(missingInOrder(before, questions), "") << shown(pages);
    std::string after;
    for (auto page = keyPage; page < pages.size(); ++page)
        after += pages[page];
    EXPECT_EQ(missingInOrder(after, key), "") << shown(pages);
    EXPECT_EQ(after.find(") "), std::string::npos) << "a choice after the key's heading";

    const auto pdf = scratch.path() / "read.pdf";
    const auto info = poppler("pdfinfo", pdf);
    ASSERT_TRUE(info);
    EXPECT_NE(info->find("595 x 842 pts (A4)"), std::string::npos) << *info;
    // pdffonts: a heading of two lines, then a row per face with "yes" in its "emb" column.
    const auto fonts = poppler("pdffonts", pdf);
    ASSERT_TRUE(fonts);
    std::istringstream rows(*fonts);
    std::string row;
    std::getline(rows, row);
    std::getline(rows, row);
    int faces = 0;
    while (std::getline(rows, row)) {
        ++faces;
        EXPECT_NE(row.find("LiberationSans"), std::string::npos) << row;
        EXPECT_NE(row.find(" yes "), std::string::npos) << "not embedded: " << row;
    }
    EXPECT_GE(faces, 1);
}

// The title and the choices are captions, drawn by the "&" rule; the question box shows its
// text as it is.
TEST(PdfExport, AmpersandsShowAsThePupilSeesThem)
{
    const ScratchFolder scratch;
    testsupport::TestFiles files;
    files.title = "Tom && Jerry\r\n";
    files.kod = "2\r\n";
    files.vop = "Salt && pepper?\r\n";
    files.otv = "&Yes\r\nNo && never\r\nC\r\nD\r\nE\r\n";
    const auto read = pagesExported(scratch.writeTest(files), scratch);
    if (!read)
        GTEST_SKIP() << NoPoppler;
    const auto &pages = *read;
    ASSERT_EQ(pages.size(), 2U) << shown(pages);
    EXPECT_EQ(missingInOrder(pages[0], {"Tom & Jerry", "1. Salt && pepper?", "1) Yes", "2) No & never"}), "")
        << shown(pages);
    EXPECT_EQ(pages[0].find("&Yes"), std::string::npos) << shown(pages);
    EXPECT_EQ(missingInOrder(pages[1], {"Ключ відповідей: Tom & Jerry", "1. варіант 2: No & never"}), "")
        << shown(pages);
}

// Long texts wrap; a question starts a new page rather than leave its choices on the next,
// and one taller than a page runs on over the pages, all of it there.
TEST(PdfExport, QuestionsStayWithTheirChoices)
{
    const ScratchFolder scratch;
    testsupport::TestFiles files;
    files.title = "Long\r\n";
    files.kod = std::string();
    files.vop = std::string();
    files.otv = std::string();
    const auto words = [](const std::string &label, int count) {
        std::string text;
        for (int i = 1; i <= count; ++i)
            text += label + "w" + std::to_string(i) + " ";
        return text;
    };
    constexpr int Questions = 30;
    for (int n = 1; n <= Questions; ++n) {
        *files.kod += "1\r\n";
        // The last one alone is taller than a page.
        *files.vop += words("q" + std::to_string(n), n == Questions ? 2000 : 25) + "\r\n";
        for (int j = 1; j <= 5; ++j)
            *files.otv += words("c" + std::to_string(n) + "x" + std::to_string(j), 12) + "\r\n";
    }
    const auto read = pagesExported(scratch.writeTest(files), scratch);
    if (!read)
        GTEST_SKIP() << NoPoppler;
    const auto &pages = *read;
    const auto keyPage = keyPageOf(pages);
    ASSERT_GT(keyPage, 3U) << shown(pages);
    std::string questions;
    for (int n = 1; n < Questions; ++n) {
        const auto number = std::to_string(n);
        const auto first = "q" + number + "w1 ";
        const auto last = "c" + number + "x5w12 ";
        std::optional<std::size_t> starts;
        std::optional<std::size_t> ends;
        for (std::size_t page = 0; page < keyPage; ++page) {
            if (pages[page].find(first) != std::string::npos)
                starts = page;
            if (pages[page].find(last) != std::string::npos)
                ends = page;
        }
        EXPECT_TRUE(starts) << "question " << n;
        EXPECT_EQ(starts, ends) << "question " << n << " is split from its choices";
    }
    std::string all;
    for (std::size_t page = 0; page < keyPage; ++page)
        all += pages[page];
    std::vector<std::string> tall;
    for (int i = 1; i <= 2000; ++i)
        tall.push_back("q" + std::to_string(Questions) + "w" + std::to_string(i) + " ");
    tall.push_back("5) c" + std::to_string(Questions) + "x5w1 ");
    EXPECT_EQ(missingInOrder(all, tall), "") << shown(pages);
}

// The teachers' window makes it off its own thread, on its own application object.
TEST(PdfExport, MadeOffTheWindowsThread)
{
    int argc = 3;
    char program[] = "kvartol_check_pdf_test";
    char option[] = "-platform";
    // The platform the command line takes: under Wine offscreen has no faces unless told a folder.
#ifdef _WIN32
    char platform[] = "windows";
#else
    char platform[] = "offscreen";
#endif
    char *argv[] = {program, option, platform, nullptr};
    const QGuiApplication application(argc, argv);
    const ScratchFolder scratch;
    const auto pdf = scratch.path() / "thread.pdf";
    Exported run;
    std::thread work([&] { run = exportPdf(KVARTOL_SAMPLE_DIR, pdf); });
    work.join();
    EXPECT_EQ(run.status, checker::Clean) << run.err;
    EXPECT_EQ(QCoreApplication::instance(), &application);
    const auto bytes = testsupport::fileBytes(pdf);
    EXPECT_GE(count(bytes, "/BaseFont /LiberationSans"), 1U);
    EXPECT_EQ(count(bytes, "/MediaBox"), 3U);
}

#ifndef _WIN32
// Where the face is missing the command says so, and writes nothing: no PDF in another face.
TEST(PdfExport, WithoutTheFaceNothingIsWritten)
{
    const ScratchFolder scratch;
    const auto config =
        scratch.write("fonts.conf", "<?xml version=\"1.0\"?>\n<fontconfig><cachedir>" +
                                        (scratch.path() / "cache").string() + "</cachedir></fontconfig>\n");
    const auto pdf = scratch.path() / "none.pdf";
    const auto run = said("env FONTCONFIG_FILE='" + config.string() + "' " KVARTOL_CHECK_EXE " --export pdf '" +
                          std::string(KVARTOL_SAMPLE_DIR) + "' '" + pdf.string() + "' 2>&1");
    EXPECT_EQ(run.status, checker::NotDone) << run.text;
    EXPECT_NE(run.text.find("PDF не зроблено: немає шрифту Liberation Sans"), std::string::npos) << run.text;
    EXPECT_FALSE(std::filesystem::exists(pdf));
}
#endif

TEST(PdfExport, AFileThatExistsStays)
{
    const ScratchFolder scratch;
    const auto test = scratch.writeTest({});
    const auto pdf = scratch.write("there.pdf", "the teacher's own");
    const auto run = exportPdf(test, pdf);
    EXPECT_EQ(run.status, checker::NotDone);
    EXPECT_NE(run.err.find("уже існує"), std::string::npos) << run.err;
    EXPECT_EQ(testsupport::fileBytes(pdf), "the teacher's own");
}

} // namespace
