// SPDX-License-Identifier: GPL-3.0-or-later
#include "checker/check.h"

#include "checker/blanks.h"
#include "checker/exitstatus.h"
#include "checker/lineruns.h"
#include "checker/checkoutofmemory.h"
#include "checker/testfiles.h"
#include "checker/utf8path.h"
#include "checker/utf8text.h"

#include "quiz/error.h"
#include "quiz/loadrules.h"
#include "quiz/testbank.h"
#include "quiz/textfile.h"
#include "quiz/tointeger.h"

#include <algorithm>
#include <limits>
#include <map>
#include <tuple>

namespace checker {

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

bool sameKind(const Finding &a, const Finding &b)
{
    return std::tie(a.fault, a.text, a.number) == std::tie(b.fault, b.text, b.number);
}

namespace {

// Files are walked line by line (views into their bytes, as the loader does) and one file is
// held at a time: the check costs about a file's size, whatever its lines.

// Line numbers past the 32-bit range only ever stand at the end of a range in a report.
std::int32_t line32(std::int64_t n)
{
    return static_cast<std::int32_t>(std::min<std::int64_t>(n, std::numeric_limits<std::int32_t>::max()));
}

class FileFindings {
public:
    FileFindings(std::vector<Finding> &all, std::string file) : all_(all), file_(std::move(file)) {}

