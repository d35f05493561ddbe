// SPDX-License-Identifier: GPL-3.0-or-later
#include "checker/aiken.h"

#include "checker/blanks.h"
#include "checker/linebreaks.h"
#include "checker/utf8text.h"

#include "quiz/cp1251.h"
#include "quiz/utf8.h"

#include <algorithm>
#include <limits>
#include <optional>

namespace checker {

namespace {

constexpr std::string_view AnswerMark = "ANSWER:";
constexpr std::size_t MostProblems = 30; // past that a teacher has the wrong file

bool isBlank(char c)
{
    return c == ' ' || c == '\t';
}

constexpr std::string_view NoBreakSpace = "\xC2\xA0";

// The Latin choice letter a Cyrillic one looks like, or 0.
char latinLookAlike(char32_t c)
{
    switch (c) {
    case U'А':
    case U'а':
        return 'A';
    case U'В':
    case U'в':
        return 'B';
    case U'С':
    case U'с':
        return 'C';
    case U'Е':
    case U'е':
        return 'E';
    default:
        return 0;
    }
}

// What starts a choice line: a capital Latin letter, then "." or ")", whatever follows, as
// Moodle takes it ("A)Дністер" too). Also what looks like one to a teacher but Moodle does not
// take for one, for her to be told: a Cyrillic letter and its mark before a blank, or a no-break
// space after the mark.
struct Mark {
    std::string_view written; // the letter and its "." or ")"
    char latin = 0;           // the Latin letter written or looked like; 0 for another Cyrillic one
    bool cyrillic = false;
    bool noBreakSpace = false;

    bool plain() const { return !cyrillic && !noBreakSpace; }
};

std::optional<Mark> choiceMark(std::string_view line)
{
    if (line.empty())
        return std::nullopt;
    Mark mark;
    std::size_t length = 1;
    if (line[0] >= 'A' && line[0] <= 'Z') {
        mark.latin = line[0];
    } else {
        const auto first = quiz::decodeUtf8(line);
        const char32_t c = first.codePoint;
        const bool capital = (c >= U'А' && c <= U'Я') || c == U'Є' || c == U'І' || c == U'Ї' || c == U'Ґ';
        mark.latin = latinLookAlike(c);
        mark.cyrillic = true;
        length = first.length;
        if (!first.valid || (!capital && mark.latin == 0))
            return std::nullopt;
    }
    if (line.size() <= length || (line[length] != '.' && line[length] != ')'))
        return std::nullopt;
    mark.written = line.substr(0, length + 1);
    const auto rest = line.substr(length + 1);
    mark.noBreakSpace = rest.starts_with(NoBreakSpace);
    if (mark.cyrillic && !rest.empty() && !isBlank(rest[0]) && !mark.noBreakSpace)
        return std::nullopt;
    return mark;
}

// "ANSWER:" in any case, blanks before the colon allowed: an answer line, right or misspelt.
bool startsAsAnswer(std::string_view line)
{
    constexpr std::string_view Word = "answer";
    if (line.size() <= Word.size() || !std::equal(Word.begin(), Word.end(), line.begin(), [](char a, char b) {
            return a == (b >= 'A' && b <= 'Z' ? static_cast<char>(b - 'A' + 'a') : b);
        }))
        return false;
    const auto rest = withoutBlanks(line.substr(Word.size()));
    return rest.starts_with(':');
}

std::optional<Uncodable> firstUncodable(std::string_view line)
{
    return recodeToCp1251(line, false).uncodable;
}

// Old editors end a file with a Ctrl-Z; what stands after it, but for line breaks and blanks,
// the reader never sees.
std::int32_t linesAfterEndMark(std::string_view tail)
{
    std::int32_t count = 0;
    for (EditorLineReader lines(tail.empty() ? tail : tail.substr(1)); !lines.atEnd();) {
        const auto text = lines.next().text;
        if (text.find_first_not_of(" \t\x1A") != std::string_view::npos)
            count += 1;
    }
    return count;
}

struct Draft {
    std::int32_t line = 0;
    std::string text;
    std::vector<std::string> choices;
};

class Reader {
public:
    AikenRead read(std::string_view bytes)
    {
        const FileText file(bytes, TieGoesTo::Utf8);
        const auto &coding = file.coding();
        EditorLineReader lines(file.bytes());
        std::int64_t n = 0;
        bool lineOpen = false; // the last line read had no line break
        while (!lines.atEnd()) {
            line_ = static_cast<std::int32_t>(std::min<std::int64_t>(++n, std::numeric_limits<std::int32_t>::max()));
            const auto line = lines.next();
            lineOpen = line.end == LineEnd::None;
            take(asUtf8(line.text, coding.of(line.text, n == 1)));
            if (refused_ || result_.problems.size() >= MostProblems)
                return finished();
        }
        if (const auto unread = linesAfterEndMark(lines.tail()); unread > 0) {
            const auto mark = static_cast<std::int32_t>(
                std::min<std::int64_t>(n + (lineOpen ? 0 : 1), std::numeric_limits<std::int32_t>::max()));
            problem(mark, Kind::TextAfterEndMark, {}, unread);
        }
        return finished();
    }

private:
    using Kind = AikenProblem::Kind;

