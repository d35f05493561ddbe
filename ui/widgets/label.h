// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "ui/widgets/caption.h"

namespace widgets {

// A caption that fills its rectangle with its background colour and draws the text from the
// top. With auto-size the rectangle is exactly the text's extent and the left edge stays where
// it is.
class Label : public Caption {
    Q_OBJECT
public:
    explicit Label(QWidget *parent = nullptr);

    void setAutoSize(bool on);

protected:
    void fitToText() override;

private:
    bool m_autoSize = false;
};

} // namespace widgets
