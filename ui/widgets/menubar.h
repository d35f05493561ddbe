// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QMenuBar>

namespace widgets {

// A menu bar that looks the same when its window is disabled: it then takes no input, but its
// items keep their colours. An item disabled on its own is still drawn greyed.
class MenuBar : public QMenuBar {
    Q_OBJECT
public:
    using QMenuBar::QMenuBar;

protected:
    void initStyleOption(QStyleOptionMenuItem *option, const QAction *action) const override;
};

} // namespace widgets
