// SPDX-License-Identifier: GPL-3.0-or-later
#include "startmemory.h"

#include <QtGlobal>

#if defined(Q_OS_UNIX)
#include <sys/resource.h>
#include <unistd.h>

#include <cstdio>
#endif

namespace ui {

bool addressSpaceLeft(std::size_t need)
{
#if defined(Q_OS_UNIX)
    rlimit limit{};
    // Without a limit, or when it cannot be read, the start is let through.
    if (::getrlimit(RLIMIT_AS, &limit) != 0 || limit.rlim_cur == RLIM_INFINITY)
        return true;
    unsigned long pages = 0;
    if (std::FILE *statm = std::fopen("/proc/self/statm", "r")) {
        // The first field of statm is the whole mapped size, in pages. Unread, it counts as 0 and
        // need is compared with the entire limit.
        if (std::fscanf(statm, "%lu", &pages) != 1)
            pages = 0;
        std::fclose(statm);
    }
    const auto mapped = static_cast<rlim_t>(pages) * static_cast<rlim_t>(::sysconf(_SC_PAGESIZE));
    // The first test keeps the unsigned subtraction from wrapping once more is mapped than the
    // limit allows.
    return mapped < limit.rlim_cur && limit.rlim_cur - mapped >= need;
#else
    (void)need;
    return true; // Windows commits on demand and fails an allocation with bad_alloc
#endif
}

} // namespace ui
