// SPDX-License-Identifier: GPL-3.0-or-later
// quiz::loadTest on a test folder made from the input.
//
// The input is a test folder as test_input.h reads it, written by bare names into a scratch
// folder that the process works in (so corpus and artifact paths given to it must be
// absolute); the loader is given that folder.
#include "fuzz/invariant.h"
#include "fuzz/test_input.h"

#include "quiz/error.h"
#include "quiz/loader.h"
#include "quiz/tointeger.h"
#include "quiz/utf8.h"

#include "tests/support/read_lines.h"

#include <array>
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include <unistd.h>

namespace {

using fuzz::check;
using Lines = std::vector<std::string>;

using fuzz::FileNames;
using fuzz::filesOf;
constexpr std::int32_t AskedBefore = 7; // the loader must set 0, and only when it counted

std::string scratchFolder;

void removeScratchFolder()
{
    if (scratchFolder.empty() || ::chdir(scratchFolder.c_str()) != 0)
        return;
    for (const char *name : FileNames)
        ::unlink(name);
    if (::chdir("/") == 0)
        ::rmdir(scratchFolder.c_str());
}

void writeFile(const char *name, const std::optional<std::string> &bytes)
{
    ::unlink(name);
    if (!bytes)
        return;
    std::FILE *f = std::fopen(name, "wb");
    check(f != nullptr, "cannot write the scratch folder");
    check(std::fwrite(bytes->data(), 1, bytes->size(), f) == bytes->size(), "short write to the scratch folder");
    check(std::fclose(f) == 0, "cannot close a scratch file");
}

bool isUtf8(std::string_view text)
{
    while (!text.empty()) {
        const auto d = quiz::decodeUtf8(text);
        if (!d.valid)
            return false;
        text.remove_prefix(d.length);
    }
    return true;
}

Lines linesOf(const std::optional<std::string> &file)
{
    if (!file)
        return {};
    const auto lines = testsupport::readLines(*file);
    return {lines.begin(), lines.end()};
}

// Line n (1-based) of a file, or nothing past its end.
std::optional<std::string> lineAt(const Lines &lines, std::size_t n)
{
    return n <= lines.size() ? std::optional(lines[n - 1]) : std::nullopt;
}

void checkTitle(const quiz::LoadReport &report, const std::optional<std::string> &titleFile)
{
    check(report.titleRead == titleFile.has_value(), "title read without a title file, or not read");
    if (!titleFile)
        return;
    const Lines lines = linesOf(titleFile);
    check(report.titleHadLines == !lines.empty(), "titleHadLines is wrong");
    // The last pair wins; an odd last line has no second caption.
    const std::size_t lastPair = lines.empty() ? 0 : (lines.size() - 1) / 2 * 2;
    check(report.title == (lines.empty() ? "" : lines[lastPair]), "the title is not the last pair's first line");
    check(report.secondCaption == (lastPair + 1 < lines.size() ? lines[lastPair + 1] : ""),
          "the second caption is not the last pair's second line");
}

// What is stored is the files' lines, at their places, inside the arrays' bounds.
void checkBank(const quiz::TestBank &bank, const std::array<std::optional<std::string>, 4> &files, bool loaded)
{
    check(bank.QuestionCount >= 0 && bank.QuestionCount <= quiz::MaxQuestions, "QuestionCount out of 0..40");
    check(bank.Keys[0] == 0 && bank.Questions[0].empty(), "element 0 was used");
    for (const auto &choices : bank.Answers)
        check(choices[0].empty(), "choice 0 was used");
    for (const auto &choice : bank.Answers[0])
        check(choice.empty(), "question 0 got choices");

    const Lines keys = linesOf(files[1]);
    const Lines questions = linesOf(files[2]);
    const Lines answers = linesOf(files[3]);
    for (std::size_t n = 1; n <= static_cast<std::size_t>(quiz::MaxQuestions); ++n) {
        const auto keyLine = lineAt(keys, n);
        if (bank.Keys[n] != 0)
            check(keyLine && quiz::toInteger(*keyLine) == bank.Keys[n], "a key that is not its line's value");
        if (loaded && keyLine)
            check(quiz::toInteger(*keyLine) == bank.Keys[n], "a loaded test lost a key");

        const auto questionLine = lineAt(questions, n);
        const bool counted = n <= static_cast<std::size_t>(bank.QuestionCount);
        if (!bank.Questions[n].empty())
            check(questionLine == bank.Questions[n], "a question that is not its line");
        if (loaded)
            check(counted == !bank.Questions[n].empty(), "a loaded test has an empty question or one not counted");

        for (std::size_t j = 1; j <= static_cast<std::size_t>(quiz::ChoicesPerQuestion); ++j) {
            const auto answerLine = lineAt(answers, (n - 1) * quiz::ChoicesPerQuestion + j);
            if (!bank.Answers[n][j].empty())
                check(answerLine == bank.Answers[n][j], "a choice that is not its line");
            if (loaded)
                check(bank.Answers[n][j] == answerLine.value_or(""), "a loaded test lost a choice");
        }
    }
}

// The key file is read before anything else can fail, so a bad line in its first 40 is what
// the load reports (however the line is shown in the message).
bool keyLineIsBad(const std::optional<std::string> &titleFile, const std::optional<std::string> &keyFile)
{
    if (!titleFile || !keyFile)
        return false;
    const Lines keys = linesOf(keyFile);
    for (std::size_t n = 1; n <= keys.size() && n <= static_cast<std::size_t>(quiz::MaxKeys); ++n) {
        if (!quiz::toInteger(keys[n - 1]))
            return true;
    }
    return false;
}

bool isKeyError(std::string_view message)
{
    constexpr std::string_view tail = "' is not a valid integer value";
    return message.starts_with('\'') && message.ends_with(tail) && message.size() > tail.size();
}

} // namespace

