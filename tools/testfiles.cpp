#include "testfiles.h"

#include "quiz/error.h"
#include "quiz/filebytes.h"
#include "quiz/textfile.h"

namespace checker {

TestFile readTestFile(const std::filesystem::path &folder, const std::string &name)
{
    TestFile file{name, std::nullopt, {}};
    try {
        file.lines = quiz::readLines(quiz::readFileBytes((folder / name).string()));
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
