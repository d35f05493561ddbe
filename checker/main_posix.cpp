// SPDX-License-Identifier: GPL-3.0-or-later
#include "checker/cli.h"
#ifdef KVARTOL_PDF
#include "checker/pdf/pdfexport.h"
#endif

#include <csignal>
#include <iostream>
#include <string>
#include <vector>

int main(int argc, char **argv)
{
    // Past a file-size limit (ulimit -f) a write then fails with EFBIG, which --fix reports and
    // cleans up after, instead of the process being killed with half a copy left.
    std::signal(SIGXFSZ, SIG_IGN);
    const std::vector<std::string> args(argv + 1, argv + argc);
#ifdef KVARTOL_PDF
    return checker::runChecker(args, std::cout, std::cerr, checker::pdfOf);
#else
    return checker::runChecker(args, std::cout, std::cerr); // built without the toolkit
#endif
}
