// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

class QApplication;

namespace ui {

// Every file dialog of Qt's own that the program shows, as its users expect: the detail view
// gives sizes and dates in the program's language (QLocale's default) rather than the
// system's, and a click on the dialog while the file-name completion list is up closes the
// list and goes through, so the first click on "Відкрити" opens the typed name.
void tendFileDialogs(QApplication &application);

} // namespace ui
