// SPDX-License-Identifier: GPL-3.0-or-later
#include "ui/widgets/caption.h"

#include <QEvent>
#include <QPainter>
#include <QStyle>

namespace widgets {

// Sets up a label that paints its own text and refits itself when its caption or font changes.
// setCaption and changeEvent both end in fitToText, which a derived class supplies and which can
// measure with extentOf. A direct call of setText skips that refit.
Caption::Caption(QWidget *parent) : QLabel(parent)
{
    setAutoFillBackground(true);
    setBackgroundRole(QPalette::Window);
    setForegroundRole(QPalette::WindowText);
    setTextFormat(Qt::PlainText);
    setAlignment(Qt::AlignLeft | Qt::AlignTop);
    setMargin(0);
    setIndent(0);
    setFocusPolicy(Qt::NoFocus);
}

void Caption::setCaption(const QString &caption)
{
    setText(caption);
    fitToText();
}

QSize Caption::extentOf(const QString &text) const
{
    // Whole-pixel line heights, as a text cell is measured; no leading between lines.
    const QFontMetrics metrics = fontMetrics();
    // An empty text still splits into one empty line, so its extent is 0 wide and one line high.
    const QStringList lines = text.split(u'\n');
    int width = 0;
    for (const QString &line : lines)
        width = qMax(width, metrics.horizontalAdvance(line));
    return QSize(width, int(lines.size()) * metrics.height());
}

void Caption::changeEvent(QEvent *event)
{
    QLabel::changeEvent(event);
    if (event->type() == QEvent::FontChange)
        fitToText();
}

void Caption::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    // In a right-to-left layout this turns the left alignment into a right one before the style
    // draws.
    const Qt::Alignment shown = QStyle::visualAlignment(layoutDirection(), alignment());
    style()->drawItemText(&painter, contentsRect(), int(shown), palette(), true, text(), foregroundRole());
}

} // namespace widgets
