#pragma once

// Scratch folders for tests that need real files: unique per test, removed afterwards.

#include "quiz/workingfolder.h"

#include <gtest/gtest.h>

#include <atomic>
#include <filesystem>
#include <fstream>
#include <string>
#include <string_view>

#ifdef _WIN32
#include <process.h>
#else
#include <unistd.h>
#endif

namespace quiz::testing {

class TempFolder {
public:
    TempFolder()
    {
        static std::atomic<int> serial{0};
        const auto *info = ::testing::UnitTest::GetInstance()->current_test_info();
        std::string name = "kvartol-" + std::to_string(::getpid()) + "-" + std::to_string(serial++);
        if (info != nullptr)
            name += std::string("-") + info->test_suite_name() + "-" + info->name();
        for (char &c : name) {
            if (c == '/')
                c = '_';
        }
        path_ = std::filesystem::temp_directory_path() / name;
        std::filesystem::remove_all(path_);
        std::filesystem::create_directories(path_);
    }
    ~TempFolder()
    {
        std::error_code ignored;
        // A test may have taken permissions away; give them back so the folder can go.
        std::filesystem::permissions(path_, std::filesystem::perms::owner_all, std::filesystem::perm_options::add,
                                     ignored);
        for (const auto &entry : std::filesystem::recursive_directory_iterator(path_, ignored))
            std::filesystem::permissions(entry.path(), std::filesystem::perms::owner_all,
                                         std::filesystem::perm_options::add, ignored);
        std::filesystem::remove_all(path_, ignored);
    }
    TempFolder(const TempFolder &) = delete;
    TempFolder &operator=(const TempFolder &) = delete;

    const std::filesystem::path &path() const { return path_; }

    // Writes the bytes exactly as given: no line-end translation, NULs kept.
    std::filesystem::path write(const std::string &name, std::string_view bytes) const
    {
        const auto file = path_ / name;
        std::ofstream out(file, std::ios::binary | std::ios::trunc);
        out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
        out.close();
        EXPECT_TRUE(out) << "could not write fixture " << file;
        return file;
    }

private:
    std::filesystem::path path_;
};

inline bool runningAsRoot()
{
#ifdef _WIN32
    return false; // an administrator is still refused what the file's ACL refuses
#else
    return ::geteuid() == 0;
#endif
}

} // namespace quiz::testing
