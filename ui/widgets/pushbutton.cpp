// SPDX-License-Identifier: GPL-3.0-or-later
#include "pushbutton.h"

#include <QFontMetricsF>
#include <QStyleOptionButton>
#include <QStylePainter>

#include <cmath>
#include <vector>

namespace {

bool isLineBreak(QChar c)
{
    return c == u'\n' || c == u'\r' || c == QChar::LineSeparator || c == QChar::ParagraphSeparator;
}

// Calls drawn(start, end, character) for each character the caption draws, in order: "&x"
// draws x (underlined), "&&" draws "&", a last lone "&" nothing. A line break draws as a space:
// the caption stays on one line. Stops when drawn returns false.
template <typename Drawn>
void forEachDrawn(QStringView caption, Drawn drawn)
{
    for (qsizetype i = 0; i < caption.size();) {
        const qsizetype start = i;
        if (caption[i] == u'&' && ++i == caption.size())
            return;
        QChar c = caption[i++];
        if (isLineBreak(c))
            c = u' ';
        if (!drawn(start, i, c))
            return;
    }
}

// Advances of single characters, asked of the font once for each character the caption holds.
// They leave out kerning, which over a long caption moves the middle by a fraction of a
// character.
class Advances {
public:
    Advances(const QFont &font, QStringView caption)
    {
        std::vector<quint64> counts(0x10000, 0);
        for (const QChar c : caption)
            ++counts[c.unicode()];
        const QFontMetricsF metrics(font);
        const qreal space = metrics.horizontalAdvance(u' ');
        for (std::size_t c = 0; c < counts.size(); ++c) {
            if (counts[c] == 0)
                continue;
            const QChar character{char16_t(c)};
            m_advances[c] = float(isLineBreak(character) ? space : metrics.horizontalAdvance(character));
            m_allChars += qreal(counts[c]) * m_advances[c];
        }
    }
    qreal operator()(QChar c) const { return m_advances[c.unicode()]; }
    qreal ofAllCharacters() const { return m_allChars; } // "&" marks included

private:
    std::vector<float> m_advances = std::vector<float>(0x10000, 0.0f);
    qreal m_allChars = 0;
};

QString withoutLineBreaks(QString text)
{
    for (QChar &c : text) {
        if (isLineBreak(c))
            c = u' ';
    }
    return text;
}

} // namespace

PushButton::PushButton(const QString &text, QWidget *parent)
    : QPushButton(text, parent)
{
}

QString PushButton::shownCaption() const
{
    return longCaption() ? cut().part : text();
}

const PushButton::Cut &PushButton::cut() const
{
    QStyleOptionButton option;
    initStyleOption(&option);
    const int width = style()->subElementRect(QStyle::SE_PushButtonContents, &option, this).width();
    const QString caption = text();
    if (m_cut.caption.constData() == caption.constData() && m_cut.caption.size() == caption.size()
        && m_cut.width == width && m_cut.font == font())
        return m_cut;

    m_cut = Cut{caption, font(), width, 0, QString(), 0};
    const Advances advance(font(), caption);
    const qsizetype length = caption.size();
    // Each "&" that marks draws nothing: "&&" draws one of its two, "&x" and a last "&" none.
    qreal captionWidth = advance.ofAllCharacters();
    for (qsizetype at = caption.indexOf(u'&'); at >= 0; at = at + 2 < length ? caption.indexOf(u'&', at + 2) : -1)
        captionWidth -= advance(u'&');
    m_cut.captionWidth = captionWidth;

    // Centred, the caption shows from (captionWidth - width) / 2 on; a character more each side
    // keeps what overhangs an edge.
    const qreal margin = 2 * QFontMetricsF(font()).maxWidth();
    const qreal left = (captionWidth - width) / 2 - margin;
    const qreal right = (captionWidth + width) / 2 + margin;

    // The first character drawn past left: runs between marks one character at a time, the
    // character a mark goes with after each.
    qsizetype first = length;
    qreal partLeft = 0;
    for (qsizetype i = 0; i < length;) {
        const qsizetype mark = caption.indexOf(u'&', i);
        const qsizetype runEnd = mark < 0 ? length : mark;
        for (; i < runEnd; ++i) {
            const qreal next = partLeft + advance(caption[i]);
            if (next > left)
                break;
            partLeft = next;
        }
        if (i < runEnd || mark < 0 || mark + 1 == length) {
            first = i < runEnd ? i : runEnd;
            break;
        }
        const qreal next = partLeft + advance(caption[mark + 1]);
        if (next > left) {
            first = mark;
            break;
        }
        partLeft = next;
        i = mark + 2;
    }
    qsizetype end = length;
    qreal x = partLeft;
    forEachDrawn(QStringView(caption).sliced(first), [&](qsizetype, qsizetype next, QChar c) {
        x += advance(c);
        if (x < right)
            return true;
        end = first + next;
        return false;
    });
    m_cut.part = withoutLineBreaks(caption.sliced(first, end - first));
    // The style centres what it is given; the part is moved to where it stands in the caption.
    const QString drawn = [&] {
        QString text;
        forEachDrawn(m_cut.part, [&](qsizetype, qsizetype, QChar c) {
            text += c;
            return true;
        });
        return text;
    }();
    const qreal partWidth = QFontMetricsF(font()).horizontalAdvance(drawn);
    m_cut.shift = partLeft + partWidth / 2 - captionWidth / 2;
    return m_cut;
}

QSize PushButton::sizeHint() const
{
    if (!longCaption())
        return QPushButton::sizeHint();
    QStyleOptionButton option;
    initStyleOption(&option);
    const int width = int(std::min<qreal>(std::ceil(cut().captionWidth), QWIDGETSIZE_MAX));
    const QSize content(width, fontMetrics().height());
    option.rect.setSize(content);
    return style()->sizeFromContents(QStyle::CT_PushButton, &option, content, this);
}

QSize PushButton::minimumSizeHint() const
{
    return longCaption() ? sizeHint() : QPushButton::minimumSizeHint();
}

void PushButton::paintEvent(QPaintEvent *event)
{
    if (!longCaption()) {
        QPushButton::paintEvent(event);
        return;
    }
    // As the style draws a push button: bevel, label, focus frame; the label with the part.
    QStylePainter painter(this);
    QStyleOptionButton option;
    initStyleOption(&option);
    painter.drawControl(QStyle::CE_PushButtonBevel, option);

    const Cut &shown = cut();
    const QRect contents = style()->subElementRect(QStyle::SE_PushButtonContents, &option, this);
    QRect clip = contents; // where the whole caption would be cut off
    if (option.state & (QStyle::State_On | QStyle::State_Sunken))
        clip.translate(style()->pixelMetric(QStyle::PM_ButtonShiftHorizontal, &option, this),
                       style()->pixelMetric(QStyle::PM_ButtonShiftVertical, &option, this));
    QStyleOptionButton label = option;
    const int slack = int(std::ceil(std::abs(shown.shift))) + 1;
    label.rect = contents.adjusted(-slack, 0, slack, 0);
    label.text = shown.part;
    painter.save();
    painter.setClipRect(clip, Qt::IntersectClip);
    painter.translate(shown.shift, 0);
    painter.drawControl(QStyle::CE_PushButtonLabel, label);
    painter.restore();

    if (option.state & QStyle::State_HasFocus) {
        QStyleOptionFocusRect focus;
        focus.QStyleOption::operator=(option);
        focus.rect = style()->subElementRect(QStyle::SE_PushButtonFocusRect, &option, this);
        painter.drawPrimitive(QStyle::PE_FrameFocusRect, focus);
    }
}
