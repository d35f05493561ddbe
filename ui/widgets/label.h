#pragma once

#include <QLabel>

// A caption that fills its rectangle with its background colour (never transparent) and draws
// the text from the top. With auto-size the rectangle is exactly the text's extent and the left
// edge stays where it is.
// Shared by the caption controls: plain text from the top left on the Window role, no focus.
void setUpCaption(QLabel &label);
// A caption's extent in the label's font: widest line by the lines' height.
QSize captionExtent(const QLabel &label, const QString &caption);
// Draws the caption as an enabled one always: a caption is never disabled on its own, and
// when its whole window is, it must look as it did (no embossed grey).
void drawCaption(QLabel &label);

class Label : public QLabel {
    Q_OBJECT
public:
    explicit Label(QWidget *parent = nullptr);

    void setAutoSize(bool on);
    void setCaption(const QString &caption);

protected:
    void changeEvent(QEvent *event) override; // a new font refits the size
    void paintEvent(QPaintEvent *event) override;

private:
    void fitToText();
    bool m_autoSize = false;
};
