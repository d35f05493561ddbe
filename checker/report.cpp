// SPDX-License-Identifier: GPL-3.0-or-later
#include "checker/report.h"

#include "checker/messages.h"
#include "checker/utf8path.h"

#include <string>
#include <string_view>
#include <vector>

namespace checker {

namespace {

// The report's fixed headings; the texts made from what was found are in messages.cpp.
constexpr std::string_view StopperHeading = "Тут програма зупинить завантаження:";
constexpr std::string_view FurtherStopsHeading =
    "Теж не дасть завантажити тест (програма дійде сюди, коли виправите попереднє):";
constexpr std::string_view WarningsHeading = "Попередження (тест завантажиться, але працюватиме не так, як задумано):";
constexpr std::string_view ChangesHeading = "Змінено (рядки рахуються, як у текстовому редакторі):";
constexpr std::string_view NoChanges = "Змін немає: копія така сама, як тест.";
constexpr std::string_view ImportNotWritten = "Тест із файлу Aiken не записано:";
constexpr std::string_view NewTestCheckHeading = "Перевірка нового тесту:";
constexpr std::string_view ExportNotWritten = "Експорт не записано:";
constexpr std::string_view LeftOutHeading = "Не експортовано (формат цього не вміщує):";

// The box may hold line breaks (a key line with lone LFs): each line of it stays indented.
void printIndented(std::ostream &out, std::string_view text)
{
    // The piece after the last line break is printed too: "a\nb" makes two lines, and an empty
    // text makes one line of four blanks.
    for (;;) {
        const auto end = text.find('\n');
        out << "    " << text.substr(0, end) << '\n';
        if (end == std::string_view::npos)
            return;
        text.remove_prefix(end + 1);
    }
}

void printFinding(std::ostream &out, const Finding &f, const CheckResult &result)
{
    out << "  " << messages::location(f.file, f.line, f.lastLine) << ": " << messages::finding(f) << '\n';
    // A fault that may have shifted the lines is followed by every question in asRead, so the
    // teacher can look for the place where texts and numbers part.
    if (mayHaveShifted(f)) {
        for (const auto &question : result.asRead)
            out << "    " << messages::asRead(question, f.fault) << '\n';
    }
}

// A heading and the findings that belong under it; nothing at all when none do.
template <class Belongs>
void printSection(std::ostream &out, std::string_view heading, const CheckResult &result, Belongs belongs)
{
    // The heading waits for the first finding that belongs, which is how an empty section leaves
    // no trace.
    bool headed = false;
    for (const auto &f : result.findings) {
        if (!belongs(f))
            continue;
        if (!headed)
            out << heading << '\n';
        headed = true;
        printFinding(out, f, result);
    }
}

} // namespace

void printCheck(std::ostream &out, const CheckResult &result)
{
    out << messages::testHeading(result.titleFile) << '\n'
        << messages::titleShown(result.load) << '\n'
        << messages::countShown(result.load) << '\n';
    // loadFailure holds the message the load ends with. It is printed ahead of the findings, which
    // then tell where the cause lies.
    if (result.loadFailure) {
        out << messages::LoadFails << '\n';
        printIndented(out, *result.loadFailure);
    } else {
        out << messages::LoadSucceeds << '\n';
    }
    out << '\n';

    // Null when no finding is named as the one that stops the load; the first section is then left
    // out.
    const Finding *stopper = loadStopper(result);
    if (stopper != nullptr) {
        out << StopperHeading << '\n';
        printFinding(out, *stopper, result);
    }
    // The stopper is told apart by its address, not its contents, so loadStopper has to point into
    // result.findings. A copy would be printed here a second time.
    printSection(out, FurtherStopsHeading, result,
                 [stopper](const Finding &f) { return &f != stopper && stopsLoad(f.fault); });
    // This test is the opposite of the one above on stopsLoad, so a finding cannot land in both
    // sections.
    printSection(out, WarningsHeading, result, [](const Finding &f) { return !stopsLoad(f.fault); });
    if (result.findings.empty())
        out << messages::NoProblems << '\n';
    // The closing line is made from the same exit status that exitStatusOf gives, so the words and
    // the status agree.
    out << messages::summary(exitStatusOf(result), namesUnreachable(result)) << '\n';
}

void printChanges(std::ostream &out, const FixPlan &plan, const std::filesystem::path &outDir)
{
    out << messages::fixHeading(outDir) << '\n';
    if (plan.changes.empty()) {
        out << NoChanges << '\n';
    } else {
        out << ChangesHeading << '\n';
        for (const auto &c : plan.changes)
            out << "  " << messages::location(c.file, c.line, c.lastLine) << ": " << messages::change(c) << '\n';
    }
    // Skipped files are told whether or not the plan has changes, since a copy without changes can
    // still lack them.
    for (const auto &name : plan.skipped)
        out << messages::notCopied(name) << '\n';
    out << '\n';
}

void printImport(std::ostream &out, std::ostream &err, const ImportOutcome &outcome, const std::filesystem::path &file,
                 const std::filesystem::path &outDir)
{
    // A failed import writes to err alone and returns before anything reaches out.
    if (!outcome.done()) {
        err << ImportNotWritten << '\n';
        if (outcome.readError)
            err << "  " << messages::fileUnreadable(file, *outcome.readError) << '\n';
        for (const auto &problem : outcome.problems)
            err << "  " << messages::aikenProblem(utf8Of(file.filename()), problem) << '\n';
        // A read error or Aiken problems already explain the failure. Past this point the file was
        // read and understood, and what is left to tell is why the copy was refused.
        if (outcome.readError || !outcome.problems.empty())
            return;
        err << "  " << messages::copyRefused(outcome.written, outDir) << '\n';
        return;
    }
    out << messages::importDone(outcome, file) << "\n\n";
    // The check is optional: without one the report ends after the line that says what was
    // written.
    if (outcome.check) {
        out << NewTestCheckHeading << '\n';
        printCheck(out, *outcome.check);
    }
}

void printExport(std::ostream &out, std::ostream &err, const ExportOutcome &outcome, ExportFormat format,
                 const std::filesystem::path &outFile)
{
    const bool written = outcome.refusal == ExportOutcome::Refusal::None;
    if (!written)
        err << ExportNotWritten << "\n  " << messages::exportRefused(outcome, outFile) << '\n';
    else
        out << messages::exportDone(outcome, format, outFile) << '\n';
    // The notes follow the main message to its stream. When every question was left out, err
    // therefore gets the refusal and under it the reason for each question.
    auto &notes = written ? out : err;
    // One heading serves both lists: questions the format cannot hold, and text after the end
    // mark. Either one alone is enough to print it.
    if (!outcome.leftOut.empty() || !outcome.unread.empty())
        notes << LeftOutHeading << '\n';
    for (const auto &l : outcome.leftOut)
        notes << "  " << messages::leftOut(l) << '\n';
    for (const auto &f : outcome.unread)
        notes << "  " << messages::unreadText(f) << '\n';
    // Set when the category's name differs from the title; it stands outside the heading above, as
    // nothing was left out by it.
    if (outcome.category)
        notes << messages::categoryRenamed(*outcome.category) << '\n';
}

} // namespace checker
