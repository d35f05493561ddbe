// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QString>

#include <filesystem>

namespace testsupport {

// A path as Qt spells it, with forward slashes on every system.
inline QString qtPath(const std::filesystem::path &path)
{
    return QString::fromStdU16String(path.generic_u16string());
}

} // namespace testsupport
