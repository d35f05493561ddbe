// SPDX-License-Identifier: GPL-3.0-or-later
// kvartol-check on a test folder made from the input: the check, the corrected copy, and the
// check of that copy.
//
// The input is a test folder as test_input.h reads it. The folders live in a scratch folder of
// the process's own.
#include "fuzz/invariant.h"
#include "fuzz/test_input.h"

#include "checker/check.h"
#include "checker/fixcopy.h"
#include "checker/fixplan.h"

#include "quiz/error.h"
#include "quiz/loader.h"
#include "quiz/testbank.h"

#include <algorithm>
#include <array>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <optional>
#include <string>
#include <string_view>

namespace {

using checker::Fault;
using fuzz::check;
namespace fs = std::filesystem;

using fuzz::FileNames;

fs::path scratch;

void removeScratch()
{
    std::error_code ignored;
    fs::remove_all(scratch, ignored);
}

std::optional<std::string> bytesOf(const fs::path &file)
{
    std::ifstream in(file, std::ios::binary);
    if (!in)
        return std::nullopt;
    return std::string{std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// What the checker says stops the load must be what the program's loader does. The rules are
// the same code (quiz/loadrules.h); what is left to agree is the checker's own reading of each
// file and which of its faults it counts as stopping.
void checkAgreesWithLoader(const checker::CheckResult &result, const char *what)
{
    check((checker::loadStopper(result) != nullptr) == result.loadFailure.has_value(), what);
}

// What --fix mends, and so what a copy never has.
bool isMended(Fault fault)
{
    return fault == Fault::Utf8Text || fault == Fault::LoneLineFeed || fault == Fault::KeyBlanks ||
           fault == Fault::KeyLeadingSpaces || fault == Fault::KeyEmptyAtEnd;
}

bool loads(const fs::path &titleFile)
{
    quiz::TestBank bank;
    quiz::RunCounters run;
    quiz::LoadReport report;
    try {
        quiz::loadTest(titleFile.parent_path().string(), titleFile.string(), bank, run, report);
        return true;
    } catch (const quiz::Error &) {
        return false;
    }
}

} // namespace

extern "C" int LLVMFuzzerInitialize(int *, char ***)
{
    const char *tmp = std::getenv("TMPDIR");
    std::string pattern = std::string(tmp != nullptr && *tmp != '\0' ? tmp : "/tmp") + "/kvartol-fuzz-check-XXXXXX";
    check(::mkdtemp(pattern.data()) != nullptr, "cannot make the scratch folder");
    scratch = pattern;
    std::atexit(removeScratch);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *data, std::size_t size)
{
    const auto files = fuzz::filesOf(std::string_view(reinterpret_cast<const char *>(data), size));
    const auto source = scratch / "test";
    const auto copy = scratch / "copy";
    const auto again = scratch / "again";
    std::error_code error;
    for (const auto &folder : {source, copy, again})
        fs::remove_all(folder, error);
    fs::create_directories(source);
    for (std::size_t i = 0; i < files.size(); ++i) {
        if (!files[i])
            continue;
        std::ofstream out(source / FileNames[i], std::ios::binary);
        out.write(files[i]->data(), static_cast<std::streamsize>(files[i]->size()));
        check(static_cast<bool>(out), "cannot write the scratch folder");
    }
    const auto titleFile = source / FileNames[0];

    const auto result = checker::checkTest(titleFile);
    checkAgreesWithLoader(result, "the check and the loader disagree on the test");

    const auto plan = checker::planFix(titleFile);
    if (checker::refused(plan))
        return 0;
    const auto written = checker::writeFixedCopy(plan, source, copy);
    check(written.refusal == checker::CopyOutcome::Refusal::None, "the copy was not written");
    for (std::size_t i = 0; i < files.size(); ++i)
        check(bytesOf(source / FileNames[i]) == files[i], "the test itself was changed");

    const auto copied = checker::checkTest(copy / FileNames[0]);
    checkAgreesWithLoader(copied, "the check and the loader disagree on the copy");
    check(loads(copy / FileNames[0]) == !copied.loadFailure, "the copy's check tells its load wrong");
    for (const auto &f : copied.findings)
        check(!isMended(f.fault), "the copy still has what --fix mends");

    // Mending only what it can, the copy is clean: unless a line was nothing but the byte order
    // mark, which comes out empty.
    const bool onlyMendable = std::all_of(result.findings.begin(), result.findings.end(), [](const auto &f) {
        return isMended(f.fault) && f.fault != Fault::LoneLineFeed;
    });
    const bool marked = std::any_of(files.begin(), files.end(),
                                    [](const auto &file) { return file && file->starts_with("\xEF\xBB\xBF"); });
    // A file of two encodings may hold one question in both, which only its copy shows as the same.
    if (onlyMendable && !marked) {
        const bool clean = std::all_of(copied.findings.begin(), copied.findings.end(),
                                       [](const auto &f) { return f.fault == Fault::DuplicateQuestion; });
        check(clean && !copied.loadFailure, "a test with only mendable faults was not mended");
    }

    // The copy is its own fix.
    const auto second = checker::planFix(copy / FileNames[0]);
    check(!checker::refused(second), "the copy's fix is refused");
    check(second.changes.empty(), "fixing the copy changes it again");
    check(second.files.size() == plan.files.size(), "the copy's fix has other files");
    for (std::size_t i = 0; i < second.files.size(); ++i)
        check(second.files[i].bytes == plan.files[i].bytes, "fixing the copy gives other bytes");
    return 0;
}
