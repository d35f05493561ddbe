// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <streambuf>
#include <string>

namespace checker {

// The checker's text (UTF-8) on one of the process's standard handles. A console gets it as
// UTF-16 through the console's own call, since the C runtime's text mode garbles UTF-8 there
// whatever the console's code page; a file or a pipe gets the UTF-8 bytes unchanged.
class ConsoleOutput final : public std::streambuf {
public:
    explicit ConsoleOutput(void *handle);
    ~ConsoleOutput() override;
    ConsoleOutput(const ConsoleOutput &) = delete;
    ConsoleOutput &operator=(const ConsoleOutput &) = delete;

    bool toConsole() const { return m_console; }

protected:
    int_type overflow(int_type c) override;
    std::streamsize xsputn(const char *text, std::streamsize count) override;
    int sync() override;

private:
    bool writeOut();

    void *m_handle = nullptr;
    bool m_console = false;
    std::string m_pending; // bytes not yet written; a character cut by a flush waits here whole
};

} // namespace checker
