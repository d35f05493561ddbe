#pragma once

#include "portabletest.h"
#include "sink.h"
#include "utf8text.h"

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace checker {

// What keeps an Aiken file from becoming a test; each is told with its line.
struct AikenProblem {
    enum class Kind {
        ChoiceCount,          // number: how many choices the question has (line: the question's)
        NoAnswer,             // the question has no ANSWER: line (line: the question's)
        UnknownAnswer,        // text: what follows ANSWER:
        AnswerMisspelt,       // text: the line; ANSWER: is written otherwise
        AnswerWithoutQuestion,
        ChoiceWithoutQuestion,
        WrongLetter,          // number: the letter expected, as 'A' to 'E'
        CyrillicLetter,       // text: the letter written
        EmptyChoice,
        QuestionTwoLines,     // a second line of text before the choices
        TooManyQuestions,     // number: the most the program takes
        Uncodable,            // character: what Windows-1251 cannot hold
        NoQuestions,          // line 0
    };
    std::int32_t line = 0;
    Kind kind = Kind::NoQuestions;
    std::string text;
    std::int32_t number = 0;
    Uncodable character;
};

struct AikenRead {
    PortableTest test;                  // the questions, when problems is empty
    std::vector<AikenProblem> problems; // in line order
};

// Reads the Aiken format as Moodle takes it: a question line, choice lines "A." or "A)" and a
// blank, then "ANSWER: X"; blank lines anywhere. The file is UTF-8 or Windows-1251 (judged on
// the whole file), with CR LF, LF or CR line ends; only five choices and texts that
// Windows-1251 holds are taken, as the program needs.
AikenRead readAiken(std::string_view bytes);

// The same format, UTF-8 with CR LF line ends, a blank line between questions.
void writeAiken(const PortableTest &test, Sink &sink);
std::string writeAiken(const PortableTest &test);

// Whether a question text would read as a choice line, which Aiken cannot hold.
bool looksLikeAikenChoice(std::string_view text);

} // namespace checker
