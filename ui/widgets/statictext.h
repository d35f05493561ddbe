// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "ui/widgets/caption.h"

namespace widgets {

// A caption whose size is its text's extent plus 4 pixels each way, text at the top left on the
// background colour; not a tab stop. A new caption resizes it, keeping the top-left corner.
class StaticText : public Caption {
    Q_OBJECT
public:
    explicit StaticText(QWidget *parent = nullptr);

protected:
    void fitToText() override;
};

} // namespace widgets
