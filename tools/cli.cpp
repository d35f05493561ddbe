/*
 * Turns the arguments into one run of the checker and an exit status. runChecker parses them and
 * locates the title file, then either checks that file or passes it to fix, which plans, writes a
 * copy and checks the copy. Reports go to out, refusals and failures to err.
 */
#include "cli.h"

#include "check.h"
#include "exitstatus.h"
#include "fixcopy.h"
#include "fixplan.h"
#include "locate.h"
#include "messages.h"
#include "report.h"

#include <filesystem>
#include <optional>

namespace checker {

namespace {

struct CommandLine {
    std::filesystem::path path;
    std::optional<std::filesystem::path> fixTo;
};

// PATH, and "--fix OUTDIR" before or after it.
std::optional<CommandLine> parsed(const std::vector<std::string> &args)
{
    CommandLine line;
    bool havePath = false;
    for (std::size_t i = 0; i < args.size(); ++i) {
        if (args[i] == "--fix") {
            // A second --fix, or one with no value or an empty one, is refused. The value itself
            // may start with a dash: "--fix -x" names the folder "-x".
            if (line.fixTo || i + 1 == args.size() || args[i + 1].empty())
                return std::nullopt;
            line.fixTo = args[++i];
        } else if (args[i].starts_with("-") || args[i].empty() || havePath) {
            return std::nullopt;
        } else {
            line.path = args[i];
            havePath = true;
        }
    }
    if (!havePath)
        return std::nullopt;
    return line;
}

int fix(const std::filesystem::path &titleFile, const std::filesystem::path &outDir, std::ostream &out,
        std::ostream &err)
{
    const auto plan = planFix(titleFile);
    if (refused(plan)) {
        err << messages::fixNotWritten() << '\n';
        if (plan.titleUnreadable)
            err << "  " << messages::titleUnreadable(*plan.titleUnreadable) << '\n';
        for (const auto &at : plan.uncodable)
            err << "  " << messages::uncodable(at) << '\n';
        return NotDone;
    }
    // Made absolute first because a bare file name has an empty parent path, and writeFolder skips
    // its source folder comparison when the origin folder is empty.
    const auto sourceFolder = std::filesystem::absolute(titleFile).parent_path();
    if (const auto outcome = writeFixedCopy(plan, sourceFolder, outDir);
        outcome.refusal != CopyOutcome::Refusal::None) {
        err << messages::fixNotWritten() << "\n  " << messages::copyRefused(outcome, outDir) << '\n';
        return NotDone;
    }
    printChanges(out, plan, outDir);
    out << messages::copyCheckHeading() << '\n';
    // Reads the copy back from disk, so the exit status describes the copy and not the original.
    const auto copy = checkTest(outDir / titleFile.filename());
    printCheck(out, copy);
    return exitStatusOf(copy);
}

} // namespace

int runChecker(const std::vector<std::string> &args, std::ostream &out, std::ostream &err)
{
    // Help counts only as the sole argument; "--help x" falls through to parsed, which refuses the
    // dash, and ends as BadUsage.
    if (args.size() == 1 && (args[0] == "--help" || args[0] == "-h")) {
        out << messages::usage();
        return Clean;
    }
    const auto line = parsed(args);
    if (!line) {
        err << messages::usage();
        return BadUsage;
    }
    try {
        const auto located = locateTitleFile(line->path);
        if (located.problem != Located::Problem::None) {
            err << messages::notLocated(located, line->path) << '\n';
            return BadUsage;
        }
        if (line->fixTo)
            return fix(located.titleFile, *line->fixTo, out, err);
        const auto result = checkTest(located.titleFile);
        printCheck(out, result);
        return exitStatusOf(result);
    } catch (const std::exception &e) {
        err << messages::unexpectedFailure(e.what()) << '\n';
        return NotDone;
    }
}

} // namespace checker
