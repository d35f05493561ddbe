#pragma once

#include <QFont>

// The faces the windows are designed with. Where the desktop lacks one, a metric substitute
// from fonts-liberation stands in (registered once by installFontSubstitutes()).
enum class Face { MsSansSerif, ArialBlack, ArialNarrow, TimesNewRoman };

struct FontSpec {
    Face face = Face::MsSansSerif;
    int pixelHeight = 11; // character height without internal leading
    bool bold = false;
    bool italic = false;
};

void installFontSubstitutes();
QFont makeFont(const FontSpec &design);
