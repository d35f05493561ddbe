// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QProxyStyle>

namespace ui {

// The given style, whose built-in icons are made (their PNGs decoded, the icon theme asked)
// only when a control first draws or measures one: the open dialog asks for a dozen as it is
// built, before anything shows.
class DeferredIconStyle : public QProxyStyle {
public:
    explicit DeferredIconStyle(QStyle *base) : QProxyStyle(base) {}

    QIcon standardIcon(StandardPixmap icon, const QStyleOption *option = nullptr,
                       const QWidget *widget = nullptr) const override;
};

} // namespace ui
