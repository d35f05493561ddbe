// SPDX-License-Identifier: GPL-3.0-or-later
#include "checker/aikenimport.h"

#include "checker/exitstatus.h"
#include "checker/fixplan.h"
#include "checker/counts.h"
#include "checker/mnemonics.h"
#include "checker/checkoutofmemory.h"
#include "checker/testfiles.h"
#include "checker/utf8path.h"
#include "checker/utf8text.h"

#include "quiz/error.h"
#include "quiz/filebytes.h"
#include "quiz/textfile.h"

namespace checker {

std::string titleFileNameFor(const std::filesystem::path &file)
{
    const auto stem = copyNameOf(utf8Of(file.stem()));
    // A stem that comes back empty still needs a name, so the file becomes "test.tst"; the result
    // is therefore never shorter than its four-character extension.
    return (stem.empty() ? std::string("test") : stem) + ".tst";
}

namespace {

// A line of a new file; a text Windows-1251 cannot hold gives a problem at line 0 instead.
std::string cp1251Line(const std::string &utf8, NewTest &test)
{
    auto recoded = recodeToCp1251(utf8, false);
    // The problem keeps the whole text, and a line is still returned, so the caller must look at
    // the problems before using the files.
    if (recoded.uncodable)
        test.problems.push_back({0, AikenProblem::Kind::Uncodable, utf8, 0, *recoded.uncodable});
    return recoded.bytes + "\r\n";
}

// The title file's lines are taken in pairs, so the title and the caption must stay one line
// each, and a Ctrl-Z would end the file.
void checkOneLine(const std::string &text, AikenProblem::Kind kind, NewTest &test)
{
    const auto at = text.find_first_of(std::string{'\r', '\n', quiz::EndOfFile});
    // Only the first such character is told, as its byte value: a line feed gives 10.
    if (at != std::string::npos)
        test.problems.push_back({0, kind, text, static_cast<unsigned char>(text[at]), {}});
}

} // namespace

// Builds the keys, questions and answers in one pass over the test, so that the nth key, the nth
// question and the nth group of choices belong together. Problems don't stop it: files is filled
// even then, and is fit to write only when problems is empty.
NewTest testFiles(const PortableTest &test, const std::string &titleFileName, const std::string &caption)
{
    NewTest made;
    std::string keys;
    std::string questions;
    std::string answers;
    for (const auto &question : test.questions) {
        // right counts from 0 and the key file from 1: a right answer C is 2 here and is written
        // as "3".
        keys += std::to_string(question.right + 1) + "\r\n";
        questions += cp1251Line(question.text, made);
        for (const auto &choice : question.choices)
            answers += cp1251Line(captionShowing(choice), made);
    }
    checkOneLine(test.title, AikenProblem::Kind::TitleNotOneLine, made);
    checkOneLine(caption, AikenProblem::Kind::CaptionNotOneLine, made);
    const auto title = cp1251Line(captionShowing(test.title), made) + cp1251Line(caption, made);
    made.files = {{titleFileName, title}, {KeyFile, keys}, {QuestionFile, questions}, {AnswerFile, answers}};
    return made;
}

int exitStatusOf(const ImportOutcome &outcome)
{
    // A refused import has no check to ask, so it gives NotDone before the check is looked at.
    return outcome.done() && outcome.check ? exitStatusOf(*outcome.check) : static_cast<int>(NotDone);
}

ImportOutcome importAiken(const std::filesystem::path &file, const std::filesystem::path &outDir,
                          const ImportOptions &options)
{
    ImportOutcome outcome;
    std::string bytes;
    try {
        bytes = readMemberBytes(file.parent_path(), utf8Of(file.filename()));
    } catch (const quiz::Error &e) {
        outcome.readError = e.what();
        return outcome;
    }
    auto read = passOverFile(utf8Of(file.filename()), [&] { return readAiken(bytes); });
    // The reader put the questions together from strings of its own, so the file's bytes can be
    // let go before the new files are built.
    bytes = {};
    outcome.problems = std::move(read.problems);
    if (!outcome.problems.empty())
        return outcome;

    const auto name = titleFileNameFor(file);
    // Cuts off the four characters of ".tst": "unit.tst" gives the title "unit".
    read.test.title = options.title.value_or(name.substr(0, name.size() - 4));
    const auto count = read.test.questions.size();
    const auto caption = options.caption.value_or(questionsCounted(static_cast<std::int32_t>(count)));
    auto made = testFiles(read.test, name, caption);
    // The last stop before anything is written: a title, caption or text that doesn't fit leaves
    // the disk untouched.
    outcome.problems = std::move(made.problems);
    if (!outcome.problems.empty())
        return outcome;
    outcome.written =
        writeFolder(made.files, {{}, {std::filesystem::absolute(file)}}, outDir, Target::NewOrEmptyFolder);
    if (outcome.written.refusal == CopyOutcome::Refusal::None) {
        outcome.titleFile = outcome.written.target / pathFromUtf8(name);
        outcome.questionCount = count;
        // The check reads the new folder back from disk, so it can run only after the writing, and
        // with titleFile already set.
        outcome.check = checkTest(outcome.titleFile);
    }
    return outcome;
}

} // namespace checker
