// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// The files of a test folder as a teacher's editor saves them: Windows-1251 bytes, CR LF.

#include <cstddef>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>

namespace testsupport {

// Windows-1251 words, so a fixture reads like a teacher's file.
inline const std::string Question = "\xCF\xE8\xF2\xE0\xED\xED\xFF "; // "Питання "
inline const std::string QuestionUtf8 = "Питання ";
inline const std::string TitleName = "test.tst";

// Why a fixture with a name in Windows-1251 bytes cannot be made on Windows.
inline constexpr const char *NoBytesNamesOnWindows =
    "Windows names are UTF-16: none is made of bytes that are no UTF-8";

// Text as Notepad saves it as "Unicode": UTF-16, little-endian unless told, the mark in front if asked.
std::string utf16Bytes(std::u16string_view text, bool bigEndian = false, bool withMark = true);

// prefix1, prefix2, ... prefixcount, each line ended by CR LF.
std::string crlfLines(const std::string &prefix, int count);

// The four files' bytes, by the names the program reads them under. As made: two questions
// with their keys and ten choices, a clean test. A file set to nothing is not written.
struct TestFiles {
    std::optional<std::string> title = std::string("\xD2\xE5\xF1\xF2\r\n8 \xEA\xEB\xE0\xF1\r\n"); // "Тест", "8 клас"
    std::optional<std::string> kod = std::string("3\r\n1\r\n");
    std::optional<std::string> vop = crlfLines(Question, 2);
    std::optional<std::string> otv = crlfLines("A", 10);
};

// A full test of ASCII text, which reads the same in Windows-1251: questionCount questions and
// five choices each, every line lineLength bytes long and starting with its own label, keys 1.
TestFiles sizedTest(const std::string &title, int questionCount, std::size_t lineLength);

// Writes the bytes exactly as given: no line-end translation, NULs kept. Throws when it cannot.
void writeFile(const std::filesystem::path &file, std::string_view bytes);

// Writes the files that are set into folder (made first) and gives the title file's path.
std::filesystem::path writeTestFolder(const std::filesystem::path &folder, const TestFiles &files,
                                      const std::string &titleName = TitleName);

} // namespace testsupport
