// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// A long caption on one line, cut before it is drawn or read so that no more of it is shaped
// than a button shows, or than a screen reader is given. "&" marks the mnemonic as in
// QPushButton.

#include <QFont>
#include <QString>

namespace widgets {

// The part of a caption that reaches past both edges of a width it is centred in.
struct CaptionCut {
    qreal captionWidth = 0; // of the whole caption, as drawn
    QString part;           // "&" marks included, line breaks as spaces
    qreal shift = 0;        // from where the style centres the part to where it stands in the caption
};

CaptionCut cutCaption(const QString &caption, const QFont &font, int width);

// The caption as Qt's push button names it to a screen reader (the first lone "&" left out,
// "&&" read as "&") of at most its first longest characters, a surrogate pair kept whole and "…"
// added where it is cut.
QString accessibleCaption(const QString &caption, qsizetype longest);

} // namespace widgets
