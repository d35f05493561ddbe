#pragma once

#include <filesystem>

namespace checker {

// The loader opens its data files by bare name, so the load runs inside the test's folder,
// as it does in the program after the open dialog.
class WorkingFolder {
public:
    explicit WorkingFolder(const std::filesystem::path &folder)
        : previous_(std::filesystem::current_path())
    {
        std::filesystem::current_path(folder);
    }
    ~WorkingFolder()
    {
        std::error_code ignored;
        std::filesystem::current_path(previous_, ignored);
    }
    WorkingFolder(const WorkingFolder &) = delete;
    WorkingFolder &operator=(const WorkingFolder &) = delete;

private:
    std::filesystem::path previous_;
};

} // namespace checker
