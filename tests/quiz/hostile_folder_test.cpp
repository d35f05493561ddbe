// SPDX-License-Identifier: GPL-3.0-or-later
// Test folders that no teacher means to make: each must end in a message or a loaded test,
// quickly, with the process alive. The CTest timeout is the guard against a hang.
#include "quiz/loader.h"

#include "quiz/error.h"
#include "quiz/outofmemory.h"

#include "tests/support/child_process.h"
#include "tests/support/memory_limit.h"
#include "tests/support/running_as_root.h"
#include "tests/support/scratch_folder.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <chrono>
#include <cstdint>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <functional>
#include <optional>
#include <random>
#include <string>

#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <unistd.h>

namespace {

using namespace std::string_literals;
using testsupport::ScratchFolder;
namespace fs = std::filesystem;

// Lives as long as the program, so the cases below may keep its c_str() pointer.
const std::string TitleName = "test.tst";

std::string repeated(const std::string &piece, std::size_t times)
{
    // The full size is reserved first, so even the million-line strings are built without
    // regrowing. With times at 0 the result is empty.
    std::string bytes;
    bytes.reserve(piece.size() * times);
    for (std::size_t i = 0; i < times; ++i)
        bytes += piece;
    return bytes;
}

std::string numberedLines(const std::string &prefix, int count)
{
    // Counting starts at 1: prefix "A" and count 2 give "A1", CR LF, "A2", CR LF, so the last line
    // ends with CR LF too.
    std::string bytes;
    for (int n = 1; n <= count; ++n)
        bytes += prefix + std::to_string(n) + "\r\n";
    return bytes;
}

std::string allByteValues()
{
    std::string bytes;
    // The counter is an int because a char could not reach 256 and the loop would not end.
    for (int b = 0; b < 256; ++b)
        bytes += static_cast<char>(b);
    return bytes;
}

// mt19937's output is the same on every standard library, so the junk is too.
std::string randomBytes(std::size_t size, std::uint32_t seed)
{
    std::mt19937 generator(seed);
    std::string bytes(size, '\0');
    // Takes the low 8 bits of each output directly; a standard distribution may give different
    // values on different libraries.
    for (char &c : bytes)
        c = static_cast<char>(generator() & 0xFF);
    return bytes;
}

// A good three-question folder; each case spoils one thing in it.
void writeGoodFolder(const ScratchFolder &folder)
{
    // Outcome's defaults describe this folder: title "T", first key 1, three questions, first
    // answer "A1". The 15 answer lines are five for each of the three questions. Change them
    // together.
    folder.write(TitleName, "T\r\nS\r\n");
    folder.write("kod.txt", "1\r\n2\r\n3\r\n");
    folder.write("vop.txt", "Q1\r\nQ2\r\nQ3\r\n");
    folder.write("otv.txt", numberedLines("A", 15));
}

using Spoil = std::function<void(const ScratchFolder &)>;

Spoil contents(const std::string &name, const std::string &bytes)
{
    // Captures copies, because the function runs in the test body, when the arguments given here
    // are gone.
    return [=](const ScratchFolder &folder) { folder.write(name, bytes); };
}

// The building block for cases that put something other than a regular file under a good file's
// name. The callback gets the full path and must create the entry itself.
Spoil replacedBy(const std::string &name, const std::function<void(const fs::path &)> &make)
{
    return [=](const ScratchFolder &folder) {
        // The good file has to go first: making a FIFO, a link or a socket fails when the name is
        // already taken.
        fs::remove(folder.path() / name);
        make(folder.path() / name);
    };
}

Spoil directory(const std::string &name)
{
    return replacedBy(name, [](const fs::path &path) { fs::create_directory(path); });
}

Spoil fifo(const std::string &name)
{
    // A failed ASSERT leaves this lambda alone, not the test; the failure is still recorded.
    return replacedBy(name, [](const fs::path &path) { ASSERT_EQ(::mkfifo(path.c_str(), 0644), 0); });
}

Spoil symlinkTo(const std::string &name, const fs::path &target)
{
    // The target is stored as given and a relative one is resolved from the link's own folder. So
    // "nowhere" dangles, and kod.txt linked to "kod.txt" leads back to itself.
    return replacedBy(name, [=](const fs::path &path) { fs::create_symlink(target, path); });
}

Spoil socketFile(const std::string &name)
{
    return replacedBy(name, [](const fs::path &path) {
        const int fd = ::socket(AF_UNIX, SOCK_STREAM, 0);
        ASSERT_GE(fd, 0);
        // Zeroed, so the path copied below is followed by a NUL.
        sockaddr_un address{};
        address.sun_family = AF_UNIX;
        // Strictly less, to leave room for the terminating NUL: a path as long as sun_path would
        // not fit.
        ASSERT_LT(path.native().size(), sizeof address.sun_path);
        path.native().copy(address.sun_path, sizeof address.sun_path - 1);
        // It is bind that creates the socket file; no listening is needed for it to exist.
        EXPECT_EQ(::bind(fd, reinterpret_cast<const sockaddr *>(&address), sizeof address), 0);
        ::close(fd); // the socket file stays behind
    });
}

Spoil folderMode(fs::perms mode)
{
    // Replaces the whole mode of the folder and leaves the files in it as they are. It must come
    // after the good files are written, since the folder may no longer admit new ones.
    return [=](const ScratchFolder &folder) { fs::permissions(folder.path(), mode); };
}

// How far the load got. Steps: 0 nothing, 1 title, 2 keys, 3 questions, 4 answers.
struct Outcome {
    // Empty when the load is expected to throw nothing.
    std::optional<std::string> message;
    // The defaults stand for an untouched good folder, so a case lists just what its spoiling
    // changes, and {} means that nothing does.
    int steps = 4;
    std::int32_t questions = 3;
    std::int32_t key1 = 1;
    std::string title = "T";
    std::string answer1 = "A1";
};

struct HostileCase {
    const char *what;
    Spoil spoil;
    Outcome expected;
    // Set for cases that rest on permission bits, which root bypasses; they are skipped when the
    // tests run as root.
    bool rootReadsAnyway = false;
};

void PrintTo(const HostileCase &c, std::ostream *os)
{
    *os << c.what;
}

// Keeps what a load left behind even when it threw, so that a test can see how far it got.
struct LoadResult {
    std::optional<std::string> message;
    std::string outOfMemoryFile; // the file named when memory ran out
    quiz::TestBank bank;
    quiz::RunCounters run;
    quiz::LoadReport report;
};

LoadResult loadFrom(const ScratchFolder &folder)
{
    LoadResult result;
    // A mark, not a real count: it turns to 0 if the load gets as far as resetting the run, and
    // stays 9 if it stops earlier.
    result.run.AskedCount = 9;
    try {
        // The bank, the run and the report are filled through references into result, so what was
        // read before an exception is still there afterwards.
        quiz::loadTest(folder.path().string(), TitleName, result.bank, result.run, result.report);
    } catch (const quiz::OutOfMemory &e) {
        // The file name is kept for this failure alone; after another error outOfMemoryFile stays
        // empty, which tells the two apart.
        result.message = e.what();
        result.outOfMemoryFile = e.file();
    } catch (const quiz::Error &e) {
        result.message = e.what();
    }
    return result;
}

class HostileFolder : public ::testing::TestWithParam<HostileCase> {};

TEST_P(HostileFolder, EndsInAMessageOrALoadedTest)
{
    const auto &hostile = GetParam();
    if (hostile.rootReadsAnyway && testsupport::runningAsRoot())
        GTEST_SKIP() << "root reads whatever the permissions say";
    const ScratchFolder folder;
    writeGoodFolder(folder);
    // Must follow the good folder, since a spoiler overwrites or removes files that are already
    // there.
    hostile.spoil(folder);

    const auto loaded = loadFrom(folder);

    const auto &expected = hostile.expected;
    EXPECT_EQ(loaded.message, expected.message);
    EXPECT_EQ(loaded.report.titleRead, expected.steps >= 1);
    // Each check below turns on at its own step. With steps at 2, for example, the title and the
    // first key must be there, while the question count is still 0, AskedCount still 9 and the
    // first answer empty.
    EXPECT_EQ(loaded.report.title, expected.steps >= 1 ? expected.title : "");
    EXPECT_EQ(loaded.bank.Keys[1], expected.steps >= 2 ? expected.key1 : 0);
    EXPECT_EQ(loaded.report.questionsCounted, expected.steps >= 3);
    EXPECT_EQ(loaded.bank.QuestionCount, expected.steps >= 3 ? expected.questions : 0);
    EXPECT_EQ(loaded.run.AskedCount, expected.steps >= 3 ? 0 : 9);
    // Checked from step 3 and not 4, because answers are stored as they are read: with 201 lines
    // the load fails, yet "a1" is already in place.
    EXPECT_EQ(loaded.bank.Answers[1][1], expected.steps >= 3 ? expected.answer1 : "");
}

// 2,000,000 bytes in all. Blank lines cost little to store in a file but would be costly if each
// became a string in memory.
const std::string MillionEmptyLines = repeated("\r\n", 1'000'000);
const std::string EveryByte = allByteValues();
// What the 256 byte values hold before the Ctrl-Z at 0x1A: two lines around the CR at 0x0D.
const std::string EveryByteLine1 = EveryByte.substr(0, 0x0D);
const std::string NotAFile = " не є звичайним файлом";

// clang-format off
INSTANTIATE_TEST_SUITE_P(
    Files, HostileFolder,
    ::testing::Values(
        HostileCase{"a million empty lines as title", contents(TitleName, MillionEmptyLines), {.title = ""}},
        HostileCase{"a million empty lines as keys", contents("kod.txt", MillionEmptyLines),
                    {.message = "'' is not a valid integer value", .steps = 1}},
        HostileCase{"a million empty lines as questions", contents("vop.txt", MillionEmptyLines),
                    {.questions = 0}},
        HostileCase{"a million empty lines as answers", contents("otv.txt", MillionEmptyLines),
                    {.message = "Файл otv.txt містить більше 200 рядків відповідей", .steps = 3, .answer1 = ""}},

        HostileCase{"every byte value as title", contents(TitleName, EveryByte), {.title = EveryByteLine1}},
        HostileCase{"every byte value as keys", contents("kod.txt", EveryByte),
                    {.message = "'\u2400\x01\x02\x03\x04\x05\x06\a\b\t\n\v\f' is not a valid integer value",
                     .steps = 1}},
        HostileCase{"every byte value as questions", contents("vop.txt", EveryByte), {.questions = 2}},
        HostileCase{"every byte value as answers", contents("otv.txt", EveryByte), {.answer1 = EveryByteLine1}},

        HostileCase{"Ctrl-Z first in the title", contents(TitleName, "\x1AT\r\nS\r\n"), {.title = ""}},
        HostileCase{"Ctrl-Z first in the keys", contents("kod.txt", "\x1A" "1\r\n"), {.key1 = 0}},
        HostileCase{"Ctrl-Z first in the questions", contents("vop.txt", "\x1AQ1\r\n"), {.questions = 0}},
        HostileCase{"Ctrl-Z first in the answers", contents("otv.txt", "\x1A" "A1\r\n"), {.answer1 = ""}},

        HostileCase{"41 questions", contents("vop.txt", numberedLines("Q", 41)),
                    {.message = "Файл vop.txt містить більше 40 питань", .steps = 2}},
        HostileCase{"an empty question in the middle", contents("vop.txt", "Q1\r\n\r\nQ3\r\n"),
                    {.message = "Порожнє питання в рядку 2 файлу vop.txt", .steps = 2}},
        HostileCase{"40 questions, empty lines, then one more",
                    contents("vop.txt", numberedLines("Q", 40) + MillionEmptyLines + "Q41"),
                    {.message = "Файл vop.txt містить більше 40 питань", .steps = 2}},
        HostileCase{"key past the 32-bit range", contents("kod.txt", "2147483648\r\n"),
                    {.message = "'2147483648' is not a valid integer value", .steps = 1}},
        HostileCase{"key as an all-ones hex pattern", contents("kod.txt", "$FFFFFFFF\r\n"), {.key1 = -1}},
        HostileCase{"201 answer lines", contents("otv.txt", numberedLines("a", 201)),
                    {.message = "Файл otv.txt містить більше 200 рядків відповідей",
                     .steps = 3,
                     .answer1 = "a1"}},
        HostileCase{"keys saved as UTF-16", contents("kod.txt", "\xFF\xFE" "1\0\r\0\n\0"s),
                    {.message = "'яю1\u2400' is not a valid integer value", .steps = 1}},

        HostileCase{"title file is a directory", directory(TitleName),
                    {.message = "File access denied", .steps = 0}},
        HostileCase{"questions are a FIFO", fifo("vop.txt"), {.message = "Файл vop.txt" + NotAFile, .steps = 2}},
        HostileCase{"title is a FIFO", fifo(TitleName), {.message = "Файл " + TitleName + NotAFile, .steps = 0}},
        HostileCase{"questions link to /dev/zero", symlinkTo("vop.txt", "/dev/zero"),
                    {.message = "Файл vop.txt" + NotAFile, .steps = 2}},
        HostileCase{"answers link to /dev/null", symlinkTo("otv.txt", "/dev/null"),
                    {.message = "Файл otv.txt" + NotAFile, .steps = 3, .answer1 = ""}},
        HostileCase{"keys are a socket", socketFile("kod.txt"),
                    {.message = "Файл kod.txt" + NotAFile, .steps = 1}},
        HostileCase{"a dangling link", symlinkTo("kod.txt", "nowhere"), {.message = "File not found", .steps = 1}},
        HostileCase{"a link loop", symlinkTo("kod.txt", "kod.txt"),
                    {.message = "I/O error " + std::to_string(ELOOP), .steps = 1}},

        HostileCase{"folder that cannot be listed", folderMode(fs::perms::owner_write | fs::perms::owner_exec), {},
                    true},
        HostileCase{"folder that cannot be entered", folderMode(fs::perms::owner_read),
                    {.message = "File access denied", .steps = 0}, true}));
// clang-format on

// Random junk in each file in turn, the others good: as it comes, when a Ctrl-Z soon ends it,
// and with every Ctrl-Z taken out, when all of its megabyte is lines. The seed fixes the
// outcome; a message must be whole, however the junk ends.
struct JunkCase {
    const char *file;
    bool ctrlZKept;
    // Compared with the end of the message, since a message about a bad key quotes the junk before
    // it.
    std::optional<std::string> messageEnd; // nothing when the test loads
    // Looked at only when no message is expected.
    std::int32_t questions = 3;
};

void PrintTo(const JunkCase &c, std::ostream *os)
{
    *os << c.file << (c.ctrlZKept ? "" : " without Ctrl-Z");
}

class RandomJunk : public ::testing::TestWithParam<JunkCase> {};

TEST_P(RandomJunk, EndsInAMessageOrALoadedTest)
{
    const auto &junk = GetParam();
    // 1 << 20 is 1,048,576 bytes. Another seed or size would change the junk, and with it the
    // expected question count of 4 below.
    auto bytes = randomBytes(1 << 20, 20050101);
    // Swapped for an ordinary letter, not erased, so the size and the place of the other bytes
    // stay the same.
    if (!junk.ctrlZKept)
        std::replace(bytes.begin(), bytes.end(), '\x1A', 'z');
    const ScratchFolder folder;
    writeGoodFolder(folder);
    folder.write(junk.file, bytes);

    const auto loaded = loadFrom(folder);

    if (junk.messageEnd) {
        // An ASSERT, because the next line dereferences the message.
        ASSERT_TRUE(loaded.message.has_value());
        EXPECT_TRUE(loaded.message->ends_with(*junk.messageEnd)) << *loaded.message;
    } else {
        EXPECT_EQ(loaded.message, std::nullopt);
        EXPECT_EQ(loaded.bank.QuestionCount, junk.questions);
    }
}

// Starts with the quote that closes the rejected text; whoever needs the whole message puts the
// opening quote and the text in front.
const std::string NotAnInteger = "' is not a valid integer value";

INSTANTIATE_TEST_SUITE_P(
    Files, RandomJunk,
    ::testing::Values(JunkCase{TitleName.c_str(), true, std::nullopt}, JunkCase{"kod.txt", true, NotAnInteger},
                      JunkCase{"vop.txt", true, std::nullopt, 4}, JunkCase{"otv.txt", true, std::nullopt},
                      JunkCase{TitleName.c_str(), false, std::nullopt}, JunkCase{"kod.txt", false, NotAnInteger},
                      JunkCase{"vop.txt", false, "Файл vop.txt містить більше 40 питань"},
                      JunkCase{"otv.txt", false, "Файл otv.txt містить більше 200 рядків відповідей"}));

constexpr bool Sanitized = testsupport::AddressSanitized;
#if defined(NDEBUG)
// Picks the time limit for huge files: 1 second when this holds, 20 seconds in a debug or
// sanitized build.
constexpr bool Optimised = !Sanitized;
#else
constexpr bool Optimised = false;
#endif

// Written a piece at a time, so that this process never holds the whole file.
void writeBig(const fs::path &file, const std::string &piece, std::size_t times, const std::string &tail)
{
    // Truncating drops the good contents that writeGoodFolder put there.
    std::ofstream out(file, std::ios::binary | std::ios::trunc);
    // One block is 65,536 pieces: 512 KiB for the 8-byte piece, 64 KiB for a single CR.
    const std::string block = repeated(piece, 64 * 1024);
    // The division drops a remainder, so times should be a multiple of 65,536. For 64 MiB of the
    // 8-byte piece, times is 8,388,608, which makes 128 blocks.
    for (std::size_t i = 0; i < times / (64 * 1024); ++i)
        out.write(block.data(), static_cast<std::streamsize>(block.size()));
    out << tail;
    ASSERT_TRUE(out) << "could not write " << file;
}

// Travels from the child to the parent as raw bytes, so it must stay trivially copyable: text sits
// in fixed arrays, because a std::string's pointer would mean nothing in the other process.
struct Measured {
    double seconds = 0;
    long peakBeforeKiB = 0;
    long peakAfterKiB = 0;
    bool messageAsExpected = false;
    std::array<char, 256> message{}; // its start, to be seen when it was not the one expected
    std::array<char, 64> outOfMemoryFile{};
    int steps = 0; // as in Outcome
    std::int32_t questionCount = -1;
    std::size_t firstQuestionSize = 0;
};

// Works the step out from what is in the bank. It relies on writeGoodFolder: a good first key is 1
// and a good first answer "A1", so 0 or an empty string means that file was not taken in. A case
// whose first key is really 0 would be reported as step 1.
int stepsReached(const LoadResult &loaded)
{
    if (!loaded.report.titleRead)
        return 0;
    if (loaded.bank.Keys[1] == 0)
        return 1;
    if (!loaded.report.questionsCounted)
        return 2;
    return loaded.bank.Answers[1][1].empty() ? 3 : 4;
}

// Loads in a child process, whose peak memory then counts this load alone. With a headroom, the
// child may map only that much more address space than it has when the load starts, as under
// a memory limit that the load runs into.
std::optional<Measured> loadInAChild(const ScratchFolder &folder, const std::optional<std::string> &expectedMessage,
                                     std::optional<std::size_t> headroom = std::nullopt)
{
    // The child answers through said and reports by its return value: 0 when the measurements are
    // complete, 2 when the limit could not be set.
    const auto run = testsupport::inChild([&](std::string &said) {
        said.reserve(sizeof(Measured)); // before the limit, so that the answer always fits
        Measured m;
        // Taken before the load, so that memory the process already used can be subtracted.
        m.peakBeforeKiB = testsupport::peakResidentKiB();
        if (headroom && !testsupport::limitAddressSpace(*headroom))
            return 2;
        const auto start = std::chrono::steady_clock::now();
        {
            // The scope frees the loaded test before the answer is written. The clock is read
            // straight after the load, so the copying below is not timed.
            const auto loaded = loadFrom(folder);
            m.seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
            m.messageAsExpected = loaded.message == expectedMessage;
            // Copies at most 255 bytes into a zeroed array, so the text always ends in a NUL; a
            // longer message is cut. The comparison above has already used the full text.
            if (loaded.message)
                loaded.message->copy(m.message.data(), m.message.size() - 1);
            loaded.outOfMemoryFile.copy(m.outOfMemoryFile.data(), m.outOfMemoryFile.size() - 1);
            m.steps = stepsReached(loaded);
            m.questionCount = loaded.bank.QuestionCount;
            m.firstQuestionSize = loaded.bank.Questions[1].size();
        }
        // This is a peak, so it still includes what the load has freed by now.
        m.peakAfterKiB = testsupport::peakResidentKiB();
        said.assign(reinterpret_cast<const char *>(&m), sizeof m);
        return 0;
    });
    // A crash, a limit that could not be set and a short answer all come back as nullopt.
    if (run.status != 0 || run.said.size() != sizeof(Measured))
        return std::nullopt;
    Measured m;
    // Copied out and not cast in place, because the string's buffer need not be aligned for a
    // Measured.
    std::memcpy(&m, run.said.data(), sizeof m);
    return m;
}

constexpr std::size_t MiB = 1u << 20;

// A huge file, as one line or as millions of them. A bank of every line would take 32 bytes a
// line; 16 MiB of empty lines shows that as well as more would, in a quarter of the time.
struct HugeCase {
    const char *what;
    std::string file;
    std::string piece; // repeated to fill size
    // In bytes. The number of pieces is derived from it, so the piece's length should divide it.
    std::size_t size;
    std::optional<std::string> message;
    std::int32_t questions = 3;
    // The default 2 is the length of "Q1" in the good folder.
    std::size_t firstQuestionSize = 2;
};

void PrintTo(const HugeCase &c, std::ostream *os)
{
    *os << c.what;
}

class HugeFile : public ::testing::TestWithParam<HugeCase> {};

TEST_P(HugeFile, LoadsQuicklyInLittleMemory)
{
    const auto &huge = GetParam();
    const ScratchFolder folder;
    writeGoodFolder(folder);
    // The tail closes the one long line; where the pieces are line ends already, it adds one more.
    writeBig(folder.path() / huge.file, huge.piece, huge.size / huge.piece.size(), "\r\n");

    const auto m = loadInAChild(folder, huge.message);

    ASSERT_TRUE(m.has_value()) << "the loading child died";
    EXPECT_TRUE(m->messageAsExpected);
    EXPECT_EQ(m->questionCount, huge.questions);
    EXPECT_EQ(m->firstQuestionSize, huge.firstQuestionSize);
    // The peaks are in KiB, hence the 1024.
    const auto grownBytes = static_cast<double>(m->peakAfterKiB - m->peakBeforeKiB) * 1024;
    // At 32 bytes a line, 8 Mi lines would take 256 MiB, 16 times their 16 MiB file, far over the
    // limit of 3 below. One copy of the file gives a ratio near 1.
    const double ratio = grownBytes / static_cast<double>(huge.size);
    RecordProperty("seconds", std::to_string(m->seconds));
    RecordProperty("memory_ratio", std::to_string(ratio));
    std::cout << huge.what << ": " << m->seconds << " s, peak memory " << ratio << " x the file\n";
    EXPECT_LT(m->seconds, Optimised ? 1.0 : 20.0);
    // AddressSanitizer adds memory of its own, so the ratio says nothing about the loader there.
    if (!Sanitized) {
        EXPECT_LT(ratio, 3.0);
    }
}

// The key message quotes 200 digits and an ellipsis, not the 64 MiB line. That load stops before
// the questions, so their count and the first one's size are 0.
INSTANTIATE_TEST_SUITE_P(Huge, HugeFile,
                         ::testing::Values(
                             // "Питання " in Windows-1251, over and over
                             HugeCase{"64 MiB question line", "vop.txt", "\xCF\xE8\xF2\xE0\xED\xED\xFF ", 64 * MiB,
                                      std::nullopt, 1, 64 * MiB},
                             HugeCase{"64 MiB key line of digits", "kod.txt", "1", 64 * MiB,
                                      "'" + std::string(200, '1') + "\u2026" + NotAnInteger, 0, 0},
                             HugeCase{"16 Mi empty title lines", TitleName, "\r", 16 * MiB, std::nullopt},
                             HugeCase{"8 Mi empty question lines", "vop.txt", "\r\n", 16 * MiB, std::nullopt, 0, 0},
                             HugeCase{"8 Mi empty answer lines", "otv.txt", "\r\n", 16 * MiB,
                                      "Файл otv.txt містить більше 200 рядків відповідей"}));

// Out of memory while loading is told like any other failure, naming the file, and the process
// goes on. The line is a sparse file's hole: 200 MB of NULs that take no disk. With 100 MB to
// spare its bytes cannot be read; with 300 MB they can, and the line is kept where it was read,
// not copied, so the load goes through.
struct MemoryCase {
    const char *what;
    std::string file;
    // Address space in bytes that the child may add to what it has when the load starts.
    std::size_t headroom;
    std::optional<std::string> message;
    int steps;
};

void PrintTo(const MemoryCase &c, std::ostream *os)
{
    *os << c.what;
}

class OutOfMemory : public ::testing::TestWithParam<MemoryCase> {};

TEST_P(OutOfMemory, IsAMessageNamingTheFile)
{
    // The sanitizer reserves a vast address range for itself, which such a limit would clash with.
    if (Sanitized)
        GTEST_SKIP() << "no address-space limit under AddressSanitizer";
    const auto &low = GetParam();
    const ScratchFolder folder;
    writeGoodFolder(folder);
    // The good text is emptied first, so that after the resize the file holds nothing but NULs.
    folder.write(low.file, "");
    // 100 MiB is 104,857,600 bytes, too little for this file. 300 MiB is 314,572,800: room for one
    // copy but not for two, so those cases fail if a second copy of the line is made.
    fs::resize_file(folder.path() / low.file, 200'000'000);

    const auto m = loadInAChild(folder, low.message, low.headroom);

    ASSERT_TRUE(m.has_value()) << "the loading child died";
    EXPECT_TRUE(m->messageAsExpected) << m->message.data();
    // Both branches become a std::string, so the text is compared and not the pointers. When the
    // load succeeds, the name must be empty.
    EXPECT_EQ(m->outOfMemoryFile.data(), low.message ? low.file : "");
    EXPECT_EQ(m->steps, low.steps);
}

std::string outOfMemoryReading(const std::string &file)
{
    return "Недостатньо пам'яті, щоб прочитати файл " + file;
}

// The steps of the failing cases show the loading order: title 0, keys 1, questions 2. A file
// before the huge one has been read, and none after it.
INSTANTIATE_TEST_SUITE_P(
    Huge, OutOfMemory,
    ::testing::Values(MemoryCase{"title line not read", TitleName, 100 * MiB, outOfMemoryReading(TitleName), 0},
                      MemoryCase{"title line kept in its bytes", TitleName, 300 * MiB, std::nullopt, 4},
                      MemoryCase{"key line not read", "kod.txt", 100 * MiB, outOfMemoryReading("kod.txt"), 1},
                      MemoryCase{"question line not read", "vop.txt", 100 * MiB, outOfMemoryReading("vop.txt"), 2},
                      MemoryCase{"question line kept in its bytes", "vop.txt", 300 * MiB, std::nullopt, 4},
                      MemoryCase{"answer line kept in its bytes", "otv.txt", 300 * MiB, std::nullopt, 4},
                      MemoryCase{"question line with memory enough", "vop.txt", 700 * MiB, std::nullopt, 4}));

} // namespace
