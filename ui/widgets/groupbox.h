// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QWidget>

namespace widgets {

// A frame with a caption: the etched frame (a Mid-role rectangle with a Light-role one a pixel
// right and below) has its top edge at half the caption's text line height less 1; the caption
// stands 8 pixels in from the left on the box colour, interrupting the frame. Children are placed
// from the top-left corner. Colour is the palette's Window role, caption colour WindowText.
class GroupBox : public QWidget {
    Q_OBJECT
public:
    explicit GroupBox(QWidget *parent = nullptr);

    QString caption() const { return m_caption; }
    void setCaption(const QString &caption);
    void setColour(const QColor &colour);

    int frameTop() const;

    QSize sizeHint() const override;

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    QString m_caption;
};

} // namespace widgets
