#include "testfiles.h"

#include "quiz/error.h"
#include "quiz/filebytes.h"
#include "quiz/textfile.h"

namespace checker {

TestFile readTestFile(const std::filesystem::path &folder, const std::string &name)
{
    TestFile file{name, std::nullopt, {}};
    try {
        const std::string bytes = quiz::readFileBytes((folder / name).string());
        const auto lines = quiz::readLines(bytes);
        file.lines.emplace(lines.begin(), lines.end());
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
