#include "fonts.h"

#include <mutex>

namespace {

QString designFamily(Face face)
{
    switch (face) {
    case Face::MsSansSerif:
        return QStringLiteral("MS Sans Serif");
    case Face::ArialBlack:
        return QStringLiteral("Arial Black");
    case Face::ArialNarrow:
        return QStringLiteral("Arial Narrow");
    case Face::TimesNewRoman:
        return QStringLiteral("Times New Roman");
    }
    return {};
}

} // namespace

void installFontSubstitutes()
{
    static std::once_flag once;
    std::call_once(once, [] {
        // Only consulted when the design face itself is missing.
        QFont::insertSubstitution(QStringLiteral("MS Sans Serif"), QStringLiteral("Liberation Sans"));
        QFont::insertSubstitution(QStringLiteral("Arial Black"), QStringLiteral("Liberation Sans"));
        QFont::insertSubstitution(QStringLiteral("Arial Narrow"),
                                  QStringLiteral("Liberation Sans Narrow"));
        QFont::insertSubstitution(QStringLiteral("Times New Roman"),
                                  QStringLiteral("Liberation Serif"));
    });
}

QFont makeFont(const FontSpec &wanted)
{
    installFontSubstitutes();
    QFont font(designFamily(wanted.face));
    font.setStyleHint(wanted.face == Face::TimesNewRoman ? QFont::Serif : QFont::SansSerif);
    font.setPixelSize(wanted.pixelHeight);
    // Arial Black is a heavy face of its own; its stand-in needs the heaviest weight.
    if (wanted.face == Face::ArialBlack)
        font.setWeight(QFont::Black);
    else
        font.setWeight(wanted.bold ? QFont::Bold : QFont::Normal);
    font.setItalic(wanted.italic);
    return font;
}
