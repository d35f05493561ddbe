// SPDX-License-Identifier: GPL-3.0-or-later
#include "checker/fixrun.h"

#include "checker/exitstatus.h"
#include "checker/fixcopy.h"
#include "checker/fixplan.h"
#include "checker/messages.h"
#include "checker/report.h"
#include "checker/utf8path.h"

#include <string_view>

namespace checker {

namespace {

constexpr std::string_view FixNotWritten = "Виправлену копію не записано:";
constexpr std::string_view CopyCheckHeading = "Перевірка копії:";

} // namespace

int fixTest(const std::filesystem::path &titleFile, const std::filesystem::path &outDir, std::ostream &out,
            std::ostream &err, std::optional<CheckResult> *copyCheck)
{
    const auto plan = planFix(titleFile);
    // Decided before anything is written, so a refused plan leaves no copy behind. All the reasons
    // are told, not just the first.
    if (refused(plan)) {
        err << FixNotWritten << '\n';
        if (plan.titleUnreadable)
            err << "  " << messages::titleUnreadable(*plan.titleUnreadable) << '\n';
        for (const auto &at : plan.uncodable)
            err << "  " << messages::uncodable(at) << '\n';
        for (const auto &file : plan.stillUtf8)
            err << "  " << messages::stillUtf8(file) << '\n';
        return NotDone;
    }
    // Made absolute first, because a bare "a.tst" has an empty parent path.
    const auto sourceFolder = std::filesystem::absolute(titleFile).parent_path();
    const auto outcome = writeFixedCopy(plan, sourceFolder, outDir);
    if (outcome.refusal != CopyOutcome::Refusal::None) {
        err << FixNotWritten << "\n  " << messages::copyRefused(outcome, outDir) << '\n';
        return NotDone;
    }
    printChanges(out, plan, outDir);
    out << CopyCheckHeading << '\n';
    // The title is the first member in load order, and a plan without it was refused above. It is
    // opened by name, not sourceName, since the copy may have renamed it.
    auto copy = checkTest(outcome.target / pathFromUtf8(plan.files.front().name));
    printCheck(out, copy);
    // Worked out before copy is moved from below.
    const int status = exitStatusOf(copy);
    // Reached only once the copy is written; a refusal leaves the caller's value untouched.
    if (copyCheck != nullptr)
        *copyCheck = std::move(copy);
    return status;
}

} // namespace checker
