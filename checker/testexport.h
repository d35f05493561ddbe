// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "checker/check.h"
#include "checker/fixcopy.h"
#include "checker/portabletest.h"

#include <cstdint>
#include <filesystem>
#include <functional>
#include <optional>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

namespace checker {

enum class ExportFormat { Aiken, Gift, MoodleXml, Pdf };

// "aiken", "gift", "moodle-xml" or "pdf".
std::optional<ExportFormat> exportFormatNamed(std::string_view name);

// A question the format cannot hold as the program asks it: told, and left out.
struct LeftOut {
    enum class Kind {
        KeyOutOfRange,    // number: the key; no choice is right
        EmptyChoice,      // number: the choice, 1 to 5
        ControlCharacter, // number: the choice, or 0 for the question; text: the character's code
        LooksLikeChoice,  // Moodle would read the Aiken question line as a choice or an answer line
        BlankQuestion,    // spaces and tabs only: no text to ask, and Aiken would skip the line
        TooShortForAiken, // one byte ("5", "?"): Moodle skips so short an Aiken line
        GiftPlaceholder,  // number: the choice, or 0 for the question; text: a GIFT reader's own
                          // placeholder ("&&058;"), which it turns into another character
    };
    std::int32_t question = 0;
    Kind kind = Kind::KeyOutOfRange;
    std::int32_t number = 0;
    std::string text;
};

// The category's name where Moodle would not give the title back as it is (GIFT and Moodle
// XML; Aiken holds no category). Both texts are UTF-8.
struct CategoryRenamed {
    std::string title;
    std::string name;
    std::vector<CategoryName::Change> changes;
};

struct Portable {
    PortableTest test;
    std::vector<LeftOut> leftOut;
    std::optional<CategoryRenamed> category;
};

// The loaded test as the pupil sees it, the choices' "&" marks as shown; its texts stay the
// test's Windows-1251 bytes (cp1251), recoded to UTF-8 as exported writes them.
Portable portableTest(const quiz::TestBank &bank, const quiz::LoadReport &load, ExportFormat format);

void exported(const PortableTest &test, ExportFormat format, Sink &sink);

// A format made whole by a library of its own (the PDF, on the toolkit): the file's bytes, or
// NotMade with the reason in the teacher's words.
using Rendering = std::function<std::string(const PortableTest &)>;
struct NotMade : std::runtime_error {
    using std::runtime_error::runtime_error;
};

struct ExportOutcome {
    enum class Refusal {
        None,
        LoadFails,   // the program does not load the test: check tells why
        Utf8Text,    // the files hold UTF-8 (damaged or not) or UTF-16, which the program shows garbled: fix first
        NothingLeft, // every question was left out
        NotWritten,  // written tells why
        NotMade,     // notMade tells why
    };
    Refusal refusal = Refusal::None;
    CheckResult check;
    std::vector<LeftOut> leftOut;
    std::optional<CategoryRenamed> category;
    std::vector<Finding> unread; // text after a Ctrl-Z, which the program never reads
    std::vector<std::string> utf8Files;
    std::vector<std::string> utf16Files;
    std::size_t exportedCount = 0;
    CopyOutcome written;
    std::string notMade;
};

// 0 when all was exported, 1 when something was left out or the category is not the title, 2 when the program does not
// load the test, 3 when nothing was written.
int exitStatusOf(const ExportOutcome &outcome);

// Loads the test with the program's loader and writes it to outFile, which must not exist, nor
// be a file of the test's own folder that the test would then open. A PDF is made by render
// (pdfOf, checker/pdf), before the file is created.
ExportOutcome exportTest(const std::filesystem::path &titleFile, ExportFormat format,
                         const std::filesystem::path &outFile, const Rendering &render = {});

} // namespace checker
