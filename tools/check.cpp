/*
 * Checks the files of a test in two ways and gathers the outcome in one result. First the test is
 * loaded with the quiz loader and its error message, if any, is kept. Then each file is read again
 * on its own and examined line by line, so that faults beyond the one that stopped the load are
 * found too. Last, the numbers of keys and answers are compared with the number of questions. The
 * findings are sorted by load order and line, which loadStopper() relies on to return the first
 * one that stops a load.
 */
#include "check.h"

#include "exitstatus.h"
#include "lineruns.h"
#include "testfiles.h"
#include "utf8text.h"

#include "quiz/error.h"
#include "quiz/testbank.h"
#include "quiz/textfile.h"
#include "quiz/workingfolder.h"

#include <algorithm>
#include <map>
#include <tuple>

namespace checker {

// A fault not listed here counts as a mere warning, so a new one that stops the load has to be
// added.
bool stopsLoad(Fault fault)
{
    switch (fault) {
    case Fault::CannotRead:
    case Fault::TooManyLines:
    case Fault::KeyNotANumber:
    case Fault::KeyBlanks:
    case Fault::KeyEmpty:
    case Fault::KeyEmptyAtEnd:
    case Fault::EmptyQuestion:
        return true;
    default:
        return false;
    }
}

// File and lines are left out on purpose: the same fault in two places is of one kind.
bool sameKind(const Finding &a, const Finding &b)
{
    return std::tie(a.fault, a.text, a.number) == std::tie(b.fault, b.text, b.number);
}

namespace {

using Lines = std::vector<std::string>;

std::int32_t lineCount(const Lines &lines)
{
    return static_cast<std::int32_t>(lines.size());
}

// Adds findings for one file to a list shared with the other files. It keeps a reference to that
// list, which must outlive it.
class FileFindings {
public:
    FileFindings(std::vector<Finding> &all, std::string file) : all_(all), file_(std::move(file)) {}

