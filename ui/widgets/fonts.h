// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QFont>
#include <QString>

namespace widgets {

// The faces the windows are designed with. Where the desktop lacks one, or has it only as a
// bitmap face or without Cyrillic, its outline twin of another name or a metric twin from
// fonts-liberation stands in: the installed one, or on Windows one shipped in the folder
// "fonts" beside the program.
enum class Face { MsSansSerif, ArialBlack, ArialNarrow, TimesNewRoman };

struct FontSpec {
    Face face = Face::MsSansSerif;
    int pixelHeight = 11; // character height without internal leading
    bool bold = false;
    bool italic = false;
};

// Decides once, for every face, the family that will draw it, so that no font request ever
// names a family the desktop lacks (each such request costs a fallback search).
void resolveFontFamilies();
// The family a face is drawn in: the design face where installed as an outline face with
// Cyrillic, else its twin or stand-in, else the design name (the toolkit's own fallback). Needs the application object.
QString familyFor(Face face);
QFont makeFont(const FontSpec &design);

} // namespace widgets