    AikenRead finished()
    {
        if (draft_)
            problem(draft_->line, AikenProblem::Kind::NoAnswer);
        if (questions_ == 0 && result_.problems.empty())
            problem(0, AikenProblem::Kind::NoQuestions);
        std::stable_sort(result_.problems.begin(), result_.problems.end(),
                         [](const AikenProblem &a, const AikenProblem &b) { return a.line < b.line; });
        if (!result_.problems.empty())
            result_.test.questions.clear();
        return std::move(result_);
    }

    void problem(std::int32_t line, Kind kind, std::string text = {}, std::int32_t number = 0)
    {
        result_.problems.push_back({line, kind, std::move(text), number, {}});
    }

    // A damaged line is still read, as Windows-1251, for its place in the question.
    std::string asUtf8(std::string_view line, LineCoding coding)
    {
        if (coding == LineCoding::Utf8)
            return std::string(line.starts_with(ByteOrderMark) && line_ == 1 ? line.substr(ByteOrderMark.size())
                                                                             : line);
        if (coding == LineCoding::DamagedUtf8)
            result_.problems.push_back({line_, Kind::Utf8Damaged, {}, 0, *firstDamage(line, line_ == 1)});
        return quiz::cp1251ToUtf8(line);
    }

    void take(std::string_view raw)
    {
        const auto line = withoutBlanks(raw);
        if (line.empty())
            return;
        if (const auto uncodable = firstUncodable(raw)) {
            result_.problems.push_back({line_, Kind::Uncodable, {}, 0, *uncodable});
            // the line is still read for its place in the question
        }
        const auto mark = choiceMark(line);
        // Moodle reads a misspelt answer line that closes no question as the next question.
        if (startsAsAnswer(line) && (draft_ || line.starts_with(AnswerMark)))
            answer(line);
        else if (mark && mark->plain())
            choice(mark->latin, withoutBlanks(line.substr(2)));
        else if (mark && draft_)
            misread(*mark);
        else
            questionText(line);
    }

    // A choice line Moodle would not read as one, told why.
    void misread(const Mark &mark)
    {
        const auto letter = std::string(mark.written.substr(0, mark.written.size() - 1));
        if (mark.cyrillic && mark.latin != 0)
            problem(line_, Kind::LookAlikeLetter, letter, mark.latin);
        else if (mark.cyrillic)
            problem(line_, Kind::CyrillicLetter, letter);
        if (mark.noBreakSpace)
            problem(line_, Kind::NoBreakSpace, std::string(mark.written));
        draft_->choices.emplace_back(); // still a choice, so the next letters are judged in place
    }

