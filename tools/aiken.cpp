/*
 * Turns Aiken text into a test, or into a list of what is wrong with it, and writes a test back as
 * Aiken text. The reader goes through the lines once and sorts each non-blank one into answer,
 * choice or question text. Question text opens a draft, choices fill it, and an answer line closes
 * it and, if it is sound, adds it to the result. Misplaced lines are reported and reading goes on,
 * so one pass can tell several mistakes. The caller gets either questions or problems: a single
 * problem empties the question list.
 */
#include "aiken.h"

#include "blanks.h"
#include "linebreaks.h"
#include "utf8text.h"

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

// "A. text" or "A) text": the letter, or nothing. "A." alone is a choice without text.
std::optional<char> choiceLetter(std::string_view line)
{
    // The length is tested first, because line[1] is read in the same condition.
    if (line.size() < 2 || line[0] < 'A' || line[0] > 'Z' || (line[1] != '.' && line[1] != ')'))
        return std::nullopt;
    if (line.size() > 2 && !isBlank(line[2]))
        return std::nullopt;
    return line[0];
}

// A choice marked with a Cyrillic capital ("А)", "Б."), which Moodle does not read as one.
std::optional<std::string> cyrillicLetter(std::string_view line)
{
    if (line.empty())
        return std::nullopt;
    const auto first = quiz::decodeUtf8(line);
    const char32_t c = first.codePoint;
    const bool capital = (c >= U'А' && c <= U'Я') || c == U'Є' || c == U'І' || c == U'Ї' || c == U'Ґ';
    const auto rest = line.substr(first.length);
    // Nothing after the mark is accepted too, so a bare Cyrillic letter with its mark is taken
    // like a bare "A.".
    if (!first.valid || !capital || rest.empty() || (rest[0] != '.' && rest[0] != ')') ||
        (rest.size() > 1 && !isBlank(rest[1])))
        return std::nullopt;
    return std::string(line.substr(0, first.length));
}

