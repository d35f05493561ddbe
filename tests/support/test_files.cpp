// SPDX-License-Identifier: GPL-3.0-or-later
#include "tests/support/test_files.h"

#include "tests/support/utf8_names.h"

#include "quiz/loader.h"
#include "quiz/testbank.h"

#include <fstream>
#include <stdexcept>
#include <utility>

namespace testsupport {

namespace {

// Makes the bytes of a test folder in memory and then puts them on disk. The generators return
// strings or a filled TestFiles, which a test may alter before writeTestFolder writes its set
// members through writeFile.
constexpr std::string_view LineEnd = "\r\n";

// Lines of exactly length bytes, each starting with label and its number, so lines differ.
std::string sizedLines(const std::string &label, int count, std::size_t length)
{
    std::string bytes;
    for (int n = 1; n <= count; ++n) {
        std::string line = label + std::to_string(n) + " ";
        // Pads with x, but would also cut, so length has to exceed the label and number: "Question
        // 12 " is 12 bytes and gets eight x at length 20.
        line.resize(length, 'x');
        bytes += line;
        bytes += LineEnd;
    }
    return bytes;
}

} // namespace

std::string utf16Bytes(std::u16string_view text, bool bigEndian, bool withMark)
{
    std::string bytes;
    const auto put = [&](char16_t unit) {
        // 0x0422 splits into low 0x22 and high 0x04, written 22 04 in little-endian order and 04
        // 22 in big-endian.
        const auto low = static_cast<char>(unit & 0xFF);
        const auto high = static_cast<char>(unit >> 8);
        bytes += bigEndian ? std::string{high, low} : std::string{low, high};
    };
    if (withMark)
        put(u'\uFEFF');
    for (const char16_t unit : text)
        put(unit);
    return bytes;
}

std::string crlfLines(const std::string &prefix, int count)
{
    std::string bytes;
    for (int n = 1; n <= count; ++n)
        bytes += prefix + std::to_string(n) + std::string(LineEnd);
    return bytes;
}

TestFiles sizedTest(const std::string &title, int questionCount, std::size_t lineLength)
{
    TestFiles files;
    files.title = title + std::string(LineEnd) + "questions" + std::string(LineEnd);
    files.vop = sizedLines("Question ", questionCount, lineLength);
    files.otv = sizedLines("Answer ", questionCount * quiz::ChoicesPerQuestion, lineLength);
    // The member starts with two default keys, which must go before the loop appends its own.
    files.kod = std::string();
    for (int n = 1; n <= questionCount; ++n)
        *files.kod += "1" + std::string(LineEnd);
    return files;
}

void writeFile(const std::filesystem::path &file, std::string_view bytes)
{
    std::ofstream out(file, std::ios::binary | std::ios::trunc);
    out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
    // Closing flushes the buffer, so a failure that shows up only then is still seen by the test
    // below.
    out.close();
    if (!out)
        throw std::runtime_error("cannot write the fixture " + utf8Of(file));
}

std::filesystem::path writeTestFolder(const std::filesystem::path &folder, const TestFiles &files,
                                      const std::string &titleName)
{
    const std::pair<std::string_view, const std::optional<std::string> *> members[] = {{titleName, &files.title},
                                                                                       {quiz::KeyFile, &files.kod},
                                                                                       {quiz::QuestionFile, &files.vop},
                                                                                       {quiz::AnswerFile, &files.otv}};
    std::filesystem::create_directories(folder);
    for (const auto &[name, bytes] : members) {
        // Unset and empty differ: an empty string still makes a file of no bytes.
        if (*bytes)
            writeFile(folder / pathOfUtf8(name), **bytes);
    }
    return folder / pathOfUtf8(titleName);
}

} // namespace testsupport
