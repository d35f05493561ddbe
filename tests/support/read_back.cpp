// SPDX-License-Identifier: GPL-3.0-or-later
#include "tests/support/read_back.h"

#include "tests/support/utf8_names.h"

#include <fstream>
#include <iterator>

namespace testsupport {

// Returns plain values instead of throwing for a file or folder that is not there: an unopened
// stream reads as no characters, and a failed folder iterator starts at its end.
std::string fileBytes(const std::filesystem::path &file)
{
    std::ifstream in(file, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

std::set<std::string> entriesOf(const std::filesystem::path &folder)
{
    std::set<std::string> names;
    std::error_code error;
    for (const auto &entry : std::filesystem::directory_iterator(folder, error))
        names.insert(utf8Of(entry.path().filename()));
    return names;
}

} // namespace testsupport
