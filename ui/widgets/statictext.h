#pragma once

#include <QLabel>

// A caption whose size is its text's extent plus 4 pixels each way, text at the top left on the
// background colour; not a tab stop.
class StaticText : public QLabel {
    Q_OBJECT
public:
    explicit StaticText(QWidget *parent = nullptr);

    void setCaption(const QString &caption); // resizes, keeping the top-left corner

protected:
    void changeEvent(QEvent *event) override; // a new font refits the size
    void paintEvent(QPaintEvent *event) override;

private:
    void fitToText();
};
