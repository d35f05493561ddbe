// SPDX-License-Identifier: GPL-3.0-or-later
#include "ui/startmemory.h"

#include <sys/resource.h>
#include <unistd.h>

#include <cstdio>

namespace ui {

bool addressSpaceLeft(std::size_t need)
{
    rlimit limit{};
    // An unreadable limit is treated like none: the answer is yes.
    if (::getrlimit(RLIMIT_AS, &limit) != 0 || limit.rlim_cur == RLIM_INFINITY)
        return true;
    unsigned long pages = 0;
    if (std::FILE *statm = std::fopen("/proc/self/statm", "r")) {
        // Only the leading number is wanted, the total mapped size counted in pages.
        if (std::fscanf(statm, "%lu", &pages) != 1)
            pages = 0;
        std::fclose(statm);
    }
    const auto mapped = static_cast<rlim_t>(pages) * static_cast<rlim_t>(::sysconf(_SC_PAGESIZE));
    // With a limit of 100 MiB and 50 MiB mapped, a need of 64 MiB gets false.
    return mapped < limit.rlim_cur && limit.rlim_cur - mapped >= need;
}

} // namespace ui
