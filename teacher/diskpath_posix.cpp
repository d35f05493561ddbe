// SPDX-License-Identifier: GPL-3.0-or-later
#include "teacher/diskpath.h"

#include <QFile>

#include <optional>

namespace fs = std::filesystem;

// Converts paths between Qt's text and the names on disk. When the text holds replacement
// characters and names nothing, the path is rebuilt from its root, part by part. Each part is
// looked up in the folder found so far, so a corrected folder name serves the parts below it.
fs::path diskPath(const QString &shown)
{
    const fs::path path(shown.toStdU16String());
    std::error_code error;
    if (!shown.contains(QChar::ReplacementCharacter) || fs::exists(path, error))
        return path;
    fs::path found = path.root_path();
    for (const auto &part : path.relative_path()) {
        fs::path next = found / part;
        const QString wanted = QString::fromStdString(part.string());
        if (wanted.contains(QChar::ReplacementCharacter) && !fs::exists(next, error)) {
            std::optional<fs::path> match;
            bool twice = false;
            // Given error, a folder that cannot be opened yields no entries instead of throwing.
            for (const auto &entry : fs::directory_iterator(found.empty() ? fs::path(".") : found, error)) {
                if (QFile::decodeName(entry.path().filename().c_str()) != wanted)
                    continue;
                twice = match.has_value();
                match = found / entry.path().filename();
            }
            if (match && !twice)
                next = *match;
        }
        found = next;
    }
    return found;
}

QString qtPathOf(const fs::path &path)
{
    return QFile::decodeName(QByteArray::fromStdString(path.native()));
}
