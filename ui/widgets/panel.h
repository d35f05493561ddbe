// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "ui/widgets/drawing.h"

#include <QWidget>

namespace widgets {

enum class BevelKind { None, Lowered, Raised };

// A flat area painted from the outside in: outer bevel, a band of border width in the panel
// colour, inner bevel, then the fill. The caption is one line: only the text before the first
// line break shows, tabs expand, "&" underlines the next character, and it is cut at the edges.
// Colour is the palette's Window role, caption colour its WindowText role.
class Panel : public QWidget {
    Q_OBJECT
public:
    explicit Panel(QWidget *parent = nullptr);

    QString caption() const { return m_caption; }
    QString shownCaption() const; // as drawn: the first line, without mnemonic marks
    void setCaption(const QString &caption);
    QColor colour() const;
    void setColour(const QColor &colour);
    void setBevels(BevelKind outer, BevelKind inner, int bevelWidth, int borderWidth);
    void setCaptionAlignment(Qt::Alignment horizontal); // Qt::AlignLeft or Qt::AlignHCenter
    void setSingleBorder(bool on);                      // a sunken 2-px edge around everything else

    QRect captionArea() const; // inside the bevels, border and edge

    // Of a caption, the part that can show: setting just that draws the same pixels.
    template <typename View>
    View shownPartOf(View caption) const
    {
        return oneLinePart(caption, mostShownCharacters(), !(m_alignment & Qt::AlignLeft));
    }

    QSize sizeHint() const override;

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    int frameInset() const; // from each side to the caption area
    qsizetype mostShownCharacters() const;

    QString m_caption;
    BevelKind m_outer = BevelKind::Raised;
    BevelKind m_inner = BevelKind::None;
    int m_bevelWidth = 1;
    int m_borderWidth = 0;
    Qt::Alignment m_alignment = Qt::AlignHCenter;
    bool m_singleBorder = false;
};

} // namespace widgets
