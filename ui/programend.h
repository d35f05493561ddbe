// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

namespace ui {

// How the program ends. Every way out stops the event loop, the open dialog's included, and
// the program ends normally with exit status 0.

// Connects the desktop's ways of ending a program: the session's log-off or quit request,
// which no window may refuse, and SIGTERM, SIGHUP and SIGINT (their handlers only write a byte
// to a pipe that the event loop reads). Called as each run of the windows starts.
void connectProgramEnd();

// Queues the end: the event loop completes the event in hand first.
void endProgram();

// The end came while a nested loop ran (the open dialog): the main loop must not start.
bool programEnding();

} // namespace ui
