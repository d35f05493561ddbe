// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#ifndef _WIN32
#include <unistd.h>
#endif

namespace testsupport {

// Root reads and writes what permissions refuse, so tests of a refusal skip under it.
inline bool runningAsRoot()
{
#ifdef _WIN32
    return false; // an administrator is still refused what the file's ACL refuses
#else
    return ::geteuid() == 0;
#endif
}

} // namespace testsupport
