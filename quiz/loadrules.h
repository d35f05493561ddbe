// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "quiz/testbank.h"
#include "quiz/textfile.h"
#include "quiz/tointeger.h"

#include <algorithm>
#include <cstdint>
#include <optional>
#include <string_view>

namespace quiz {

// What stops a load, said once: the loader stops at the first of it and tells the pupil, the
// checker walks on and names each to the teacher. A walk hands over the lines the bank takes, in
// order, numbered from 1, and gives how many lines it took; past the file's limit it stops at
// the first line beyond it, and gives the limit plus one. That line stops the load whatever it
// holds: the limit is looked at before the line. Each walk takes a file's bytes or a LineReader
// of a file as it is read; it reads no line past the one that decides.

// Hands over the lines up to limit: each(n, line).
template <class Each>
std::int64_t walkWithin(LineReader lines, std::int32_t limit, Each each)
{
    std::int32_t n = 0;
    while (!lines.atEnd()) {
        if (++n > limit)
            return n;
        each(n, lines.next());
    }
    return n;
}

// Every line of the key file is a key: key(n, line, value), where a line that is no integer
// (toInteger) has no value and stops the load.
template <class Key>
std::int64_t walkKeys(LineReader lines, Key key)
{
    return walkWithin(lines, MaxKeys, [&key](std::int32_t n, std::string_view line) { key(n, line, toInteger(line)); });
}

// The questions are the lines up to the last one that is not empty: empty lines after it are
// left over from editing. An empty line among them could never be drawn and stops the load:
// empty(first, last) for each run of them within the limit, when the next question shows it is
// one. question(n, line) for each question.
template <class Question, class Empty>
std::int64_t walkQuestions(LineReader lines, Question question, Empty empty)
{
    std::int64_t n = 0; // a file may hold more lines than an int32 counts
    std::int64_t firstEmpty = 0;
    std::int32_t count = 0;
    while (!lines.atEnd()) {
        const auto line = lines.next();
        ++n;
        if (line.empty()) {
            if (firstEmpty == 0)
                firstEmpty = n;
            continue;
        }
        if (firstEmpty != 0 && firstEmpty <= MaxQuestions)
            empty(firstEmpty, std::min<std::int64_t>(n - 1, MaxQuestions));
        if (n > MaxQuestions)
            return MaxQuestions + 1;
        firstEmpty = 0;
        count = static_cast<std::int32_t>(n);
        question(count, line);
    }
    return count;
}

// Five lines of the answer file a question, in question order: choice(n, question, choice, line).
template <class Choice>
std::int64_t walkAnswers(LineReader lines, Choice choice)
{
    return walkWithin(lines, MaxAnswerLines, [&choice](std::int32_t n, std::string_view line) {
        choice(n, (n - 1) / ChoicesPerQuestion + 1, (n - 1) % ChoicesPerQuestion + 1, line);
    });
}

template <class Key>
std::int64_t walkKeys(std::string_view bytes, Key key)
{
    return walkKeys(LineReader(bytes), key);
}

template <class Question, class Empty>
std::int64_t walkQuestions(std::string_view bytes, Question question, Empty empty)
{
    return walkQuestions(LineReader(bytes), question, empty);
}

template <class Choice>
std::int64_t walkAnswers(std::string_view bytes, Choice choice)
{
    return walkAnswers(LineReader(bytes), choice);
}

} // namespace quiz