// "ANSWER:" in any case, blanks before the colon allowed: an answer line, right or misspelt.
bool startsAsAnswer(std::string_view line)
{
    constexpr std::string_view Word = "answer";
    // The line must be longer than the word: the colon needs room, and std::equal would otherwise
    // read past the end of the line. For "Answer : B" the rest is ": B" once its blanks are gone,
    // so it passes.
    if (line.size() <= Word.size() ||
        !std::equal(Word.begin(), Word.end(), line.begin(), [](char a, char b) {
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

// Everything after this call works on UTF-8, whichever encoding the file had. A byte order mark is
// dropped, or it would become part of the first line's text.
std::string asUtf8(std::string_view bytes)
{
    if (!isMeantAsUtf8(bytes))
        return quiz::cp1251ToUtf8(bytes);
    if (bytes.starts_with(ByteOrderMark))
        bytes.remove_prefix(ByteOrderMark.size());
    return std::string(bytes);
}

// The question being read. Its line is that of the question text, and faulty choices are kept as
// well, so the size of choices gives the next letter.
struct Draft {
    std::int32_t line = 0;
    std::string text;
    std::vector<std::string> choices;
};

// Serves for one read only, since read() moves its result out. draft_ is set from a question's
// text until its answer line, and the other handlers use its absence to tell a misplaced line.
class Reader {
public:
    AikenRead read(std::string_view bytes)
    {
        const std::string text = asUtf8(bytes);
        EditorLineReader lines(text);
        for (std::int64_t n = 1; !lines.atEnd(); ++n) {
            // Counted in 64 bits and capped, so the line number cannot overflow on a huge file.
            line_ = static_cast<std::int32_t>(std::min<std::int64_t>(n, std::numeric_limits<std::int32_t>::max()));
            take(lines.next().text);
            // Tested after a whole line, which may add more than one problem, so the list can end
            // slightly longer than the limit.
            if (result_.problems.size() >= MostProblems)
                break;
        }
        if (draft_)
            problem(draft_->line, AikenProblem::Kind::NoAnswer);
        // Told only when nothing else was: a file with a lone choice line already has its problem.
        if (questions_ == 0 && result_.problems.empty())
            problem(0, AikenProblem::Kind::NoQuestions);
        std::stable_sort(result_.problems.begin(), result_.problems.end(),
                         [](const AikenProblem &a, const AikenProblem &b) { return a.line < b.line; });
        if (!result_.problems.empty())
            result_.test.questions.clear();
        return std::move(result_);
    }

private:
    using Kind = AikenProblem::Kind;

    void problem(std::int32_t line, Kind kind, std::string text = {}, std::int32_t number = 0)
    {
        result_.problems.push_back({line, kind, std::move(text), number, {}});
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
        // A Cyrillic letter counts as a choice only inside a question. Without one the line is
        // question text, which may well begin with an initial.
        if (startsAsAnswer(line))
            answer(line);
        else if (const auto letter = choiceLetter(line))
            choice(*letter, withoutBlanks(line.substr(2)));
        else if (const auto cyrillic = cyrillicLetter(line); cyrillic && draft_) {
            problem(line_, Kind::CyrillicLetter, *cyrillic);
            draft_->choices.emplace_back(); // still a choice, so the next letters are judged in place
        } else {
            questionText(line);
        }
    }

    void answer(std::string_view line)
    {
        if (!draft_) {
            problem(line_, Kind::AnswerWithoutQuestion);
            return;
        }
        // The exact spelling is required here, so "Answer: B" and "ANSWER : B" are both reported
        // as misspelt.
        if (!line.starts_with(AnswerMark)) {
            problem(line_, Kind::AnswerMisspelt, std::string(line));
        } else {
            const auto given = withoutBlanks(line.substr(AnswerMark.size()));
            const auto count = static_cast<int>(draft_->choices.size());
            // The letter must name a choice that was given: after three choices 'D' is refused.
            if (given.size() != 1 || given[0] < 'A' || given[0] >= 'A' + std::min(count, quiz::ChoicesPerQuestion))
                problem(line_, Kind::UnknownAnswer, std::string(given));
            else
                finish(given[0] - 'A');
        }
        // Checked whether or not the answer was good, because finish() leaves out such a question
        // without a word.
        if (draft_->choices.size() != static_cast<std::size_t>(quiz::ChoicesPerQuestion))
            problem(draft_->line, Kind::ChoiceCount, {}, static_cast<std::int32_t>(draft_->choices.size()));
        draft_.reset();
    }

    void choice(char letter, std::string_view text)
    {
        if (!draft_) {
            problem(line_, Kind::ChoiceWithoutQuestion);
            return;
        }
        const auto expected = static_cast<char>('A' + draft_->choices.size());
        // Two choices so far make 'C' the expected letter. Beyond the full number letters are no
        // longer judged, as the choice count will be reported anyway.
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
        // Compared for equality, so the excess is told once, at the first question too many.
        if (++questions_ == quiz::MaxQuestions + 1)
            problem(line_, Kind::TooManyQuestions, {}, quiz::MaxQuestions);
        draft_ = Draft{line_, std::string(line), {}};
    }

    void finish(int right)
    {
        // Must come before the copy, since std::copy does not make room in its target.
        if (draft_->choices.size() != static_cast<std::size_t>(quiz::ChoicesPerQuestion))
            return;
        PortableQuestion question;
        question.text = draft_->text;
        std::copy(draft_->choices.begin(), draft_->choices.end(), question.choices.begin());
        question.right = right;
        // The number is the line the question stands on, not its place in the test.
        question.number = draft_->line;
        result_.test.questions.push_back(std::move(question));
    }

    AikenRead result_;
    std::optional<Draft> draft_;
    std::int32_t line_ = 0;
    std::int32_t questions_ = 0;
};

} // namespace

AikenRead readAiken(std::string_view bytes)
{
    return Reader().read(bytes);
}

bool looksLikeAikenChoice(std::string_view text)
{
    // Uses the same tests as the reader, so the two cannot disagree; "answer: yes" counts as well.
    const auto line = withoutBlanks(text);
    return choiceLetter(line).has_value() || startsAsAnswer(line);
}

void writeAiken(const PortableTest &test, Sink &sink)
{
    bool first = true;
    // Texts go out unchanged, so one that looksLikeAikenChoice() accepts would not be read back as
    // a question.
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
