// SPDX-License-Identifier: GPL-3.0-or-later
#include "checker/testexport.h"

#include "checker/aiken.h"
#include "checker/blanks.h"
#include "checker/exitstatus.h"
#include "checker/gift.h"
#include "checker/mnemonics.h"
#include "checker/moodlexml.h"

#include "quiz/cp1251.h"
#include "quiz/loader.h"

#include <algorithm>
#include <cstdio>

namespace checker {

// The match is exact, letter case included: "gift" is found, "GIFT" gives nullopt.
std::optional<ExportFormat> exportFormatNamed(std::string_view name)
{
    if (name == "aiken")
        return ExportFormat::Aiken;
    if (name == "gift")
        return ExportFormat::Gift;
    if (name == "moodle-xml")
        return ExportFormat::MoodleXml;
    if (name == "pdf")
        return ExportFormat::Pdf;
    return std::nullopt;
}

namespace {

// A line break or another control character (the tab aside): no format keeps it in a line, and
// XML cannot hold most of them at all.
std::optional<std::string> controlCharacter(std::string_view text)
{
    const auto at = std::find_if(text.begin(), text.end(), [](char c) {
        // Where char is signed, Cyrillic bytes are negative and would pass for codes below 0x20;
        // the cast prevents that.
        const auto code = static_cast<unsigned char>(c);
        return (code < 0x20 && c != '\t') || code == 0x7F;
    });
    if (at == text.end())
        return std::nullopt;
    // Room for four characters and the closing zero: a line feed gives "0x0A". The first control
    // character found is the one reported.
    char code[8];
    std::snprintf(code, sizeof code, "0x%02X", static_cast<unsigned char>(*at));
    return std::string(code);
}

// The title is a category name only: a control character in it becomes a blank.
std::string titleOf(const quiz::LoadReport &load)
{
    auto title = shownCaption(load.title);
    // A tab becomes a blank here as well, unlike in controlCharacter, which lets it pass.
    std::replace_if(
        title.begin(), title.end(), [](char c) { return static_cast<unsigned char>(c) < 0x20; }, ' ');
    return title;
}

// What Moodle makes of a question's Aiken line, told from its start. Moodle reads UTF-8, where a
// letter past ASCII takes two bytes: the first bytes recoded, and a mark for the rest, are enough.
AikenLine aikenLineOf(std::string_view cp1251)
{
    constexpr std::size_t Enough = 8; // "ANSWER:" and a byte
    const auto start = withoutBlanks(cp1251);
    auto head = quiz::cp1251ToUtf8(start.substr(0, Enough));
    if (start.size() > Enough)
        head += '.'; // the rest, which only makes the line longer
    return moodleReadsAs(head);
}

} // namespace

// Goes through the bank once, gathers the reasons against each question, and passes on those with
// none. The format decides some of the reasons, so a result made for one format does not serve
// another.
Portable portableTest(const quiz::TestBank &bank, const quiz::LoadReport &load, ExportFormat format)
{
    Portable portable;
    portable.test.cp1251 = true;
    portable.test.title = titleOf(load);
    if (format != ExportFormat::Aiken) {
        auto category = categoryName(portable.test.title, true, format == ExportFormat::Gift);
        if (!category.changes.empty())
            portable.category = CategoryRenamed{quiz::cp1251ToUtf8(portable.test.title),
                                                quiz::cp1251ToUtf8(category.name), std::move(category.changes)};
    }
    // The bank counts questions and choices from 1, while question.choices and question.right
    // count from 0.
    for (std::int32_t n = 1; n <= bank.QuestionCount; ++n) {
        // The number of reasons so far: if it has not grown by the end of the round, the question
        // is whole. The checks do not stop at the first fault, so a question can get seven
        // entries: its text, five choices and the key.
        const auto before = portable.leftOut.size();
        const auto leaveOut = [&](LeftOut::Kind kind, std::int32_t number = 0, std::string text = {}) {
            portable.leftOut.push_back({n, kind, number, std::move(text)});
        };
        PortableQuestion question;
        question.number = n;
        question.text = bank.Questions[n];
        // The chain gives at most one reason for the text. The order matters: a skipped Aiken line
        // also differs from AikenLine::Question, so it is tested before the check for lines that
        // look like choices.
        if (const auto code = controlCharacter(bank.Questions[n]))
            leaveOut(LeftOut::Kind::ControlCharacter, 0, *code);
        else if (withoutBlanks(bank.Questions[n]).empty())
            leaveOut(LeftOut::Kind::BlankQuestion);
        else if (format == ExportFormat::Aiken && aikenLineOf(question.text) == AikenLine::Skipped)
            leaveOut(LeftOut::Kind::TooShortForAiken);
        else if (format == ExportFormat::Aiken && aikenLineOf(question.text) != AikenLine::Question)
            leaveOut(LeftOut::Kind::LooksLikeChoice);
        else if (const auto placeholder =
                     format == ExportFormat::Gift ? giftPlaceholderIn(question.text) : std::nullopt)
            leaveOut(LeftOut::Kind::GiftPlaceholder, 0, *placeholder);
        for (std::int32_t j = 1; j <= quiz::ChoicesPerQuestion; ++j) {
            // The checks look at the caption as shown, not as stored, because that is the text
            // exported: a choice that shows nothing is left out even if its line holds something.
            const auto shown = shownCaption(bank.Answers[n][j]);
            if (const auto code = controlCharacter(shown))
                leaveOut(LeftOut::Kind::ControlCharacter, j, *code);
            else if (shown.find_first_not_of(" \t") == std::string::npos)
                leaveOut(LeftOut::Kind::EmptyChoice, j);
            else if (const auto placeholder = format == ExportFormat::Gift ? giftPlaceholderIn(shown) : std::nullopt)
                leaveOut(LeftOut::Kind::GiftPlaceholder, j, *placeholder);
            question.choices[j - 1] = shown;
        }
        const auto key = bank.Keys[n];
        if (key < 1 || key > quiz::ChoicesPerQuestion)
            leaveOut(LeftOut::Kind::KeyOutOfRange, key);
        // Key 3 becomes index 2. A key out of range makes a useless index here, but its entry in
        // leftOut keeps the question from being added below.
        question.right = key - 1;
        if (portable.leftOut.size() == before)
            portable.test.questions.push_back(std::move(question));
    }
    return portable;
}

namespace {

// Windows-1251 text put on as UTF-8, a piece at a time.
class Utf8Recoding final : public Sink {
public:
    // Keeps a reference and owns nothing: out must outlive this object.
    explicit Utf8Recoding(Sink &out) : out_(out) {}
    void put(std::string_view text) override
    {
        // A text of 70000 bytes goes out as 32768, 32768 and 4464, so the recoded copy stays
        // small. A cut may fall anywhere, as each Windows-1251 character is one byte.
        constexpr std::size_t Piece = std::size_t{1} << 15;
        for (std::size_t at = 0; at < text.size(); at += Piece)
            out_ << quiz::cp1251ToUtf8(text.substr(at, Piece));
    }

private:
    Sink &out_;
};

void writeAs(const PortableTest &test, ExportFormat format, Sink &sink)
{
    switch (format) {
    case ExportFormat::Aiken:
        return writeAiken(test, sink);
    case ExportFormat::Gift:
        return writeGift(test, sink);
    case ExportFormat::MoodleXml:
        return writeMoodleXml(test, sink);
    case ExportFormat::Pdf:
        // Nothing is put into the sink for a PDF: exportTest has its bytes from render and does
        // not come here.
        break; // made whole by its own library
    }
}

} // namespace

void exported(const PortableTest &test, ExportFormat format, Sink &sink)
{
    // The formats' own marks and escapes are ASCII, which Windows-1251 writes as UTF-8 does.
    if (!test.cp1251)
        return writeAs(test, format, sink);
    // The recoding holds nothing back between calls, so it needs no flush after the writer is
    // done.
    Utf8Recoding utf8(sink);
    writeAs(test, format, utf8);
}

int exitStatusOf(const ExportOutcome &outcome)
{
    using Refusal = ExportOutcome::Refusal;
    // A test that does not load has a status of its own; the other refusals share NotDone. The
    // lists count only once the export was written.
    if (outcome.refusal == Refusal::LoadFails)
        return LoadFails;
    if (outcome.refusal != Refusal::None)
        return NotDone;
    return outcome.leftOut.empty() && outcome.unread.empty() && !outcome.category ? Clean : WarningsOnly;
}

// Checks, refuses, converts, renders and then writes. The writing is the last step, so an earlier
// refusal returns before writeNewFile is called.
ExportOutcome exportTest(const std::filesystem::path &titleFile, ExportFormat format,
                         const std::filesystem::path &outFile, const Rendering &render)
{
    using Refusal = ExportOutcome::Refusal;
    ExportOutcome outcome;
    // The check is kept in the outcome, so the caller has its findings after a refusal too.
    outcome.check = checkTest(titleFile);
    const auto &check = outcome.check;
    if (exitStatusOf(check) == LoadFails) {
        outcome.refusal = Refusal::LoadFails;
        return outcome;
    }
    for (const auto &finding : check.findings) {
        const bool utf8 = finding.fault == Fault::Utf8Text || finding.fault == Fault::Utf8Damaged;
        // The list is picked before the fault is known to be about coding, which does no harm: a
        // file is added only for one of the three coding faults, and once however many findings it
        // has.
        if (auto &files = utf8 ? outcome.utf8Files : outcome.utf16Files;
            (utf8 || finding.fault == Fault::Utf16Text) &&
            std::find(files.begin(), files.end(), finding.file) == files.end())
            files.push_back(finding.file);
        if (finding.fault == Fault::TextAfterEndMark)
            outcome.unread.push_back(finding);
    }
    // The refusal covers UTF-16 too, and the two lists tell which files hold what. It comes before
    // the conversion, which takes every byte for Windows-1251.
    if (!outcome.utf8Files.empty() || !outcome.utf16Files.empty()) {
        outcome.refusal = Refusal::Utf8Text;
        return outcome;
    }
    auto portable = portableTest(check.bank, check.load, format);
    outcome.leftOut = std::move(portable.leftOut);
    outcome.category = std::move(portable.category);
    // Counts the questions that passed the checks. It is set before rendering and writing, so it
    // stays set when one of those fails.
    outcome.exportedCount = portable.test.questions.size();
    if (portable.test.questions.empty()) {
        outcome.refusal = Refusal::NothingLeft;
        return outcome;
    }
    // Holds a value for a PDF alone, and by that the writer below chooses between finished bytes
    // and text made as it is written.
    std::optional<std::string> made;
    if (format == ExportFormat::Pdf) {
        try {
            // render is empty by default, and calling an empty std::function throws
            // bad_function_call, which the catch below does not take. NotMade turns this case into
            // an ordinary refusal.
            if (!render)
                throw NotMade("ця збірка не пише PDF");
            made = render(portable.test);
        } catch (const NotMade &e) {
            outcome.refusal = Refusal::NotMade;
            outcome.notMade = e.what();
            return outcome;
        }
    }
    // The export holds the key: it is readable by no one the test's files are not readable by.
    const auto folder = check.titleFile.parent_path();
    // The paths are built from the title file as the check gives it, so the four files named are
    // those of the test that was loaded.
    const Origin origin{
        folder, {check.titleFile, folder / quiz::KeyFile, folder / quiz::QuestionFile, folder / quiz::AnswerFile}};
    outcome.written = writeNewFile(
        [&](Sink &sink) {
            if (made)
                sink << *made;
            else
                exported(portable.test, format, sink);
        },
        outFile, origin);
    // The cause stays in outcome.written. What was left out and the category stay filled in as
    // well, so a report can show them beside the refusal.
    if (outcome.written.refusal != CopyOutcome::Refusal::None)
        outcome.refusal = Refusal::NotWritten;
    return outcome;
}

} // namespace checker
