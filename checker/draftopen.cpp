// SPDX-License-Identifier: GPL-3.0-or-later
#include "checker/draftopen.h"

#include "checker/blanks.h"
#include "checker/mnemonics.h"
#include "checker/testfiles.h"
#include "checker/utf8path.h"
#include "checker/writtenlines.h"

#include "quiz/tointeger.h"
#include "quiz/utf8.h"

#include <algorithm>

namespace checker {

namespace {

std::size_t indexOf(std::int32_t n)
{
    return static_cast<std::size_t>(n - 1);
}

DraftFinding noted(const Place &place, DraftFault fault, std::size_t position = 0, std::string character = {})
{
    return {place, place.question, position, fault, std::move(character), std::nullopt, 0, std::nullopt};
}

// A caption as the pupil sees it; an "&" that underlines instead of showing is noted, since
// the saved file will not have it.
std::string shown(const std::string &caption, const Place &place, std::vector<DraftFinding> &notes)
{
    std::size_t position = 1; // in the text shown
    for (std::string_view rest = caption; !rest.empty(); ++position) {
        if (rest.starts_with("&&")) {
            rest.remove_prefix(2);
            continue;
        }
        if (rest.starts_with('&')) {
            rest.remove_prefix(1);
            const auto length = rest.empty() ? 0 : quiz::decodeUtf8(rest).length;
            notes.push_back(noted(place, DraftFault::MnemonicInFile, position, std::string(rest.substr(0, length))));
            break;
        }
        rest.remove_prefix(quiz::decodeUtf8(rest).length);
    }
    return shownCaption(caption);
}

// The place in the draft of what the checker found at a line of a file.
DraftFinding attached(const Finding &f, const std::string &titleName, std::int32_t count)
{
    auto d = noted({}, DraftFault::InFile);
    d.file = f;
    const bool ofNames = f.fault == Fault::FolderNameNotUtf8 || f.fault == Fault::TitleNameNotUtf8;
    if (f.line == 0 || ofNames)
        return d;
    const auto last = std::max(f.line, f.lastLine);
    if (f.file == titleName) {
        d.place = {f.line % 2 == 1 ? Field::Title : Field::SecondLine, 0, 0};
    } else if ((f.file == KeyFile || f.file == QuestionFile) && f.line <= count) {
        d.place = {f.file == KeyFile ? Field::Key : Field::Text, f.line, 0};
        d.lastQuestion = std::min(last, count);
    } else if (f.file == AnswerFile) {
        const auto question = (f.line - 1) / quiz::ChoicesPerQuestion + 1;
        if (question > count)
            return d;
        const auto choice = f.line == last ? (f.line - 1) % quiz::ChoicesPerQuestion + 1 : 0;
        d.place = {Field::Choice, question, choice};
        d.lastQuestion = std::min((last - 1) / quiz::ChoicesPerQuestion + 1, count);
    }
    return d;
}

// A line missing in the middle shifts everything after it; which question it was, only the
// teacher can tell, so each that may be shifted is marked.
void markShifted(const Finding &f, std::int32_t count, std::vector<DraftFinding> &out)
{
    const bool keys = f.fault == Fault::KeyMissing;
    const auto upTo = keys ? std::min(f.line - 1, count) : count;
    for (std::int32_t q = 1; q <= upTo; ++q)
        out.push_back(keys ? noted({Field::Key, q, 0}, DraftFault::KeyMayBeShifted)
                           : noted({Field::Choice, q, 0}, DraftFault::ChoicesMayBeShifted));
}

} // namespace

OpenedDraft openDraft(const std::filesystem::path &titleFile)
{
    OpenedDraft opened;
    opened.check = checkTest(titleFile);
    const auto folder = opened.check.titleFile.parent_path();
    const auto titleName = membersInLoadOrder(opened.check.titleFile).front();
    auto &draft = opened.draft;
    std::vector<DraftFinding> notes;

    // The title file's lines go in pairs, and the last pair is what the pupil sees.
    std::string title;
    forEachWrittenLine(folder, titleName, [&](std::int32_t n, const std::string &line) {
        if (n % 2 == 1) {
            title = line;
            draft.secondLine.clear();
        } else {
            draft.secondLine = line;
        }
        return true;
    });

    // The questions are the lines up to the last one that is not empty.
    std::vector<std::string> lines;
    std::size_t filled = 0;
    forEachWrittenLine(folder, QuestionFile, [&](std::int32_t, const std::string &line) {
        lines.push_back(line);
        if (!line.empty())
            filled = lines.size();
        return true;
    });
    lines.resize(filled);
    for (auto &line : lines)
        draft.questions.push_back({std::move(line), {}, 0});
    const auto count = static_cast<std::int32_t>(draft.questions.size());

    forEachWrittenLine(folder, KeyFile, [&](std::int32_t n, const std::string &line) {
        if (n > count)
            return false;
        draft.questions[indexOf(n)].key = quiz::toInteger(withoutBlanks(line)).value_or(0);
        return true;
    });
    forEachWrittenLine(folder, AnswerFile, [&](std::int32_t n, const std::string &line) {
        const auto question = (n - 1) / quiz::ChoicesPerQuestion + 1;
        if (question > count)
            return false;
        const auto choice = (n - 1) % quiz::ChoicesPerQuestion + 1;
        draft.questions[indexOf(question)].choices[indexOf(choice)] =
            shown(line, {Field::Choice, question, choice}, notes);
        return true;
    });
    draft.title = shown(title, {Field::Title, 0, 0}, notes);

    for (const auto &f : opened.check.findings)
        opened.findings.push_back(attached(f, titleName, count));
    opened.findings.insert(opened.findings.end(), notes.begin(), notes.end());
    for (const auto &f : opened.check.findings) {
        if (mayHaveShifted(f))
            markShifted(f, count, opened.findings);
    }
    return opened;
}

} // namespace checker
