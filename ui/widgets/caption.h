// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QLabel>

namespace widgets {

// What the caption controls share: plain text from the top left on the Window role (never
// transparent), no focus, drawn as enabled always: a caption is never disabled on its own, and
// when its whole window is, it must look as it did (no embossed grey). How its size follows its
// text is the kind's own.
class Caption : public QLabel {
    Q_OBJECT
public:
    void setCaption(const QString &caption);

protected:
    explicit Caption(QWidget *parent);

    // The text's extent in the caption's font: widest line by the lines' height.
    QSize extentOf(const QString &text) const;
    virtual void fitToText() = 0;

    void changeEvent(QEvent *event) override; // a new font refits the size
    void paintEvent(QPaintEvent *event) override;
};

} // namespace widgets
