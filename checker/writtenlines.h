// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "checker/testfiles.h"
#include "checker/utf8text.h"

#include "quiz/textfile.h"

#include <cstdint>
#include <filesystem>
#include <string>
#include <string_view>

namespace checker {

// Each line of a member of the test folder as the program splits it and as its writer meant
// it, in UTF-8 (utf8OfLine): each(n, text), numbered from 1, until each gives false. Of a line
// only its first longest bytes are read. False when the file cannot be read.
template <class Each>
bool forEachWrittenLine(const std::filesystem::path &folder, const std::string &name, Each each,
                        std::size_t longest = std::string_view::npos)
{
    const auto file = readTestFile(folder, name);
    if (!file.bytes)
        return false;
    const FileText text(*file.bytes, TieGoesTo::Windows1251);
    std::int32_t n = 0;
    for (quiz::LineReader lines(text.bytes()); !lines.atEnd();) {
        const auto line = lines.next().substr(0, longest);
        ++n;
        if (!each(n, utf8OfLine(text.coding(), line, n == 1)))
            break;
    }
    return true;
}

} // namespace checker
