/*
 * Lays out two plain-text reports on a stream the caller supplies: the result of a check, and the
 * changes planned for a corrected copy. For a check, the load's outcome comes first, then the
 * findings in up to three groups, divided by whether their fault stops the load. Each finding is
 * printed in one group only.
 */
#include "report.h"

#include "messages.h"

#include <string>
#include <string_view>
#include <vector>

namespace checker {

namespace {

// The box may hold line breaks (a key line with lone LFs): each line of it stays indented.
void printIndented(std::ostream &out, std::string_view text)
{
    // "a\nb" gives two indented lines, and empty text still gives one. The return must come before
    // remove_prefix: at npos, end + 1 wraps to 0, nothing would be removed and the loop would not
    // end.
    for (;;) {
        const auto end = text.find('\n');
        out << "    " << text.substr(0, end) << '\n';
        if (end == std::string_view::npos)
            return;
        text.remove_prefix(end + 1);
    }
}

void printFinding(std::ostream &out, const Finding &f)
{
    out << "  " << messages::location(f.file, f.line, f.lastLine) << ": " << messages::finding(f) << '\n';
}

// A heading and the findings that belong under it; nothing at all when none do.
template <class Belongs>
void printSection(std::ostream &out, const std::string &heading, const std::vector<Finding> &findings,
                  Belongs belongs)
{
    // The heading waits for the first match, so one pass both filters and decides whether it is
    // needed.
    bool headed = false;
    for (const auto &f : findings) {
        if (!belongs(f))
            continue;
        if (!headed)
            out << heading << '\n';
        headed = true;
        printFinding(out, f);
    }
}

} // namespace

void printCheck(std::ostream &out, const CheckResult &result)
{
    out << messages::testHeading(result.titleFile) << '\n'
        << messages::titleShown(result.load) << '\n'
        << messages::countShown(result.load) << '\n';
    if (result.loadFailure) {
        out << messages::loadFails() << '\n';
        printIndented(out, *result.loadFailure);
    } else {
        out << messages::loadSucceeds() << '\n';
    }
    out << '\n';

    const Finding *stopper = loadStopper(result);
    if (stopper != nullptr) {
        out << messages::stopperHeading() << '\n';
        printFinding(out, *stopper);
    }
    // The stopper is recognised by its address, not its content, so it must point into
    // result.findings; a pointer to a copy would list it twice. When it is null, all load-stopping
    // findings land here.
    printSection(out, messages::furtherStopsHeading(), result.findings,
                 [stopper](const Finding &f) { return &f != stopper && stopsLoad(f.fault); });
    printSection(out, messages::warningsHeading(), result.findings,
                 [](const Finding &f) { return !stopsLoad(f.fault); });
    if (result.findings.empty())
        out << messages::noProblems() << '\n';
    out << messages::summary(exitStatusOf(result)) << '\n';
}

void printChanges(std::ostream &out, const FixPlan &plan, const std::filesystem::path &outDir)
{
    out << messages::fixHeading(outDir) << '\n';
    if (plan.changes.empty()) {
        out << messages::noChanges() << '\n';
    } else {
        out << messages::changesHeading() << '\n';
        for (const auto &c : plan.changes)
            out << "  " << messages::location(c.file, c.line, c.lastLine) << ": " << messages::change(c) << '\n';
    }
    // Skipped files are named even when there are no changes.
    for (const auto &name : plan.skipped)
        out << messages::notCopied(name) << '\n';
    out << '\n';
}

} // namespace checker
