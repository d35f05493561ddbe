#include "label.h"

#include <QEvent>
#include <QPainter>
#include <QStyle>

void setUpCaption(QLabel &label)
{
    label.setAutoFillBackground(true);
    label.setBackgroundRole(QPalette::Window);
    label.setForegroundRole(QPalette::WindowText);
    label.setTextFormat(Qt::PlainText);
    label.setAlignment(Qt::AlignLeft | Qt::AlignTop);
    label.setMargin(0);
    label.setIndent(0);
    label.setFocusPolicy(Qt::NoFocus);
}

QSize captionExtent(const QLabel &label, const QString &caption)
{
    // Whole-pixel line heights, as a text cell is measured; no leading between lines.
    const QFontMetrics metrics = label.fontMetrics();
    const QStringList lines = caption.split(u'\n');
    int width = 0;
    for (const QString &line : lines)
        width = qMax(width, metrics.horizontalAdvance(line));
    return QSize(width, int(lines.size()) * metrics.height());
}

void drawCaption(QLabel &label)
{
    QPainter painter(&label);
    const Qt::Alignment alignment = QStyle::visualAlignment(label.layoutDirection(), label.alignment());
    label.style()->drawItemText(&painter, label.contentsRect(), int(alignment), label.palette(), true, label.text(),
                                label.foregroundRole());
}

Label::Label(QWidget *parent)
    : QLabel(parent)
{
    setUpCaption(*this);
}

void Label::setAutoSize(bool on)
{
    m_autoSize = on;
    fitToText();
}

void Label::setCaption(const QString &caption)
{
    setText(caption);
    fitToText();
}

void Label::changeEvent(QEvent *event)
{
    QLabel::changeEvent(event);
    if (event->type() == QEvent::FontChange)
        fitToText();
}

void Label::paintEvent(QPaintEvent *)
{
    drawCaption(*this);
}

void Label::fitToText()
{
    if (!m_autoSize)
        return;
    // An empty caption still measures as one blank, so the label keeps a line's height.
    resize(captionExtent(*this, text().isEmpty() ? QStringLiteral(" ") : text()));
}
