// SPDX-License-Identifier: GPL-3.0-or-later
#include "quiz/loader.h"

#include "quiz/cp1251.h"
#include "quiz/error.h"
#include "quiz/filebytes.h"
#include "quiz/keptlines.h"
#include "quiz/loadrules.h"
#include "quiz/outofmemory.h"
#include "quiz/textfile.h"

#include <cstdint>
#include <optional>
#include <string_view>

namespace quiz {

namespace {

// Every file's lines are walked, not collected: the bank keeps only what fits its arrays, so a
// file of millions of lines costs no more than its bytes. What is kept stays in the block the
// file was read into (KeptLines), so a load takes the largest file's size, not twice that.
// What stops a load is loadrules.h's, which the checker follows too; here it is told to the pupil.
// Each file is read only as far as its walk goes: a refusal at the start of a huge file reads
// no more of it.

// Refusing a file that is too long keeps the arrays' bounds and tells the teacher why.
Error tooManyLines(const char *file, std::int32_t limit, const char *what)
{
    return Error(std::string("Файл ") + file + " містить більше " + std::to_string(limit) + " " + what);
}

// The line as the teacher reads it in the message. A NUL would cut the message short wherever it
// is shown as a C string (the rest of the sentence lost), so it is shown by its symbol; a key line
// of megabytes is junk, and its start is enough to find it.
std::string shownLine(std::string_view line)
{
    constexpr std::size_t ShownLength = 200;
    const bool cut = line.size() > ShownLength;
    std::string shown;
    for (const char c : cp1251ToUtf8(line.substr(0, ShownLength))) {
        if (c == '\0')
            shown += "\u2400";
        else
            shown += c;
    }
    return cut ? shown + "\u2026" : shown;
}

void readTitle(const ReadFolder &folder, const std::string &titlePath, LoadReport &report)
{
    readFilePart(folder, titlePath, [&report](BoundedBlockRead &file) {
        KeptLines kept(file.block(), report.held);
        // Lines come in pairs and the last pair wins; an odd last line leaves the second caption empty.
        std::string_view title;
        std::string_view second;
        bool hadLines = false;
        for (LineReader lines(file); !lines.atEnd();) {
            title = lines.next();
            second = lines.atEnd() ? std::string_view() : lines.next();
            hadLines = true;
        }
        kept.keep(report.title, title);
        kept.keep(report.secondCaption, second);
        report.titleHadLines = hadLines;
    });
    report.titleRead = true;
}

void readKeys(const ReadFolder &folder, TestBank &bank)
{
    const auto store = [&bank](std::int32_t n, std::string_view line, std::optional<std::int32_t> key) {
        if (!key)
            throw Error("'" + shownLine(line) + "' is not a valid integer value");
        bank.Keys[static_cast<std::size_t>(n)] = *key;
    };
    readFilePart(folder, KeyFile, [&store](BoundedBlockRead &file) {
        if (walkKeys(LineReader(file), store) > MaxKeys)
            throw tooManyLines(KeyFile, MaxKeys, "ключів");
    });
}

void readQuestions(const ReadFolder &folder, TestBank &bank, RunCounters &run, LoadReport &report)
{
    readFilePart(folder, QuestionFile, [&](BoundedBlockRead &file) {
        KeptLines kept(file.block(), bank.held);
        const auto store = [&](std::int32_t n, std::string_view line) {
            kept.keep(bank.Questions[static_cast<std::size_t>(n)], line);
        };
        const auto refuse = [](std::int64_t firstEmpty, std::int64_t) {
            throw Error("Порожнє питання в рядку " + std::to_string(firstEmpty) + " файлу " + QuestionFile);
        };
        const auto count = walkQuestions(LineReader(file), store, refuse);
        if (count > MaxQuestions)
            throw tooManyLines(QuestionFile, MaxQuestions, "питань");
        bank.QuestionCount = static_cast<std::int32_t>(count);
    });
    report.questionsCounted = true;
    report.questionCount = bank.QuestionCount;
    run.AskedCount = 0;
}

void readAnswers(const ReadFolder &folder, TestBank &bank)
{
    readFilePart(folder, AnswerFile, [&bank](BoundedBlockRead &file) {
        KeptLines kept(file.block(), bank.held);
        const auto store = [&](std::int32_t, std::int32_t question, std::int32_t choice, std::string_view line) {
            kept.keep(bank.Answers[static_cast<std::size_t>(question)][static_cast<std::size_t>(choice)], line);
        };
        if (walkAnswers(LineReader(file), store) > MaxAnswerLines)
            throw tooManyLines(AnswerFile, MaxAnswerLines, "рядків відповідей");
    });
}

} // namespace

void loadTest(const std::string &folder, const std::string &titlePath, TestBank &bank, RunCounters &run,
              LoadReport &report)
{
    // The order is fixed: a failure leaves exactly the steps before it done. Each step reads a
    // file, so memory may run out in any of them, and the message names its file.
    std::optional<ReadFolder> in;
    readingFile(titlePath, [&] {
        in.emplace(folder);
        readTitle(*in, titlePath, report);
    });
    readingFile(KeyFile, [&] { readKeys(*in, bank); });
    readingFile(QuestionFile, [&] { readQuestions(*in, bank, run, report); });
    readingFile(AnswerFile, [&] { readAnswers(*in, bank); });
}

} // namespace quiz
