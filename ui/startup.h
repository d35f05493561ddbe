// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

namespace ui {

// The program's frame: the application title, the three windows in their order (the test is
// loaded while the main window is created), the event loop and the end.
void createWindows();
void destroyWindows();

// Runs the whole program in an existing QApplication; the exit status is always 0.
int runProgram();

} // namespace ui
