// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

class QApplication;
class QPalette;
class QStyle;

namespace ui {

// The style the windows are drawn in, new for its owner, and the desktop colours they take:
// what prepareDesktop gives the whole program, and what the teachers' preview of a question
// gives the pupil's controls it shows.
QStyle *createProgramStyle();
QPalette programPalette();

// The look every window of the program shares: the style, the desktop colours, the font
// families resolved once, what a screen reader reads from the painted widgets
// (accessibility.h), Qt's own texts in Ukrainian and its file dialogs tended (filedialogs.h).
// Called once, before any window is made.
void prepareDesktop(QApplication &application);

// Points the user's settings where nothing can be written, so that no part of Qt stores
// anything between runs (the file dialog would keep its history).
void keepNoSettings();

} // namespace ui
