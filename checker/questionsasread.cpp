// SPDX-License-Identifier: GPL-3.0-or-later
#include "checker/questionsasread.h"

#include "checker/blanks.h"
#include "checker/writtenlines.h"

#include "quiz/tointeger.h"
#include "quiz/utf8.h"

namespace checker {

namespace {

// A start that shows which text it is, read no further than it shows.
constexpr std::size_t Longest = 60; // characters
// A UTF-8 character takes at most four bytes. The four bytes past the sixtieth let startOf see
// that the text goes on and add the ellipsis.
constexpr std::size_t LongestBytes = Longest * 4 + 4;

std::string startOf(const std::string &text)
{
    std::string_view rest = text;
    for (std::size_t taken = 0; !rest.empty() && taken < Longest; ++taken)
        rest.remove_prefix(quiz::decodeUtf8(rest).length);
    // The size of text less that of rest is the number of bytes taken, which ends on a character's
    // edge.
    return rest.empty() ? text : text.substr(0, text.size() - rest.size()) + "…";
}

} // namespace

std::vector<QuestionAsRead> questionsAsRead(const std::filesystem::path &folder, std::int32_t count)
{
    // A count below zero gives an empty list instead of a huge size.
    std::vector<QuestionAsRead> questions(static_cast<std::size_t>(std::max(count, 0)));
    // Numbers are set before any file is read, so a question whose lines are missing still has its
    // own.
    for (std::int32_t n = 1; n <= count; ++n)
        questions[static_cast<std::size_t>(n - 1)].number = n;
    forEachWrittenLine(
        folder, QuestionFile,
        [&](std::int32_t n, const std::string &text) {
            if (n > count)
                return false;
            questions[static_cast<std::size_t>(n - 1)].text = startOf(text);
            return true;
        },
        LongestBytes);
    forEachWrittenLine(
        folder, AnswerFile,
        [&](std::int32_t n, const std::string &text) {
            const auto question = (n - 1) / quiz::ChoicesPerQuestion + 1;
            if (question > count)
                return false;
            questions[static_cast<std::size_t>(question - 1)]
                .choices[static_cast<std::size_t>((n - 1) % quiz::ChoicesPerQuestion)] = startOf(text);
            return true;
        },
        LongestBytes);
    forEachWrittenLine(
        folder, KeyFile,
        [&](std::int32_t n, const std::string &text) {
            if (n > count)
                return false;
            // A line that is no number leaves the key unset. A number outside 1 to 5 is kept, so
            // the teacher sees it as written.
            if (const auto key = quiz::toInteger(withoutBlanks(text)))
                questions[static_cast<std::size_t>(n - 1)].key = *key;
            return true;
        },
        LongestBytes);
    return questions;
}

} // namespace checker
