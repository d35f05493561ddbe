#pragma once

// A small test folder written for one test: clean unless a test changes a member.

#include "temp_folder.h"
#include "utf8path.h"

#include <filesystem>
#include <fstream>
#include <iterator>
#include <optional>
#include <set>
#include <string>

namespace checker::testing {

using namespace std::string_literals;

// Windows-1251 words, so a fixture reads like a teacher's file.
inline const std::string Question = "\xCF\xE8\xF2\xE0\xED\xED\xFF "s;       // "Питання "
inline const std::string QuestionUtf8 = "Питання "s;
inline const std::string TitleName = "test.tst";

// Why a fixture with a name in Windows-1251 bytes cannot be made on Windows.
inline constexpr const char *NoBytesNamesOnWindows = "Windows names are UTF-16: none is made of bytes that are no UTF-8";

inline std::string crlfLines(const std::string &prefix, int count)
{
    std::string bytes;
    for (int n = 1; n <= count; ++n)
        bytes += prefix + std::to_string(n) + "\r\n";
    return bytes;
}

// Two questions with their keys and ten choices. A member set to nothing is left out.
struct Members {
    std::optional<std::string> title = "\xD2\xE5\xF1\xF2\r\n8 \xEA\xEB\xE0\xF1\r\n"s; // "Тест", "8 клас"
    std::optional<std::string> kod = "3\r\n1\r\n"s;
    std::optional<std::string> vop = crlfLines(Question, 2);
    std::optional<std::string> otv = crlfLines("A", 10);
};

// Writes a file below the scratch folder, making its folders first; relative is UTF-8.
inline std::filesystem::path writeNested(const quiz::testing::TempFolder &folder, const std::string &relative,
                                         const std::string &bytes)
{
    const auto file = folder.path() / pathFromUtf8(relative);
    std::filesystem::create_directories(file.parent_path());
    std::ofstream out(file, std::ios::binary | std::ios::trunc);
    out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
    out.close();
    EXPECT_TRUE(out) << "could not write fixture " << file;
    return file;
}

// Writes the members and gives the title file's path.
inline std::filesystem::path writeTest(const quiz::testing::TempFolder &folder, const Members &m,
                                       const std::string &subfolder = "test")
{
    const std::pair<std::string, const std::optional<std::string> *> files[] = {
        {TitleName, &m.title}, {"kod.txt", &m.kod}, {"vop.txt", &m.vop}, {"otv.txt", &m.otv}};
    const auto at = folder.path() / pathFromUtf8(subfolder);
    std::filesystem::create_directories(at);
    for (const auto &[name, bytes] : files) {
        if (*bytes)
            writeNested(folder, subfolder + "/" + name, **bytes);
    }
    return at / TitleName;
}

// The names in a folder, hidden ones too, in UTF-8.
inline std::set<std::string> entriesOf(const std::filesystem::path &folder)
{
    std::set<std::string> names;
    std::error_code error;
    for (const auto &entry : std::filesystem::directory_iterator(folder, error))
        names.insert(utf8Of(entry.path().filename()));
    return names;
}

inline std::string fileBytes(const std::filesystem::path &file)
{
    std::ifstream in(file, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

} // namespace checker::testing
