// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

namespace widgets {

// What a screen reader reads from the painted widgets. Qt's own interfaces serve the labels,
// memos and buttons; this adds panels, bevels, gauges, the progress bar and group boxes:
// - a panel is static text named "<accessible name>: <caption>" (a panel holding other controls
//   is a grouping of them, its caption lies under them);
// - a bevel and a group box are groupings;
// - a gauge and the progress bar are progress bars with a value (current, minimum, maximum);
// - a window made straight from QWidget is a dialog or a window, as its window type says;
// - our push button reads as Qt's does, a long caption's name cut to AccessibleNameLength.
// The program installs it as it starts, before any window is made (prepareDesktop), and so do
// the tests that read the widgets without the program.
void installAccessibility();

} // namespace widgets
