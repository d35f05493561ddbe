// SPDX-License-Identifier: GPL-3.0-or-later
#include "checker/cli.h"

#include "checker/aikenimport.h"
#include "checker/check.h"
#include "checker/exitstatus.h"
#include "checker/fixrun.h"
#include "checker/locate.h"
#include "checker/messages.h"
#include "checker/checkoutofmemory.h"
#include "checker/report.h"
#include "checker/testexport.h"
#include "checker/utf8path.h"

#include <filesystem>
#include <optional>

namespace checker {

namespace {

namespace fs = std::filesystem;

// Turns the argument list into one task, runs it and gives the exit status. parsed fills a
// CommandLine, or gives nothing for a line it refuses, which runChecker answers with the usage
// text. An import goes straight to importFile, since its path is an Aiken file; the other tasks
// first have their path resolved by locateTitleFile, then fix, export or check the title file
// found. Reports go to out and refusals to err, and an exception from parsing or from the task
// ends in runChecker's handlers, which turn it into a message and a status.
struct CommandLine {
    enum class Task { Check, Fix, ImportAiken, Export };
    Task task = Task::Check;
    fs::path path;    // the test, or the Aiken file
    fs::path outPath; // --fix's folder, the import's folder, the export's file
    ExportFormat format = ExportFormat::Aiken;
    ImportOptions import;
};

// An empty argument or a lone "-" is no operand either, so parsed refuses a line with one, unless
// it is taken as an option's value.
bool isOperand(const std::string &arg)
{
    return !arg.empty() && !arg.starts_with("-");
}

// PATH, and "--fix OUTDIR" before or after it; or "--import-aiken FILE OUTDIR" with --title and
// --caption anywhere; or "--export FORMAT PATH OUTFILE".
std::optional<CommandLine> parsed(const std::vector<std::string> &args)
{
    CommandLine line;
    std::vector<std::string> operands;
    // Set by --fix, --export and --import-aiken alike: a second task option, the same or another,
    // refuses the line.
    bool fixSeen = false;
    // Steps i onto the value, so that the loop does not read it again as an operand. A value may
    // start with "-": "--fix -x" takes "-x" as the folder.
    const auto valueAfter = [&args](std::size_t &i) -> std::optional<std::string> {
        if (i + 1 == args.size() || args[i + 1].empty())
            return std::nullopt;
        return args[++i];
    };
    for (std::size_t i = 0; i < args.size(); ++i) {
        const auto &arg = args[i];
        if (arg == "--fix" || arg == "--export") {
            const auto value = valueAfter(i);
            if (fixSeen || !value)
                return std::nullopt;
            fixSeen = true;
            if (arg == "--fix") {
                line.task = CommandLine::Task::Fix;
                line.outPath = pathFromUtf8(*value);
            } else {
                const auto format = exportFormatNamed(*value);
                if (!format)
                    return std::nullopt;
                line.task = CommandLine::Task::Export;
                line.format = *format;
            }
        } else if (arg == "--import-aiken") {
            if (fixSeen)
                return std::nullopt;
            fixSeen = true;
            line.task = CommandLine::Task::ImportAiken;
        } else if (arg == "--title" || arg == "--caption") {
            auto &option = arg == "--title" ? line.import.title : line.import.caption;
            // Refused when given twice, or when last with nothing after it. valueAfter would not
            // do here, since it turns down an empty value.
            if (option || i + 1 == args.size())
                return std::nullopt;
            option = args[++i]; // may be empty, or start with "-"
        } else if (isOperand(arg)) {
            operands.push_back(arg);
        } else {
            return std::nullopt;
        }
    }
    const bool importing = line.task == CommandLine::Task::ImportAiken;
    // Asked only after the loop, because --title may stand before --import-aiken.
    if ((line.import.title || line.import.caption) && !importing)
        return std::nullopt;
    const bool twoOperands = importing || line.task == CommandLine::Task::Export;
    // The format is already taken as --export's value, so "--export FORMAT a b" leaves two
    // operands here, while "--fix OUTDIR a" leaves one.
    if (operands.size() != (twoOperands ? 2U : 1U))
        return std::nullopt;
    line.path = pathFromUtf8(operands[0]);
    if (twoOperands)
        line.outPath = pathFromUtf8(operands[1]);
    return line;
}

int importFile(const CommandLine &line, std::ostream &out, std::ostream &err)
{
    std::error_code error;
    // With an error code the query does not throw: a path that cannot be looked up gives false and
    // is reported as not found.
    if (!fs::exists(line.path, error)) {
        err << messages::notLocated({Located::Problem::NotFound, {}, {}}, line.path) << '\n';
        return BadUsage;
    }
    if (fs::is_directory(line.path, error)) {
        err << messages::folderNotAiken(line.path) << '\n';
        return BadUsage;
    }
    const auto outcome = importAiken(line.path, line.outPath, line.import);
    printImport(out, err, outcome, line.path, line.outPath);
    return exitStatusOf(outcome);
}

} // namespace

int runChecker(const std::vector<std::string> &args, std::ostream &out, std::ostream &err, const Rendering &pdf)
{
    // Help counts only as the sole argument; beside others parsed refuses it as an unknown option,
    // unless it stands where a value is due.
    if (args.size() == 1 && (args[0] == "--help" || args[0] == "-h")) {
        out << messages::Usage;
        return Clean;
    }
    try {
        // Inside: on Windows a path made of broken UTF-8 throws.
        const auto line = parsed(args);
        if (!line) {
            err << messages::Usage;
            return BadUsage;
        }
        // A relative path leads nowhere from a working folder that was removed.
        std::error_code noFolder;
        // Asked only for its error; the folder itself is not used.
        [[maybe_unused]] const auto here = std::filesystem::current_path(noFolder);
        for (const auto *path : {&line->path, &line->outPath}) {
            // An empty outPath, as a plain check has, is passed over, and absolute paths work
            // without a working folder.
            if (noFolder && !path->empty() && path->is_relative()) {
                err << messages::workingFolderGone(*path) << '\n';
                return BadUsage;
            }
        }
        if (line->task == CommandLine::Task::ImportAiken)
            return importFile(*line, out, err);
        const auto located = locateTitleFile(line->path);
        if (located.problem != Located::Problem::None) {
            err << messages::notLocated(located, line->path) << '\n';
            return BadUsage;
        }
        switch (line->task) {
        case CommandLine::Task::Fix:
            return fixTest(located.titleFile, line->outPath, out, err);
        case CommandLine::Task::Export: {
            const auto outcome = exportTest(located.titleFile, line->format, line->outPath, pdf);
            printExport(out, err, outcome, line->format, line->outPath);
            return exitStatusOf(outcome);
        }
        // A plain check leaves the switch for the code below; an import has returned before it.
        default:
            break;
        }
        const auto result = checkTest(located.titleFile);
        printCheck(out, result);
        return exitStatusOf(result);
    } catch (const CheckOutOfMemory &e) {
        // This handler must stand before the one for std::exception, its base, which would take it
        // and lose the file's name.
        err << messages::checkOutOfMemory(e.file()) << '\n';
        return LoadFails;
    } catch (const std::bad_alloc &) {
        err << messages::OutOfMemoryAnywhere << '\n';
        return LoadFails;
    } catch (const std::exception &e) {
        err << messages::unexpectedFailure(e.what()) << '\n';
        return NotDone;
    }
}

} // namespace checker
