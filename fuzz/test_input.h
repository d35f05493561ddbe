// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// A fuzz input as a test folder: the title file, kod.txt, vop.txt and otv.txt in this order,
// each followed by the separator "|FILE|" (the last one needs none). Files the input does not
// reach are left out of the folder, so the missing-file failures are fuzzed too.

#include "quiz/loader.h"

#include <array>
#include <optional>
#include <string>
#include <string_view>

namespace fuzz {

inline constexpr std::string_view Separator = "|FILE|";
inline constexpr std::array<const char *, 4> FileNames = {"t.tst", quiz::KeyFile, quiz::QuestionFile, quiz::AnswerFile};

using TestFiles = std::array<std::optional<std::string>, 4>;

inline TestFiles filesOf(std::string_view input)
{
    TestFiles files;
    for (std::size_t i = 0; i < files.size(); ++i) {
        const auto end = input.find(Separator);
        files[i] = std::string(input.substr(0, end));
        if (end == std::string_view::npos)
            break;
        input.remove_prefix(end + Separator.size());
    }
    return files;
}

} // namespace fuzz
