#pragma once

#include <filesystem>

namespace quiz {

// The loader opens its data files by bare name, so whoever loads a test outside the program
// (the checker, benchmarks, tests) runs the load inside the test's folder, as the program does
// after the open dialog. The previous folder comes back at the end of the scope.
class WorkingFolder {
public:
    explicit WorkingFolder(const std::filesystem::path &folder) : previous_(std::filesystem::current_path())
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

} // namespace quiz
