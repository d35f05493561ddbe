#include "loader.h"

#include "cp1251.h"
#include "error.h"
#include "filebytes.h"
#include "textfile.h"

#include <string_view>
#include <vector>

namespace quiz {

namespace {

constexpr const char *KeyFile = "kod.txt";
constexpr const char *QuestionFile = "vop.txt";
constexpr const char *AnswerFile = "otv.txt";

std::vector<std::string> linesOf(const std::string &path)
{
    return readLines(readFileBytes(path));
}

// Refusing a file that is too long keeps the arrays' bounds and tells the teacher why.
Error tooManyLines(const char *file, std::int32_t limit, const char *what)
{
    return Error(std::string("Файл ") + file + " містить більше " + std::to_string(limit) + " " + what);
}

void readTitle(const std::string &titlePath, LoadReport &report)
{
    const auto lines = linesOf(titlePath);
    // Lines come in pairs and the last pair wins; an odd last line leaves the second caption empty.
    std::string title;
    std::string second;
    for (std::size_t i = 0; i < lines.size(); i += 2) {
        title = lines[i];
        second = i + 1 < lines.size() ? lines[i + 1] : std::string();
    }
    report.titleRead = true;
    report.titleHadLines = !lines.empty();
    report.title = std::move(title);
    report.secondCaption = std::move(second);
}

void readKeys(TestBank &bank)
{
    const auto lines = linesOf(KeyFile);
    for (std::size_t i = 0; i < lines.size(); ++i) {
        const auto n = static_cast<std::int32_t>(i) + 1;
        if (n > MaxKeys)
            throw tooManyLines(KeyFile, MaxKeys, "ключів");
        const auto key = toInteger(lines[i]);
        if (!key)
            throw Error("'" + cp1251ToUtf8(lines[i]) + "' is not a valid integer value");
        bank.Keys[static_cast<std::size_t>(n)] = *key;
    }
}

void readQuestions(TestBank &bank, RunCounters &run, LoadReport &report)
{
    auto lines = linesOf(QuestionFile);
    // Blank lines at the end are left over from editing, not questions; one inside the list
    // could never be drawn, so the teacher is told where it is.
    while (!lines.empty() && lines.back().empty())
        lines.pop_back();

    std::int32_t count = 0;
    for (auto &line : lines) {
        const std::int32_t n = count + 1;
        if (n > MaxQuestions)
            throw tooManyLines(QuestionFile, MaxQuestions, "питань");
        if (line.empty())
            throw Error("Порожнє питання в рядку " + std::to_string(n) + " файлу " + QuestionFile);
        bank.Questions[static_cast<std::size_t>(n)] = std::move(line);
        count = n;
    }
    bank.QuestionCount = count;
    report.questionsCounted = true;
    report.questionCount = count;
    run.AskedCount = 0;
}

void readAnswers(TestBank &bank)
{
    const auto lines = linesOf(AnswerFile);
    for (std::size_t i = 0; i < lines.size(); ++i) {
        if (i >= static_cast<std::size_t>(MaxAnswerLines))
            throw tooManyLines(AnswerFile, MaxAnswerLines, "рядків відповідей");
        const auto question = i / ChoicesPerQuestion + 1;
        const auto choice = i % ChoicesPerQuestion + 1;
        bank.Answers[question][choice] = lines[i];
    }
}

} // namespace

void loadTest(const std::string &titlePath, TestBank &bank, RunCounters &run, LoadReport &report)
{
    // The order is fixed: a failure leaves exactly the steps before it done.
    readTitle(titlePath, report);
    readKeys(bank);
    readQuestions(bank, run, report);
    readAnswers(bank);
}

} // namespace quiz
