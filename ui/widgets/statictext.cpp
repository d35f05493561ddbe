#include "statictext.h"

#include "label.h"

#include <QEvent>

StaticText::StaticText(QWidget *parent)
    : QLabel(parent)
{
    setUpCaption(*this);
}

void StaticText::setCaption(const QString &caption)
{
    setText(caption);
    fitToText();
}

void StaticText::changeEvent(QEvent *event)
{
    QLabel::changeEvent(event);
    if (event->type() == QEvent::FontChange)
        fitToText();
}

void StaticText::paintEvent(QPaintEvent *)
{
    drawCaption(*this);
}

void StaticText::fitToText()
{
    resize(captionExtent(*this, text()) + QSize(4, 4)); // resize keeps the top-left corner
}
