// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "checker/portabletest.h"
#include "checker/sink.h"
#include "checker/utf8text.h"

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace checker {

// What keeps an Aiken file from becoming a test; each is told with its line.
struct AikenProblem {
    enum class Kind {
        ChoiceCount,    // number: how many choices the question has (line: the question's)
        NoAnswer,       // the question has no ANSWER: line (line: the question's)
        UnknownAnswer,  // text: what follows ANSWER:
        AnswerMisspelt, // text: the line; ANSWER: is written otherwise
        AnswerWithoutQuestion,
        ChoiceWithoutQuestion, // text: the letter
        WrongLetter,           // number: the letter expected, as 'A' to 'E'
        CyrillicLetter,        // text: the letter written
        LookAlikeLetter,       // text: the Cyrillic letter written; number: the Latin one it looks like
        NoBreakSpace,          // text: the mark ("A."), followed by a no-break space, not a blank
        EmptyChoice,
        QuestionTwoLines,  // a second line of text before the choices
        TooManyQuestions,  // number: the most the program takes
        Uncodable,         // character: what Windows-1251 cannot hold
        Utf8Damaged,       // character: the first bytes that are no UTF-8
        TextAfterEndMark,  // a Ctrl-Z with text after it; number: the lines of text after it
        TitleNotOneLine,   // text: the title; number: the CR, LF or Ctrl-Z in it (line 0)
        CaptionNotOneLine, // text: the second line; number: as for the title
        NoQuestions,       // line 0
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

// Reads the Aiken format as Moodle takes it: a question line, choice lines "A." or "A)" with or
// without a blank after, then "ANSWER: X"; blank lines anywhere. The file is UTF-8 or Windows-1251 (judged on
// each line, as editors that append keep their own), or UTF-16, with CR LF, LF or CR line ends;
// only five choices and texts that Windows-1251 holds are taken, as the program needs. A
// Ctrl-Z ends the file: with text after it the file is refused, since that text is not read.
AikenRead readAiken(std::string_view bytes);

// The same format, UTF-8 with CR LF line ends, a blank line between questions.
void writeAiken(const PortableTest &test, Sink &sink);
std::string writeAiken(const PortableTest &test);

// What Moodle makes of a line of an Aiken file: a line shorter than two bytes is skipped, one
// that starts with a capital Latin letter and "." or ")" is a choice, one that starts with
// "ANSWER:" closes a question, and any other starts one. A question text read otherwise has no
// form in Aiken.
enum class AikenLine { Question, Choice, Answer, Skipped };
AikenLine moodleReadsAs(std::string_view line);

} // namespace checker
