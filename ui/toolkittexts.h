// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

class QApplication;

namespace ui {

// Qt's own texts (the open dialog, the error box's button, the menus of text fields) in
// Ukrainian like the program's, whatever the user's locale. Without Qt's Ukrainian catalogue
// (Debian's qt6-translations-l10n) they stay English; the program works all the same.
void useUkrainianToolkitTexts(QApplication &application);

} // namespace ui
