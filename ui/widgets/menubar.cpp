// SPDX-License-Identifier: GPL-3.0-or-later
#include "ui/widgets/menubar.h"

#include <QMenu>
#include <QStyleOptionMenuItem>

namespace widgets {

namespace {

// A menu follows its window's enabled state, and its title with it; only a menu or an item
// disabled itself is greyed.
bool disabledOnItsOwn(const QAction *action)
{
    if (const QMenu *menu = action->menu())
        return menu->testAttribute(Qt::WA_ForceDisabled);
    return !action->isEnabled();
}

} // namespace

void MenuBar::initStyleOption(QStyleOptionMenuItem *option, const QAction *action) const
{
    QMenuBar::initStyleOption(option, action);
    if (isEnabled() || disabledOnItsOwn(action))
        return;
    option->state |= QStyle::State_Enabled;
    option->palette.setCurrentColorGroup(isActiveWindow() ? QPalette::Active : QPalette::Inactive);
}

} // namespace widgets