    void add(std::int64_t line, std::int64_t lastLine, Fault fault, std::string text = {}, std::int32_t number = 0)
    {
        appendMerged(all_, Finding{file_, line32(line), line32(lastLine), fault, std::move(text), number});
    }
    void add(std::int64_t line, Fault fault, std::string text = {}, std::int32_t number = 0)
    {
        add(line, line, fault, std::move(text), number);
    }

private:
    std::vector<Finding> &all_;
    std::string file_;
};

// What any of the four files can suffer from: the wrong encoding, the wrong line ends, bytes
// the program cannot show. A UTF-16 file is told as that alone: its lines are no lines.
void checkText(std::string_view bytes, FileFindings &out)
{
    if (const auto order = utf16Order(bytes)) {
        out.add(0, Fault::Utf16Text, *order == ByteOrder::LittleEndian ? "LE" : "BE");
        return;
    }
    const FileCoding coding(bytes);
    std::int64_t n = 0;
    for (quiz::LineReader lines(bytes); !lines.atEnd();) {
        const auto line = lines.next();
        ++n;
        const auto reading = readLine(coding, line, n == 1);
        if (const auto &damage = reading.damage)
            out.add(n, Fault::Utf8Damaged, damage->character, line32(static_cast<std::int64_t>(damage->column)));
        else if (reading.utf8)
            out.add(n, Fault::Utf8Text);
        if (reading.windows1251 && coding.utf8())
            out.add(n, Fault::Windows1251AmongUtf8);
        if (const auto &unshown = reading.unshown)
            out.add(n, Fault::UnshownByte, std::string(1, static_cast<char>(unshown->byte)),
                    line32(static_cast<std::int64_t>(unshown->column)));
        if (const auto feeds = std::count(line.begin(), line.end(), '\n'); feeds > 0)
            out.add(n, Fault::LoneLineFeed, {}, line32(feeds));
    }
    if (const auto mark = endMarkLine(bytes); mark != 0)
        out.add(mark, Fault::TextAfterEndMark);
}

// How many lines a file has, and up to which one they matter: the last line with more than
// blanks in it (keys), or the last non-empty one (questions: the loader drops the empty ones
// at the end).
struct Extent {
    std::int64_t lines = 0;
    std::int64_t filled = 0;
};

template <class Counts>
Extent extentOf(std::string_view bytes, Counts counts)
{
    Extent extent;
    for (quiz::LineReader lines(bytes); !lines.atEnd();) {
        ++extent.lines;
        if (counts(lines.next()))
            extent.filled = extent.lines;
    }
    return extent;
}

Extent keyExtent(std::string_view bytes)
{
    return extentOf(bytes, [](std::string_view line) { return !withoutBlanks(line).empty(); });
}

// Keys as the loader takes them: what is no number stops the load, and why tells how to mend it.
void checkKeys(std::string_view bytes, const Extent &extent, FileFindings &out)
{
    const auto look = [&](std::int32_t n, std::string_view line, std::optional<std::int32_t> key) {
        if (key) {
            if (line.starts_with(' '))
                out.add(n, Fault::KeyLeadingSpaces, std::string(line));
            if (*key < 1 || *key > quiz::ChoicesPerQuestion)
                out.add(n, Fault::KeyOutOfRange, {}, *key);
            return;
        }
        const auto bare = withoutBlanks(line);
        if (bare.empty())
            out.add(n, n > extent.filled ? Fault::KeyEmptyAtEnd : Fault::KeyEmpty);
        else if (quiz::toInteger(bare))
            out.add(n, Fault::KeyBlanks, std::string(line));
        else
            out.add(n, Fault::KeyNotANumber, std::string(line));
    };
    if (const auto taken = quiz::walkKeys(bytes, look); taken > quiz::MaxKeys)
        out.add(taken, extent.lines, Fault::TooManyLines, {}, quiz::MaxKeys);
}

// Gives the number of questions: the lines up to the last non-empty one.
std::int64_t checkQuestions(std::string_view bytes, FileFindings &out)
{
    const auto count = extentOf(bytes, [](std::string_view line) { return !line.empty(); }).filled;
    if (count == 0)
        out.add(0, Fault::NoQuestions);
    // Views into the file's bytes: a long question is not copied to be compared.
    std::map<std::string_view, std::int64_t> firstSeen;
    const auto look = [&](std::int32_t n, std::string_view line) {
        if (withoutBlanks(line).empty())
            out.add(n, Fault::BlankQuestion);
        if (const auto [seen, fresh] = firstSeen.try_emplace(line, n); !fresh)
            out.add(n, Fault::DuplicateQuestion, {}, line32(seen->second));
    };
    const auto empty = [&](std::int64_t first, std::int64_t last) { out.add(first, last, Fault::EmptyQuestion); };
    if (const auto taken = quiz::walkQuestions(bytes, look, empty); taken > quiz::MaxQuestions)
        out.add(taken, count, Fault::TooManyLines, {}, quiz::MaxQuestions);
    return count;
}

// Gives the number of answer lines. A choice of blanks shows as an empty button; an empty one
// is plain to see in the file.
std::int64_t checkAnswers(std::string_view bytes, std::int64_t questionCount, FileFindings &out)
{
    const auto look = [&](std::int32_t n, std::int32_t question, std::int32_t, std::string_view line) {
        if (question <= questionCount && !line.empty() && withoutBlanks(line).empty())
            out.add(n, Fault::BlankChoice);
    };
    const auto taken = quiz::walkAnswers(bytes, look);
    if (taken <= quiz::MaxAnswerLines)
        return taken;
    // The load stops at the first line past the limit; the teacher is shown how far the file goes.
    const auto lines = extentOf(bytes, [](std::string_view) { return false; }).lines;
    out.add(taken, lines, Fault::TooManyLines, {}, quiz::MaxAnswerLines);
    return lines;
}

// The loader never compares the lengths; a mismatch loads and shows up only in the run.
void checkKeyCount(const Extent &keys, std::int64_t questionCount, FileFindings &keyOut)
{
    const auto keyCount = std::min<std::int64_t>(keys.filled, quiz::MaxKeys);
    if (keyCount < questionCount)
        keyOut.add(keyCount + 1, questionCount, Fault::KeyMissing);
    else if (keyCount > questionCount)
        keyOut.add(questionCount + 1, keyCount, Fault::KeyExtra, {}, line32(questionCount));
}

void checkAnswerCount(std::int64_t answerLines, std::int64_t questionCount, FileFindings &answerOut)
{
    const auto needed = questionCount * quiz::ChoicesPerQuestion;
    const auto present = std::min<std::int64_t>(answerLines, quiz::MaxAnswerLines);
    if (present < needed)
        answerOut.add(present + 1, needed, Fault::AnswersMissing, {}, line32(questionCount));
    else if (present > needed)
        answerOut.add(needed + 1, present, Fault::AnswersExtra, {}, line32(questionCount));
}

// Qt decodes file names as UTF-8: a name in other bytes (a Windows archive unpacked as it is)
// never shows in the open dialog, and a title file so named cannot be opened at all.
void checkNames(const std::filesystem::path &titleFile, std::vector<Finding> &findings)
{
    const auto folder = titleFile.parent_path();
    for (const auto &name : folder) {
        if (const auto text = utf8Of(name); !isValidUtf8(text)) {
            findings.push_back({utf8Of(folder), 0, 0, Fault::FolderNameNotUtf8, text, 0});
            break;
        }
    }
    const auto title = utf8Of(titleFile.filename());
    if (!isValidUtf8(title))
        findings.push_back({title, 0, 0, Fault::TitleNameNotUtf8, title, 0});
}

void load(CheckResult &result)
{
    quiz::RunCounters run;
    try {
        quiz::loadTest(utf8Of(result.titleFile.parent_path()), utf8Of(result.titleFile), result.bank, run, result.load);
    } catch (const quiz::Error &e) {
        result.loadFailure = quiz::withFullStop(e.what());
    }
}

} // namespace

CheckResult checkTest(const std::filesystem::path &titleFile)
{
    CheckResult result;
    result.titleFile = std::filesystem::absolute(titleFile);
    const auto folder = result.titleFile.parent_path();
    load(result);

    auto &findings = result.findings;
    checkNames(result.titleFile, findings);
    const auto members = membersInLoadOrder(result.titleFile);
    std::optional<Extent> keys;
    std::optional<std::int64_t> questionCount;
    std::optional<std::int64_t> answerLines;
    for (const auto &name : members) {
        passOverFile(name, [&] {
            const auto file = readTestFile(folder, name);
            FileFindings out(findings, name);
            if (!file.bytes) {
                out.add(0, Fault::CannotRead, file.readError);
                return;
            }
            const std::string_view bytes = *file.bytes;
            checkText(bytes, out);
            if (name == KeyFile) {
                keys = keyExtent(bytes);
                checkKeys(bytes, *keys, out);
            } else if (name == QuestionFile) {
                questionCount = checkQuestions(bytes, out);
            } else if (name == AnswerFile) {
                answerLines = checkAnswers(bytes, questionCount.value_or(0), out);
            }
        });
    }

    // Past the limit the program refuses the question file, and that is the cause to name: the
    // keys and choices of questions it never takes are not missing.
    if (questionCount && *questionCount <= quiz::MaxQuestions) {
        FileFindings keyOut(findings, KeyFile);
        FileFindings answerOut(findings, AnswerFile);
        if (keys)
            checkKeyCount(*keys, *questionCount, keyOut);
        if (answerLines)
            checkAnswerCount(*answerLines, *questionCount, answerOut);
        if (std::any_of(findings.begin(), findings.end(), mayHaveShifted))
            result.asRead = questionsAsRead(folder, static_cast<std::int32_t>(*questionCount));
    }

    // The names first (the open dialog comes before any file), then file by file in load
    // order: the title file, keys, questions and answers.
    const auto order = [&members](const Finding &f) {
        if (f.fault == Fault::FolderNameNotUtf8 || f.fault == Fault::TitleNameNotUtf8)
            return std::ptrdiff_t{-1};
        return std::find(members.begin(), members.end(), f.file) - members.begin();
    };
    std::stable_sort(findings.begin(), findings.end(), [&order](const Finding &a, const Finding &b) {
        return std::make_tuple(order(a), a.line) < std::make_tuple(order(b), b.line);
    });
    return result;
}

const Finding *loadStopper(const CheckResult &result)
{
    const auto stopper = std::find_if(result.findings.begin(), result.findings.end(),
                                      [](const Finding &f) { return stopsLoad(f.fault); });
    return stopper == result.findings.end() ? nullptr : &*stopper;
}

bool mayHaveShifted(const Finding &finding)
{
    return (finding.fault == Fault::AnswersMissing || finding.fault == Fault::KeyMissing) && finding.line > 1;
}

bool namesUnreachable(const CheckResult &result)
{
    return std::any_of(result.findings.begin(), result.findings.end(), [](const Finding &f) {
        return f.fault == Fault::FolderNameNotUtf8 || f.fault == Fault::TitleNameNotUtf8;
    });
}

int exitStatusOf(const CheckResult &result)
{
    if (result.loadFailure || loadStopper(result) != nullptr)
        return LoadFails;
    return result.findings.empty() ? Clean : WarningsOnly;
}

} // namespace checker
