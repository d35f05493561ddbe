// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

class QApplication;

namespace ui {

// The look every window of the program shares: the style, the desktop colours, the font
// families resolved once, what a screen reader reads from the painted widgets
// (accessibility.h), Qt's own texts in Ukrainian and its file dialogs tended (filedialogs.h).
// Called once, before any window is made.
void prepareDesktop(QApplication &application);

// Points the user's settings where nothing can be written, so that no part of Qt stores
// anything between runs (the file dialog would keep its history).
void keepNoSettings();

} // namespace ui
