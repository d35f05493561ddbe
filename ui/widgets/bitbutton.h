// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QPixmap>
#include <QPushButton>

namespace widgets {

// A push button with a picture left of its caption, 4 pixels between them, both centred
// together. The colour of a picture's bottom-left pixel is transparent. While disabled it shows
// the greyed picture and a greyed caption. Never the default button.
class BitButton : public QPushButton {
    Q_OBJECT
public:
    explicit BitButton(QWidget *parent = nullptr);

    // The greyed picture may be null: then one is derived from the normal picture.
    void setGlyph(const QPixmap &normal, const QPixmap &greyed = QPixmap());

    // The close kind: a press is a close request to the button's window, nothing else.
    // Shows the door picture unless a picture was set before.
    void setCloseKind();

    QSize sizeHint() const override;

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    QSize contentSize() const; // picture, gap and caption side by side

    QPixmap m_normal;
    QPixmap m_greyed;
    bool m_closeKind = false;
};

} // namespace widgets
