// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "ui/widgets/captioncut.h"

#include <QFont>
#include <QPushButton>
#include <QString>

namespace widgets {

// The standard push button, caption centred on one line, which shapes and measures no more of
// its caption than its line can show. Up to LongCaption characters it is QPushButton as Qt
// draws it; a longer caption is cut, before it is drawn, to its part around the middle that
// reaches past both edges, and drawn where it stands in the whole caption. "&" marks the
// mnemonic as in QPushButton; a screen reader gets at most AccessibleNameLength characters.
class PushButton : public QPushButton {
    Q_OBJECT
public:
    explicit PushButton(const QString &text, QWidget *parent = nullptr);

    static constexpr qsizetype LongCaption = 2048;
    static constexpr qsizetype AccessibleNameLength = 1000;

    // The part of the caption that is drawn, "&" marks included: the whole caption unless long.
    QString shownCaption() const;

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    // What a long caption is cut to for a font and width; kept while they and the caption stay.
    struct KeptCut {
        QString caption; // holds the measured text alive, so an equal pointer means the same text
        QFont font;
        int width = -1;
        CaptionCut cut;
    };

    bool longCaption() const { return text().size() > LongCaption; }
    const CaptionCut &cut() const;

    mutable KeptCut m_cut;
};

} // namespace widgets
