// kvartol-check on Windows: the arguments come as UTF-16 (wmain, linked with -municode) and
// are handed on as UTF-8, which the console is told to show.
#include "cli.h"

#include <iostream>
#include <string>
#include <vector>

#include <windows.h>

namespace {

std::string utf8(const wchar_t *text)
{
    const int size = ::WideCharToMultiByte(CP_UTF8, 0, text, -1, nullptr, 0, nullptr, nullptr);
    if (size <= 1)
        return {};
    std::string bytes(static_cast<std::size_t>(size), '\0');
    ::WideCharToMultiByte(CP_UTF8, 0, text, -1, bytes.data(), size, nullptr, nullptr);
    bytes.pop_back(); // the terminating NUL
    return bytes;
}

} // namespace

int wmain(int argc, wchar_t **argv)
{
    ::SetConsoleOutputCP(CP_UTF8);
    std::vector<std::string> args;
    for (int i = 1; i < argc; ++i)
        args.push_back(utf8(argv[i]));
    return checker::runChecker(args, std::cout, std::cerr);
}
