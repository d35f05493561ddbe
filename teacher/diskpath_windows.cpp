// SPDX-License-Identifier: GPL-3.0-or-later
#include "teacher/diskpath.h"

namespace fs = std::filesystem;

// Names are UTF-16 here, and Qt keeps them whole.
fs::path diskPath(const QString &shown)
{
    return fs::path(shown.toStdU16String());
}

QString qtPathOf(const fs::path &path)
{
    return QString::fromStdWString(path.native());
}
