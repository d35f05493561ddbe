// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <cstdint>
#include <string>

namespace checker {

// What can be wrong with a test folder. The first group stops the program's load; the rest
// loads but spoils the test.
enum class Fault {
    CannotRead,    // text: the program's message for the failed open or read
    TooManyLines,  // number: the most lines the program takes
    KeyNotANumber, // text: the key line
    KeyBlanks,     // text: the key line; a number once its blanks are gone
    KeyEmpty,      // an empty key line before further keys
    KeyEmptyAtEnd, // an empty key line with only empty ones after it
    EmptyQuestion,
    KeyOutOfRange, // number: the key
    KeyMissing,
    KeyExtra,         // number: the question count
    KeyLeadingSpaces, // text: the key line
    AnswersMissing,   // number: the question count
    AnswersExtra,     // number: the question count
    Utf8Text,
    Utf8Damaged,          // text: the first bytes that are no UTF-8 character; number: their column
    Windows1251AmongUtf8, // a Windows-1251 line in a file whose other lines are UTF-8
    Utf16Text,            // line 0; text: "LE" or "BE"
    UnshownByte,          // number: the column; text: the byte
    LoneLineFeed,         // number: how many line feeds the line holds
    DuplicateQuestion,    // number: the line of its first appearance
    BlankQuestion,        // spaces and tabs only: the pupil sees an empty question
    BlankChoice,          // spaces and tabs only: an empty button
    NoQuestions,
    TextAfterEndMark,  // a Ctrl-Z (0x1A) with more text after it, which the program never reads
    FolderNameNotUtf8, // file: the folder's path; text: its first name that is not UTF-8
    TitleNameNotUtf8,  // the title file's own name is not UTF-8
};

bool stopsLoad(Fault fault);

struct Finding {
    std::string file;          // name inside the test folder (the folder's path for FolderNameNotUtf8)
    std::int32_t line = 0;     // 1-based, as teachers count; 0 for the file as a whole
    std::int32_t lastLine = 0; // last line of a run of lines; equal to line for one line
    Fault fault = Fault::CannotRead;
    std::string text;        // Windows-1251 bytes of the line, or a message (see Fault)
    std::int32_t number = 0; // see Fault
};

// Whether two findings say the same of different lines (see appendMerged).
bool sameKind(const Finding &a, const Finding &b);

} // namespace checker
