#pragma once

class QApplication;

// The look every window of the program shares: the style, the desktop colours and the font
// substitutes. Called once, before any window is made.
void prepareDesktop(QApplication &application);
