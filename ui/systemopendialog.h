// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QString>

#include <optional>

class QFileDialog;

namespace ui {

// The title file chosen in the system's own open dialog, where the program uses it (on Windows,
// unless Qt's own dialogs were asked for), with the title, filter, default extension and
// folder of the given dialog. The dialog checks nothing: a name typed in a folder that does not
// exist, or one longer than the dialog takes, comes back as typed and fails at the open. Empty
// when the pupil cancels. std::nullopt: no system dialog here, ask in the given one.
#ifdef _WIN32
std::optional<QString> chooseInSystemDialog(const QFileDialog &design);
#else
inline std::optional<QString> chooseInSystemDialog(const QFileDialog &)
{
    return std::nullopt;
}
#endif

} // namespace ui
