// SPDX-License-Identifier: GPL-3.0-or-later
#include "ui/widgets/captioncut.h"

#include <QFontMetricsF>

#include <vector>

namespace widgets {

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
        m_advances[u' '] = float(space); // what a line break draws, in a caption without spaces too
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

// The caption as Qt's push button names it to a screen reader: the first lone "&" left out,
// "&&" read as "&".
QString namedCaption(QString caption)
{
    for (qsizetype at = caption.indexOf(u'&'); at >= 0 && at + 1 < caption.size(); at = caption.indexOf(u'&', at)) {
        if (caption[at + 1] != u'&') {
            caption.remove(at, 1);
            break;
        }
        at += 2;
    }
    return caption.replace(QStringLiteral("&&"), QStringLiteral("&"));
}

} // namespace

CaptionCut cutCaption(const QString &caption, const QFont &font, const int width)
{
    CaptionCut cut;
    const Advances advance(font, caption);
    const qsizetype length = caption.size();
    // Each "&" that marks draws nothing: "&&" draws one of its two, "&x" and a last "&" none.
    qreal captionWidth = advance.ofAllCharacters();
    for (qsizetype at = caption.indexOf(u'&'); at >= 0; at = at + 2 < length ? caption.indexOf(u'&', at + 2) : -1)
        captionWidth -= advance(u'&');
    cut.captionWidth = captionWidth;

    // Centred, the caption shows from (captionWidth - width) / 2 on; a character more each side
    // keeps what overhangs an edge.
    const qreal margin = 2 * QFontMetricsF(font).maxWidth();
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
    cut.part = withoutLineBreaks(caption.sliced(first, end - first));
    // The style centres what it is given; the part is moved to where it stands in the caption.
    const QString drawn = [&] {
        QString text;
        forEachDrawn(cut.part, [&](qsizetype, qsizetype, QChar c) {
            text += c;
            return true;
        });
        return text;
    }();
    const qreal partWidth = QFontMetricsF(font).horizontalAdvance(drawn);
    cut.shift = partLeft + partWidth / 2 - captionWidth / 2;
    return cut;
}

QString accessibleCaption(const QString &caption, const qsizetype longest)
{
    if (caption.size() <= longest)
        return namedCaption(caption);
    qsizetype length = longest;
    if (caption[length - 1].isHighSurrogate())
        --length;
    return namedCaption(caption.first(length)) + QChar(0x2026); // "…"
}

} // namespace widgets
