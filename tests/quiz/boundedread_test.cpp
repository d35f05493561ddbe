// SPDX-License-Identifier: GPL-3.0-or-later
#include "quiz/boundedread.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstddef>
#include <new>
#include <string>

namespace {

using quiz::LastReadSize;

// A file as read() sees it: what it held at opening, and what a writer adds while it is read.
struct FileCase {
    const char *what;
    std::size_t sizeAtOpening;
    std::size_t bytesThere; // what reads can give: more than the size when it grew, less when it shrank
    std::size_t piece;      // the most one read gives (a slow disk, signals)
    std::size_t expectedSize;
};

void PrintTo(const FileCase &c, std::ostream *os)
{
    *os << c.what;
}

char byteAt(std::size_t i)
{
    return static_cast<char>('a' + i % 23);
}

class ReadBounded : public ::testing::TestWithParam<FileCase> {};

TEST_P(ReadBounded, StopsAtTheSizeAtOpeningAndOneLastRead)
{
    const auto &file = GetParam();
    std::size_t position = 0;
    const std::size_t lastNeeded = std::min(file.sizeAtOpening, file.bytesThere);
    int readsFromThere = 0;
    const auto bytes = quiz::readBounded(file.sizeAtOpening, [&](char *into, std::size_t size) {
        if (position >= lastNeeded)
            ++readsFromThere;
        const std::size_t given = std::min({size, file.piece, file.bytesThere - position});
        for (std::size_t i = 0; i < given; ++i)
            into[i] = byteAt(position + i);
        position += given;
        return given;
    });

    ASSERT_EQ(bytes.size(), file.expectedSize);
    for (std::size_t i = 0; i < bytes.size(); ++i)
        ASSERT_EQ(bytes[i], byteAt(i)) << "at " << i;
    // Once what was there at opening is read, one read more at most: a writer that never stops
    // is not followed.
    EXPECT_LE(readsFromThere, 1);
}

constexpr std::size_t MiB = 1u << 20;
// Much more than the reader may take: a writer still saving, as good as endless.
constexpr std::size_t Endless = 64 * MiB;

INSTANTIATE_TEST_SUITE_P(Files, ReadBounded,
                         ::testing::Values(FileCase{"unchanged", 3 * MiB, 3 * MiB, MiB, 3 * MiB},
                                           FileCase{"unchanged, a byte a read", 1000, 1000, 1, 1000},
                                           FileCase{"empty", 0, 0, MiB, 0},
                                           FileCase{"growing while read", MiB, Endless, MiB, MiB + LastReadSize},
                                           FileCase{"growing, read in small pieces", MiB, Endless, 4096, MiB + 4096},
                                           FileCase{"grew by less than a last read", MiB, MiB + 10, MiB, MiB + 10},
                                           FileCase{"shrank while read", MiB, 1000, MiB, 1000},
                                           FileCase{"tells no size, as procfs", 0, 1500, MiB, 1500},
                                           FileCase{"tells no size and is endless", 0, Endless, MiB, LastReadSize}));

TEST(ReadBounded, ASizeNoStringHoldsIsALackOfMemory)
{
    const auto never = [](char *, std::size_t) -> std::size_t {
        ADD_FAILURE() << "read although nothing could hold the bytes";
        return 0;
    };
    EXPECT_THROW(quiz::readBounded(std::string().max_size(), never), std::bad_alloc);
}

} // namespace
