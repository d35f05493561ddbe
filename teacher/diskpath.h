// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QString>

#include <filesystem>

// The file a path from Qt names. Qt shows a name that is not UTF-8 (a folder unpacked from a
// Windows archive, its name in Windows-1251 bytes) with replacement characters, and that text
// leads nowhere as it is: each such part is matched with the entry of its folder that Qt shows
// the same way. A part no entry matches, or two entries match, is left as it was.
std::filesystem::path diskPath(const QString &shown);

// A path as Qt shows it, whatever bytes its names hold.
QString qtPathOf(const std::filesystem::path &path);
