// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// How the system itself asks the program to end, one file a system (programend_posix.cpp,
// programend_windows.cpp); what an end does is programend.cpp's.
namespace ui {

// SIGTERM, SIGHUP and SIGINT call end from the event loop: their handlers only write a byte to
// a pipe that the loop reads. Windows ends a windowed program through its session messages,
// which Qt turns into closes, so there this does nothing.
void connectTerminationSignals(void (*end)());

} // namespace ui