    void add(std::int32_t line, std::int32_t lastLine, Fault fault, std::string text = {}, std::int32_t number = 0)
    {
        appendMerged(all_, Finding{file_, line, lastLine, fault, std::move(text), number});
    }
    void add(std::int32_t line, Fault fault, std::string text = {}, std::int32_t number = 0)
    {
        add(line, line, fault, std::move(text), number);
    }

private:
    std::vector<Finding> &all_;
    std::string file_;
};

// What any of the four files can suffer from: the wrong encoding, the wrong line ends.
void checkText(const Lines &lines, FileFindings &out)
{
    for (std::int32_t n = 1; n <= lineCount(lines); ++n) {
        const auto &line = lines[static_cast<std::size_t>(n - 1)];
        if (looksLikeUtf8(line, n == 1))
            out.add(n, Fault::Utf8Text);
        // A line feed still inside a line is one that was not taken as a line end when the file
        // was split.
        if (const auto feeds = std::count(line.begin(), line.end(), '\n'); feeds > 0)
            out.add(n, Fault::LoneLineFeed, {}, static_cast<std::int32_t>(feeds));
    }
}

std::string_view trimmedBlanks(std::string_view text)
{
    const auto first = text.find_first_not_of(" \t");
    if (first == std::string_view::npos)
        return {};
    // Some character other than a blank is known to exist by now, so the second search cannot
    // fail.
    return text.substr(first, text.find_last_not_of(" \t") - first + 1);
}

// Key lines up to the last one with more than blanks in it.
std::int32_t filledKeyLines(const Lines &lines)
{
    auto filled = lineCount(lines);
    while (filled > 0 && trimmedBlanks(lines[static_cast<std::size_t>(filled - 1)]).empty())
        --filled;
    return filled;
}

// Keys as the loader converts them, in its order: the line limit first, then the number.
void checkKeys(const Lines &lines, FileFindings &out)
{
    const auto filled = filledKeyLines(lines);

    for (std::int32_t n = 1; n <= lineCount(lines); ++n) {
        const auto &line = lines[static_cast<std::size_t>(n - 1)];
        if (n > quiz::MaxKeys) {
            // One finding covers all lines from here to the last, and none of them is examined
            // further.
            out.add(n, lineCount(lines), Fault::TooManyLines, {}, quiz::MaxKeys);
            return;
        }
        if (const auto key = quiz::toInteger(line)) {
            // A key that converts can still earn two findings, one for its leading space and one
            // for its range.
            if (line.starts_with(' '))
                out.add(n, Fault::KeyLeadingSpaces, line);
            if (*key < 1 || *key > quiz::ChoicesPerQuestion)
                out.add(n, Fault::KeyOutOfRange, {}, *key);
            continue;
        }
        // The line did not convert as it stands. If it does without its blanks, they alone are at
        // fault.
        const auto bare = trimmedBlanks(line);
        if (bare.empty())
            out.add(n, n > filled ? Fault::KeyEmptyAtEnd : Fault::KeyEmpty);
        else if (quiz::toInteger(bare))
            out.add(n, Fault::KeyBlanks, line);
        else
            out.add(n, Fault::KeyNotANumber, line);
    }
}

// The loader drops empty lines at the end of the question file; the rest count.
Lines questionsOf(Lines lines)
{
    // Only lines with nothing in them go; a line of blanks stays and counts as a question.
    while (!lines.empty() && lines.back().empty())
        lines.pop_back();
    return lines;
}

void checkQuestions(const Lines &questions, FileFindings &out)
{
    if (questions.empty())
        out.add(0, Fault::NoQuestions);
    std::map<std::string, std::int32_t> firstSeen;
    for (std::int32_t n = 1; n <= lineCount(questions); ++n) {
        const auto &line = questions[static_cast<std::size_t>(n - 1)];
        if (n > quiz::MaxQuestions) {
            out.add(n, lineCount(questions), Fault::TooManyLines, {}, quiz::MaxQuestions);
            return;
        }
        if (line.empty()) {
            out.add(n, Fault::EmptyQuestion);
            continue;
        }
        if (const auto [seen, fresh] = firstSeen.try_emplace(line, n); !fresh)
            out.add(n, Fault::DuplicateQuestion, {}, seen->second);
    }
}

void checkAnswers(const Lines &lines, FileFindings &out)
{
    if (lineCount(lines) > quiz::MaxAnswerLines)
        out.add(quiz::MaxAnswerLines + 1, lineCount(lines), Fault::TooManyLines, {}, quiz::MaxAnswerLines);
}

// The loader never compares the lengths; a mismatch loads and shows up only in the run.
void checkKeyCount(const Lines &keys, std::int32_t questionCount, FileFindings &keyOut)
{
    const auto keyCount = std::min(filledKeyLines(keys), quiz::MaxKeys);
    if (keyCount < questionCount)
        keyOut.add(keyCount + 1, questionCount, Fault::KeyMissing);
    else if (keyCount > questionCount)
        keyOut.add(questionCount + 1, keyCount, Fault::KeyExtra, {}, questionCount);
}

void checkAnswerCount(const Lines &answers, std::int32_t questionCount, FileFindings &answerOut)
{
    const auto needed = questionCount * quiz::ChoicesPerQuestion;
    const auto present = std::min(lineCount(answers), quiz::MaxAnswerLines);
    if (present < needed)
        answerOut.add(present + 1, needed, Fault::AnswersMissing, {}, questionCount);
    else if (present > needed)
        answerOut.add(needed + 1, present, Fault::AnswersExtra, {}, questionCount);
}

} // namespace

CheckResult checkTest(const std::filesystem::path &titleFile)
{
    CheckResult result;
    // Made absolute before the working folder comes into play, so that the path stays valid and a
    // bare file name still has a parent folder.
    result.titleFile = std::filesystem::absolute(titleFile);
    const auto folder = result.titleFile.parent_path();
    {
        // The loaded test itself is thrown away at the end of this block; only the load details
        // and the error text remain. Exceptions other than quiz::Error go on to the caller.
        quiz::TestBank bank;
        quiz::RunCounters run;
        const quiz::WorkingFolder inFolder(folder);
        try {
            quiz::loadTest(result.titleFile.string(), bank, run, result.load);
        } catch (const quiz::Error &e) {
            result.loadFailure = quiz::withFullStop(e.what());
        }
    }

    const auto members = membersInLoadOrder(result.titleFile);
    std::vector<TestFile> files;
    for (const auto &name : members)
        files.push_back(readTestFile(folder, name));

    auto &findings = result.findings;
    for (const auto &file : files) {
        FileFindings out(findings, file.name);
        if (!file.lines) {
            // Without lines there is nothing to examine, and the checks further down skip this
            // file too.
            out.add(0, Fault::CannotRead, file.readError);
            continue;
        }
        checkText(*file.lines, out);
        if (file.endMarkLine != 0)
            out.add(file.endMarkLine, Fault::TextAfterEndMark);
    }

    // In load order: the title file, then keys, questions and answers.
    const auto &keys = files[1].lines;
    // Taken by position, so membersInLoadOrder() has to give at least four names in that order.
    const auto &questionLines = files[2].lines;
    const auto &answers = files[3].lines;
    FileFindings keyOut(findings, KeyFile);
    FileFindings questionOut(findings, QuestionFile);
    FileFindings answerOut(findings, AnswerFile);
    if (keys)
        checkKeys(*keys, keyOut);
    if (answers)
        checkAnswers(*answers, answerOut);
    if (questionLines) {
        // Both counts are measured against the questions left after trimming, so they are skipped
        // when the question file cannot be read.
        const auto questions = questionsOf(*questionLines);
        checkQuestions(questions, questionOut);
        const auto count = lineCount(questions);
        if (keys)
            checkKeyCount(*keys, count, keyOut);
        if (answers)
            checkAnswerCount(*answers, count, answerOut);
    }

    // A file's rank is its position in members; a name not found there would sort behind all the
    // others.
    const auto order = [&members](const Finding &f) {
        return std::find(members.begin(), members.end(), f.file) - members.begin();
    };
    // Needed because text faults of all files were added before the keys, questions and answers
    // were checked. Being stable, the sort keeps findings on the same line in the order they were
    // made.
    std::stable_sort(findings.begin(), findings.end(), [&order](const Finding &a, const Finding &b) {
        return std::make_tuple(order(a), a.line) < std::make_tuple(order(b), b.line);
    });
    return result;
}

const Finding *loadStopper(const CheckResult &result)
{
    const auto stopper = std::find_if(result.findings.begin(), result.findings.end(),
                                      [](const Finding &f) { return stopsLoad(f.fault); });
    // The pointer leads into the result's own list, so it holds only while that list lives
    // unchanged.
    return stopper == result.findings.end() ? nullptr : &*stopper;
}

int exitStatusOf(const CheckResult &result)
{
    // Either sign is enough: the loader's own failure, or a finding that is known to stop a load.
    if (result.loadFailure || loadStopper(result) != nullptr)
        return LoadFails;
    return result.findings.empty() ? Clean : WarningsOnly;
}

} // namespace checker
