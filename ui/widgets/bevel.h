// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QWidget>

namespace widgets {

// A 1-pixel lowered box: top and left edges in the palette's Mid role (button shadow),
// bottom and right in its Light role (button highlight). Transparent inside.
class Bevel : public QWidget {
    Q_OBJECT
public:
    explicit Bevel(QWidget *parent = nullptr);

    QSize sizeHint() const override;

protected:
    void paintEvent(QPaintEvent *event) override;
};

} // namespace widgets
