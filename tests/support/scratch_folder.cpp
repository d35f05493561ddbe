// SPDX-License-Identifier: GPL-3.0-or-later
#include "tests/support/scratch_folder.h"

#include "tests/support/utf8_names.h"

#include <atomic>
#include <stdexcept>
#include <string>

#ifdef _WIN32
#include <process.h>
#else
#include <unistd.h>
#endif

namespace testsupport {

// Claims a fresh folder under the system's temporary directory when constructed and deletes it
// when destroyed. In between, the write calls resolve UTF-8 names against that folder and leave
// the output itself to the fixture helpers. A failed write reaches the test as an exception.
ScratchFolder::ScratchFolder()
{
    // Unique among the processes running now, and within this one.
    static std::atomic<int> serial{0};
    const auto base = std::filesystem::temp_directory_path();
    const std::string prefix = "kvartol-" + std::to_string(::getpid()) + "-";
    // create_directory gives false, without throwing, when the folder is already there, so a
    // leftover of an earlier process with the same id only moves the serial on.
    do {
        path_ = base / (prefix + std::to_string(serial++));
    } while (!std::filesystem::create_directory(path_));
}

ScratchFolder::~ScratchFolder()
{
    std::error_code ignored;
    // A test may have taken permissions away; give them back so the folder can go.
    const auto all = std::filesystem::perms::owner_all;
    // The top folder comes first, since the walk below cannot list it without the owner's bits.
    std::filesystem::permissions(path_, all, std::filesystem::perm_options::add, ignored);
    for (const auto &entry : std::filesystem::recursive_directory_iterator(path_, ignored))
        std::filesystem::permissions(entry.path(), all, std::filesystem::perm_options::add, ignored);
    std::filesystem::remove_all(path_, ignored);
}

std::filesystem::path ScratchFolder::write(std::string_view relative, std::string_view bytes) const
{
    const auto file = path_ / pathOfUtf8(relative);
    std::filesystem::create_directories(file.parent_path());
    writeFile(file, bytes);
    return file;
}

std::filesystem::path ScratchFolder::writeTest(const TestFiles &files, std::string_view subfolder,
                                               const std::string &titleName) const
{
    return writeTestFolder(path_ / pathOfUtf8(subfolder), files, titleName);
}

} // namespace testsupport
