/*
 * Builds folders of synthetic quiz tests under one temporary root, which the constructor makes and
 * the destructor deletes with everything in it. Each writeTest call fills one subfolder with a
 * title file, questions, answers and keys, the last three sized from the same question count so
 * that they agree. The returned title path is good only while the object lives.
 */
#include "scratch_tests.h"

#include <cstdlib>
#include <fstream>
#include <stdexcept>
#include <string_view>

namespace bench {

namespace {

constexpr std::string_view LineEnd = "\r\n";
constexpr int Choices = 5;

// A line of exactly length bytes that starts with its label, so lines differ.
std::string lineOf(const std::string &label, std::size_t length)
{
    // Cuts a label that is too long, then pads a short one: "Question 7 " at length 14 becomes
    // "Question 7 xxx", at length 4 "Ques".
    std::string line = label.substr(0, length);
    line.resize(length, 'x');
    return line;
}

void writeLines(const std::filesystem::path &file, int count, std::size_t length, const std::string &label)
{
    // Binary mode keeps each CRLF as the two bytes written.
    std::ofstream out(file, std::ios::binary | std::ios::trunc);
    for (int n = 1; n <= count; ++n) {
        const std::string line = lineOf(label + std::to_string(n) + " ", length);
        out.write(line.data(), static_cast<std::streamsize>(line.size()));
        out.write(LineEnd.data(), static_cast<std::streamsize>(LineEnd.size()));
    }
    if (!out)
        throw std::runtime_error("cannot write " + file.string());
}

} // namespace

ScratchTests::ScratchTests()
{
    // mkdtemp replaces the X's in place, so it needs a writable string, which then holds the real
    // name.
    std::string pattern = (std::filesystem::temp_directory_path() / "kvartol-bench-XXXXXX").string();
    if (::mkdtemp(pattern.data()) == nullptr)
        throw std::runtime_error("cannot make a scratch directory");
    m_root = pattern;
}

ScratchTests::~ScratchTests()
{
    // The error_code overload reports failure without throwing, which a destructor must not do.
    std::error_code ignored;
    std::filesystem::remove_all(m_root, ignored);
}

std::filesystem::path ScratchTests::writeTest(const std::string &name, int questionCount, std::size_t lineLength) const
{
    const auto folder = m_root / name;
    std::filesystem::create_directories(folder);
    const auto title = folder / (name + ".tst");
    std::ofstream(title, std::ios::binary | std::ios::trunc) << "Benchmark " << name << LineEnd << "questions" << LineEnd;
    writeLines(folder / "vop.txt", questionCount, lineLength, "Question ");
    writeLines(folder / "otv.txt", questionCount * Choices, lineLength, "Answer ");
    std::ofstream keys(folder / "kod.txt", std::ios::binary | std::ios::trunc);
    for (int n = 1; n <= questionCount; ++n)
        keys << '1' << LineEnd;
    return title;
}

} // namespace bench
