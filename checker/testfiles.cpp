// SPDX-License-Identifier: GPL-3.0-or-later
#include "checker/testfiles.h"

#include "checker/checkoutofmemory.h"
#include "checker/utf8path.h"

#include "quiz/error.h"
#include "quiz/filebytes.h"
#include "quiz/outofmemory.h"
#include "quiz/textfile.h"

namespace checker {

std::int64_t endMarkLine(std::string_view bytes)
{
    // Old editors end a file with one Ctrl-Z, and line breaks after it do no harm; text after it
    // is a part of the test that the program silently leaves out.
    constexpr char Harmless[] = {'\r', '\n', quiz::EndOfFile, '\0'};
    const auto mark = bytes.find(quiz::EndOfFile);
    if (mark == std::string_view::npos || bytes.find_first_not_of(Harmless, mark) == std::string_view::npos)
        return 0;
    // The mark stands in the last line before it, or in a new one after a line break.
    const auto before = bytes.substr(0, mark);
    std::int64_t lines = 0;
    for (quiz::LineReader reader(before); !reader.atEnd(); reader.next())
        ++lines;
    const bool broken = before.ends_with('\r') || before.ends_with("\r\n");
    return lines + (before.empty() || broken ? 1 : 0);
}

std::string readMemberBytes(const std::filesystem::path &folder, const std::string &name)
{
    const auto path = utf8Of(folder / pathFromUtf8(name));
    // The core tells memory running out like a failed read; the checker cannot go on then.
    return passOverFile(name, [&] { return quiz::readFileBytes(path); });
}

TestFile readTestFile(const std::filesystem::path &folder, const std::string &name)
{
    TestFile file{name, std::nullopt, {}};
    try {
        file.bytes = readMemberBytes(folder, name);
    } catch (const quiz::Error &e) {
        file.readError = e.what();
    }
    return file;
}

std::vector<std::string> membersInLoadOrder(const std::filesystem::path &titleFile)
{
    return {utf8Of(titleFile.filename()), KeyFile, QuestionFile, AnswerFile};
}

} // namespace checker
