// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// Every line of a file's bytes at once, for the tests, the fuzz targets and the benchmarks.

#include "quiz/textfile.h"

#include <algorithm>
#include <string_view>
#include <vector>

namespace testsupport {

inline std::vector<std::string_view> readLines(std::string_view bytes)
{
    // An answer file's 200 lines fit the first room; past it, the room grows to what the rest of
    // the bytes hold at the mean length so far, so that a long file grows it once or twice
    // instead of a dozen times.
    constexpr std::size_t FirstRoom = 256;
    std::vector<std::string_view> lines;
    lines.reserve(std::min((bytes.size() + 1) / 2, FirstRoom));
    for (quiz::LineReader reader(bytes); !reader.atEnd();) {
        if (lines.size() == lines.capacity()) {
            const auto read = static_cast<std::size_t>(lines.back().data() + lines.back().size() - bytes.data());
            const auto meanLength = std::max<std::size_t>(read / lines.size(), 1);
            const auto expected = lines.size() + (bytes.size() - read) / meanLength / 8 * 9;
            lines.reserve(std::max(expected, lines.size() * 2));
        }
        lines.emplace_back(reader.next());
    }
    return lines;
}

} // namespace testsupport