extern "C" int LLVMFuzzerInitialize(int *, char ***)
{
    const char *tmp = std::getenv("TMPDIR");
    std::string pattern = std::string(tmp != nullptr && *tmp != '\0' ? tmp : "/tmp") + "/kvartol-fuzz-XXXXXX";
    check(::mkdtemp(pattern.data()) != nullptr, "cannot make the scratch folder");
    scratchFolder = pattern;
    check(::chdir(scratchFolder.c_str()) == 0, "cannot enter the scratch folder");
    std::atexit(removeScratchFolder);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *data, std::size_t size)
{
    const auto files = filesOf(std::string_view(reinterpret_cast<const char *>(data), size));
    for (std::size_t i = 0; i < files.size(); ++i)
        writeFile(FileNames[i], files[i]);

    // On the heap and exactly its size, so a write past the bank is an overflow ASan sees.
    const auto bank = std::make_unique<quiz::TestBank>();
    quiz::RunCounters run;
    run.AskedCount = AskedBefore;
    quiz::LoadReport report;
    bool loaded = false;
    std::optional<std::string> message;
    try {
        quiz::loadTest(scratchFolder, FileNames[0], *bank, run, report);
        loaded = true;
    } catch (const quiz::Error &e) {
        message = e.what();
        check(!message->empty(), "an error without a message");
        check(isUtf8(*message), "an error message that is not UTF-8");
        if (!files[0])
            check(message == "File not found", "a missing title file is not 'File not found'");
    }
    if (keyLineIsBad(files[0], files[1]))
        check(message && isKeyError(*message), "a bad key line is not the error reported");

    check(!loaded || files[3].has_value(), "loaded without an answer file");
    check(report.questionsCounted == (run.AskedCount == 0), "AskedCount not reset exactly when counting");
    check(!report.questionsCounted || (files[1] && files[2]), "questions counted without their files");
    check(!loaded || report.questionsCounted, "loaded without counting the questions");
    check(report.questionCount == bank->QuestionCount, "the report's count is not the bank's");
    check(report.questionsCounted || bank->QuestionCount == 0, "a count set by a load that did not count");
    checkTitle(report, files[0]);
    checkBank(*bank, files, loaded);
    return 0;
}
