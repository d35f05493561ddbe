#pragma once

#include <cstddef>
#include <filesystem>
#include <string>

namespace bench {

// A scratch directory of test folders, written when a benchmark program starts and removed
// when it ends. Texts are ASCII, which reads the same in Windows-1251.
class ScratchTests {
public:
    ScratchTests();
    ~ScratchTests();
    ScratchTests(const ScratchTests &) = delete;
    ScratchTests &operator=(const ScratchTests &) = delete;

    // A folder "name" holding a full test: questionCount questions and five choices each, every
    // line lineLength bytes long (CRLF after each), keys 1. Returns the title file's path.
    std::filesystem::path writeTest(const std::string &name, int questionCount, std::size_t lineLength) const;

private:
    std::filesystem::path m_root;
};

} // namespace bench
