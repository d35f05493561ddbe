// SPDX-License-Identifier: GPL-3.0-or-later
#include "checker/draftfindings.h"

#include "checker/blanks.h"

#include "quiz/cp1251.h"
#include "quiz/textfile.h"
#include "quiz/utf8.h"

#include <map>
#include <string_view>
#include <utility>

namespace checker {

namespace {

// Gathers what a save would refuse or a pupil would not see in a draft, and offers replacements
// for signs the code page lacks. findingsOf takes the places from textPlaces, has lookAtText judge
// the characters and emptiness of each text, checks repeats and keys where the place is a
// question's text, and ends with the question count. stopsSave then tells blocking findings from
// mere marks. Findings and replaceNearForms share one table through nearFormOf, so the form
// suggested is the form put in.
struct NearForm {
    char32_t character;
    const char *form;
};

// Signs a teacher types or pastes from a word processor that Windows-1251 lacks, and what
// reads the same in it. "…", "–", "—", "«»" and "’" are in the code page and stay.
constexpr NearForm NearForms[] = {
    {U'\u2264', "<="},     // ≤
    {U'\u2265', ">="},     // ≥
    {U'\u2260', "<>"},     // ≠
    {U'\u2192', "->"},     // →
    {U'\u2190', "<-"},     // ←
    {U'\u2212', "-"},      // − (minus)
    {U'\u02BC', "\u2019"}, // ʼ, the Ukrainian apostrophe of some keyboards, as ’
};

bool isQuestionText(const Place &place)
{
    return place.field == Field::Text;
}

// What one text holds that the file cannot, or the pupil would not see, character by character.
void lookAtCharacters(const std::string &text, const Place &place, std::vector<DraftFinding> &out)
{
    std::size_t position = 1;
    // The position counts decoded characters, not bytes: in "a≤" the sign is at 2 although it
    // takes three bytes.
    for (std::string_view rest = text; !rest.empty(); ++position) {
        const auto decoded = quiz::decodeUtf8(rest);
        const std::string character(rest.substr(0, decoded.length));
        rest.remove_prefix(decoded.length);
        const auto add = [&](DraftFault fault, std::optional<std::string> near = std::nullopt) {
            out.push_back({place, place.question, position, fault, character, std::move(near), 0, std::nullopt});
        };
        const auto c = decoded.codePoint;
        // The first test that fits wins, so a character gets at most one finding. CR, LF and the
        // end mark are below 0x20 too and must be asked about before the general control character
        // test.
        if (!decoded.valid || !quiz::cp1251Byte(c))
            add(DraftFault::Uncodable, decoded.valid ? nearFormOf(c) : std::nullopt);
        else if (c == '\r' || c == '\n')
            add(DraftFault::LineBreak);
        else if (c == static_cast<unsigned char>(quiz::EndOfFile))
            add(DraftFault::EndMark);
        else if ((c < 0x20 && c != '\t') || c == 0x7F || c == 0x98) // 0x98 is a byte the code page leaves unassigned
            add(DraftFault::Unshown);
    }
}

void lookAtText(const std::string &text, const Place &place, std::vector<DraftFinding> &out)
{
    lookAtCharacters(text, place, out);
    const auto whole = [&](DraftFault fault) {
        out.push_back({place, place.question, 0, fault, {}, std::nullopt, 0, std::nullopt});
    };
    const bool question = isQuestionText(place);
    // Title and second line may be empty; they get the character checks only.
    if (place.field != Field::Choice && !question)
        return;
    // Empty and blank are kept apart because an empty question stops a save and one of spaces only
    // does not.
    if (text.empty())
        whole(question ? DraftFault::EmptyQuestion : DraftFault::EmptyChoice);
    else if (withoutBlanks(text).empty())
        whole(question ? DraftFault::BlankQuestion : DraftFault::BlankChoice);
}

} // namespace

bool stopsSave(const DraftFinding &finding)
{
    // A fault not listed here lets the save go on, so a new fault that must block has to be added
    // to these cases.
    switch (finding.fault) {
    case DraftFault::Uncodable:
    case DraftFault::LineBreak:
    case DraftFault::EndMark:
    case DraftFault::EmptyQuestion:
    case DraftFault::TooManyQuestions:
        return true;
    default:
        return false;
    }
}

std::optional<std::string> nearFormOf(char32_t character)
{
    for (const auto &near : NearForms) {
        if (near.character == character)
            return near.form;
    }
    return std::nullopt;
}

std::vector<DraftFinding> findingsOf(const Draft &draft)
{
    std::vector<DraftFinding> out;
    std::map<std::string, std::int32_t> firstSeen;
    for (const auto &place : textPlaces(draft)) {
        const auto &text = textAt(draft, place);
        lookAtText(text, place, out);
        if (isQuestionText(place)) {
            // try_emplace keeps the first entry, so repeats point to the first question and not to
            // the previous one: with the same text in 2, 5 and 7, both 5 and 7 report 2. Empty
            // texts are not reported as repeats.
            if (const auto [seen, fresh] = firstSeen.try_emplace(text, place.question); !fresh && !text.empty())
                out.push_back({place,
                               place.question,
                               0,
                               DraftFault::DuplicateQuestion,
                               {},
                               std::nullopt,
                               seen->second,
                               std::nullopt});
            const auto key = draft.questions[static_cast<std::size_t>(place.question - 1)].key;
            if (key < 1 || key > quiz::ChoicesPerQuestion)
                out.push_back({{Field::Key, place.question, 0},
                               place.question,
                               0,
                               DraftFault::KeyOutOfRange,
                               {},
                               std::nullopt,
                               key,
                               std::nullopt});
        }
    }
    const auto count = static_cast<std::int32_t>(draft.questions.size());
    if (count == 0)
        out.push_back({{Field::Test, 0, 0}, 0, 0, DraftFault::NoQuestions, {}, std::nullopt, 0, std::nullopt});
    // One finding covers the whole run past the limit, from MaxQuestions + 1 to the last question.
    if (count > quiz::MaxQuestions)
        out.push_back({{Field::Text, quiz::MaxQuestions + 1, 0},
                       count,
                       0,
                       DraftFault::TooManyQuestions,
                       {},
                       std::nullopt,
                       quiz::MaxQuestions,
                       std::nullopt});
    return out;
}

DraftChange replaceNearForms(const Draft &draft)
{
    std::vector<DraftChange::Step> steps;
    for (const auto &place : textPlaces(draft)) {
        const auto &before = textAt(draft, place);
        std::string after;
        for (std::string_view rest = before; !rest.empty();) {
            const auto decoded = quiz::decodeUtf8(rest);
            const auto near = decoded.valid ? nearFormOf(decoded.codePoint) : std::nullopt;
            // Bytes that are not valid UTF-8 and characters without a near form are copied as they
            // were, so "x≤y" becomes "x<=y" and nothing else is touched.
            after += near ? std::string_view(*near) : rest.substr(0, decoded.length);
            rest.remove_prefix(decoded.length);
        }
        // Only texts that differ give a step; with none, the change is empty and
        // DraftHistory::apply leaves it out.
        if (after != before)
            steps.push_back(DraftChange::SetText{place, before, std::move(after)});
    }
    return {"Замінити символи, яких немає у Windows-1251", std::move(steps)};
}

} // namespace checker
