#include "testfiles.h"

#include "quiz/error.h"
#include "quiz/filebytes.h"
#include "quiz/textfile.h"

#include <string_view>

namespace checker {

namespace {

// Old editors end a file with one Ctrl-Z, and line breaks after it do no harm; text after it
// is a part of the test that the program silently leaves out.
std::int32_t endMarkLine(std::string_view bytes)
{
    const auto mark = bytes.find('\x1A');
    if (mark == std::string_view::npos ||
        bytes.find_first_not_of("\r\n\x1A", mark) == std::string_view::npos)
        return 0;
    // The mark's line: the lines before it, plus the one it stands in.
    const std::string before = std::string(bytes.substr(0, mark)) + 'x';
    return static_cast<std::int32_t>(quiz::readLines(before).size());
}

} // namespace

TestFile readTestFile(const std::filesystem::path &folder, const std::string &name)
{
    TestFile file{name, std::nullopt, {}};
    try {
        const std::string bytes = quiz::readFileBytes((folder / name).string());
        const auto lines = quiz::readLines(bytes);
        file.lines.emplace(lines.begin(), lines.end());
        file.endMarkLine = endMarkLine(bytes);
    } catch (const quiz::Error &e) {
        file.readError = e.what();
    }
    return file;
}

std::vector<std::string> membersInLoadOrder(const std::filesystem::path &titleFile)
{
    return {titleFile.filename().string(), KeyFile, QuestionFile, AnswerFile};
}

} // namespace checker
