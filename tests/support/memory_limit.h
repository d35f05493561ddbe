// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// Running into a memory limit on purpose, in a child process that may then fail to allocate.

#include <algorithm>
#include <cstddef>
#include <fstream>

#include <sys/resource.h>
#include <unistd.h>

namespace testsupport {

#if defined(__has_feature)
#if __has_feature(address_sanitizer)
#define KVARTOL_ADDRESS_SANITIZED
#endif
#endif
#if defined(__SANITIZE_ADDRESS__) || defined(KVARTOL_ADDRESS_SANITIZED)
// AddressSanitizer maps terabytes of shadow memory: no address-space limit can be set under it.
inline constexpr bool AddressSanitized = true;
#else
inline constexpr bool AddressSanitized = false;
#endif

// The address space this process has mapped now.
inline std::size_t mappedBytes()
{
    std::ifstream statm("/proc/self/statm");
    std::size_t pages = 0;
    statm >> pages;
    return pages * static_cast<std::size_t>(::sysconf(_SC_PAGESIZE));
}

// From now on this process may map only headroom bytes more than it has mapped already.
inline bool limitAddressSpace(std::size_t headroom)
{
    rlimit limit{};
    if (::getrlimit(RLIMIT_AS, &limit) != 0)
        return false;
    limit.rlim_cur = std::min<rlim_t>(limit.rlim_max, mappedBytes() + headroom);
    return ::setrlimit(RLIMIT_AS, &limit) == 0;
}

} // namespace testsupport
