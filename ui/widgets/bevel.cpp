// SPDX-License-Identifier: GPL-3.0-or-later
#include "ui/widgets/bevel.h"

#include "ui/widgets/drawing.h"

#include <QPainter>

namespace widgets {

Bevel::Bevel(QWidget *parent) : QWidget(parent)
{
    // Only a frame: clicks inside belong to whatever lies beneath.
    setAttribute(Qt::WA_TransparentForMouseEvents);
    setFocusPolicy(Qt::NoFocus);
}

QSize Bevel::sizeHint() const
{
    return QSize(50, 50);
}

void Bevel::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    drawFrame3D(painter, rect(), palette().color(QPalette::Mid), palette().color(QPalette::Light), 1);
}

} // namespace widgets