    void answer(std::string_view line)
    {
        if (!draft_) {
            problem(line_, Kind::AnswerWithoutQuestion);
            return;
        }
        if (!line.starts_with(AnswerMark)) {
            problem(line_, Kind::AnswerMisspelt, std::string(line));
        } else {
            const auto given = withoutBlanks(line.substr(AnswerMark.size()));
            const auto count = static_cast<int>(draft_->choices.size());
            const auto first = given.empty() ? quiz::Decoded{0, 0, false} : quiz::decodeUtf8(given);
            const auto lookAlike = first.length == given.size() ? latinLookAlike(first.codePoint) : 0;
            if (lookAlike != 0)
                problem(line_, Kind::LookAlikeLetter, std::string(given), lookAlike);
            else if (given.size() != 1 || given[0] < 'A' || given[0] >= 'A' + std::min(count, quiz::ChoicesPerQuestion))
                problem(line_, Kind::UnknownAnswer, std::string(given));
            else
                finish(given[0] - 'A');
        }
        if (draft_->choices.size() != static_cast<std::size_t>(quiz::ChoicesPerQuestion))
            problem(draft_->line, Kind::ChoiceCount, {}, static_cast<std::int32_t>(draft_->choices.size()));
        draft_.reset();
    }

    void choice(char letter, std::string_view text)
    {
        if (!draft_) {
            problem(line_, Kind::ChoiceWithoutQuestion, std::string(1, letter));
            return;
        }
        const auto expected = static_cast<char>('A' + draft_->choices.size());
        if (draft_->choices.size() < static_cast<std::size_t>(quiz::ChoicesPerQuestion) && letter != expected)
            problem(line_, Kind::WrongLetter, {}, expected);
        if (text.empty())
            problem(line_, Kind::EmptyChoice);
        draft_->choices.emplace_back(text);
    }

    void questionText(std::string_view line)
    {
        if (draft_ && draft_->choices.empty()) {
            problem(line_, Kind::QuestionTwoLines);
            return;
        }
        if (draft_) // choices, then text: the question before had no ANSWER: line
            problem(draft_->line, Kind::NoAnswer);
        draft_.reset();
        // One question too many refuses the file whatever follows: the rest is not read.
        if (++questions_ == quiz::MaxQuestions + 1) {
            problem(line_, Kind::TooManyQuestions, {}, quiz::MaxQuestions);
            refused_ = true;
            return;
        }
        draft_ = Draft{line_, std::string(line), {}};
    }

    void finish(int right)
    {
        if (draft_->choices.size() != static_cast<std::size_t>(quiz::ChoicesPerQuestion))
            return;
        PortableQuestion question;
        question.text = draft_->text;
        std::copy(draft_->choices.begin(), draft_->choices.end(), question.choices.begin());
        question.right = right;
        question.number = draft_->line;
        result_.test.questions.push_back(std::move(question));
    }

    AikenRead result_;
    std::optional<Draft> draft_;
    std::int32_t line_ = 0;
    std::int32_t questions_ = 0;
    bool refused_ = false;
};

} // namespace

AikenRead readAiken(std::string_view bytes)
{
    return Reader().read(bytes);
}

AikenLine moodleReadsAs(std::string_view text)
{
    const auto line = withoutBlanks(text);
    if (line.size() < 2) // counted in bytes: "5" or "?", not "Я"
        return AikenLine::Skipped;
    if (line[0] >= 'A' && line[0] <= 'Z' && (line[1] == '.' || line[1] == ')'))
        return AikenLine::Choice;
    if (line.starts_with(AnswerMark))
        return AikenLine::Answer;
    return AikenLine::Question;
}

void writeAiken(const PortableTest &test, Sink &sink)
{
    bool first = true;
    for (const auto &question : test.questions) {
        if (!first)
            sink << "\r\n";
        first = false;
        sink << question.text << "\r\n";
        for (std::size_t j = 0; j < question.choices.size(); ++j)
            sink << static_cast<char>('A' + j) << ". " << question.choices[j] << "\r\n";
        sink << AnswerMark << ' ' << static_cast<char>('A' + question.right) << "\r\n";
    }
}

std::string writeAiken(const PortableTest &test)
{
    return textOf([&](Sink &sink) { writeAiken(test, sink); });
}

} // namespace checker
