// SPDX-License-Identifier: GPL-3.0-or-later
// kvartol-check on Windows: the arguments come as UTF-16 (wmain, linked with -municode) and
// are handed on as UTF-8; the report goes out through ConsoleOutput.
#include "checker/cli.h"
#ifdef KVARTOL_PDF
#include "checker/pdf/pdfexport.h"
#endif
#include "checker/consoleoutput.h"

#include <ostream>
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
    std::vector<std::string> args;
    for (int i = 1; i < argc; ++i)
        args.push_back(utf8(argv[i]));
    checker::ConsoleOutput outBuffer(::GetStdHandle(STD_OUTPUT_HANDLE));
    checker::ConsoleOutput errBuffer(::GetStdHandle(STD_ERROR_HANDLE));
    std::ostream out(&outBuffer);
    std::ostream err(&errBuffer);
    err.setf(std::ios::unitbuf);
#ifdef KVARTOL_PDF
    const int status = checker::runChecker(args, out, err, checker::pdfOf);
#else
    const int status = checker::runChecker(args, out, err); // built without the toolkit
#endif
    out.flush();
    err.flush();
    return status;
}
