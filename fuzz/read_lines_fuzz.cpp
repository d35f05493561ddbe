// SPDX-License-Identifier: GPL-3.0-or-later
// testsupport::readLines on any bytes.
#include "fuzz/invariant.h"

#include "quiz/textfile.h"

#include "tests/support/read_lines.h"

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

namespace {

// The text before the first Ctrl-Z with every CR LF pair written as a bare CR.
std::string bareCrForm(std::string_view bytes)
{
    bytes = bytes.substr(0, bytes.find(quiz::EndOfFile));
    std::string out;
    for (std::size_t i = 0; i < bytes.size(); ++i) {
        out += bytes[i];
        if (bytes[i] == '\r' && i + 1 < bytes.size() && bytes[i + 1] == '\n')
            ++i;
    }
    return out;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *data, std::size_t size)
{
    using fuzz::check;
    const std::string_view bytes(reinterpret_cast<const char *>(data), size);
    const auto lines = testsupport::readLines(bytes);

    std::string bareCr;
    std::string crLf;
    for (const auto &line : lines) {
        check(line.find('\r') == std::string_view::npos, "a line holds a CR");
        check(line.find(quiz::EndOfFile) == std::string_view::npos, "a line holds a Ctrl-Z");
        bareCr.append(line) += '\r';
        crLf.append(line) += "\r\n";
    }

    // Every line got a break above; the file's own last line may have had none.
    std::string expected = bareCrForm(bytes);
    if (!expected.empty() && expected.back() != '\r')
        expected += '\r';
    check(bareCr == expected, "the lines joined again differ from the text before Ctrl-Z");

    check(testsupport::readLines(crLf) == lines, "writing the lines with CR LF and reading them back changes them");
    return 0;
}
