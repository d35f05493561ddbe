// SPDX-License-Identifier: GPL-3.0-or-later
#include "ui/widgets/fonts.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFontDatabase>
#include <QStringList>

#include <algorithm>
#include <array>
#include <cstddef>

namespace widgets {

namespace {

struct FaceFamilies {
    const char *design;
    const char *outlineTwin; // the outline face Windows ships under another name, if any
    const char *standIn;
    const char *standInFile; // the stand-in's file names up to "-Style.ttf"
};

// In the order of Face. Every Windows since 2000 has "MS Sans Serif" as a bitmap face of a
// few sizes and "Microsoft Sans Serif" as its outline twin.
constexpr std::array<FaceFamilies, 4> faceFamilies{{
    {"MS Sans Serif", "Microsoft Sans Serif", "Liberation Sans", "LiberationSans"},
    {"Arial Black", nullptr, "Liberation Sans", "LiberationSans"},
    {"Arial Narrow", nullptr, "Liberation Sans Narrow", "LiberationSansNarrow"},
    {"Times New Roman", nullptr, "Liberation Serif", "LiberationSerif"},
}};

// The database lists a family held by several foundries once per foundry, as "Name [Foundry]".
// Gives the names under which the family is listed.
QStringList listedAs(const QStringList &families, const QString &family)
{
    const QString withFoundry = family + QStringLiteral(" [");
    QStringList names;
    for (const QString &name : families) {
        if (name.compare(family, Qt::CaseInsensitive) == 0 || name.startsWith(withFoundry, Qt::CaseInsensitive))
            names.append(name);
    }
    return names;
}

bool listed(const QStringList &families, const QString &family)
{
    return !listedAs(families, family).isEmpty();
}

// A face draws every caption only when it scales to any height and holds Cyrillic itself: a
// bitmap face snaps the heights to its few cells, and where it lacks the script the toolkit
// draws the Cyrillic in another face beside its own digits and Latin.
bool drawsEveryCaption(const QStringList &families, const QString &family)
{
    const QStringList names = listedAs(families, family);
    return std::any_of(names.cbegin(), names.cend(), [](const QString &name) {
        return QFontDatabase::isSmoothlyScalable(name) &&
               QFontDatabase::writingSystems(name).contains(QFontDatabase::Cyrillic);
    });
}

// The Windows build ships the stand-ins beside the program; elsewhere the folder is absent.
bool registerShippedStandIn(const FaceFamilies &face)
{
    const QDir folder(QCoreApplication::applicationDirPath() + QStringLiteral("/fonts"));
    bool registered = false;
    for (const char *style : {"Regular", "Bold", "Italic", "BoldItalic"}) {
        const QString file =
            folder.filePath(QStringLiteral("%1-%2.ttf").arg(QLatin1String(face.standInFile), QLatin1String(style)));
        if (QFile::exists(file) && QFontDatabase::addApplicationFont(file) >= 0)
            registered = true;
    }
    return registered;
}

std::array<QString, faceFamilies.size()> chooseFamilies()
{
    std::array<QString, faceFamilies.size()> resolved;
    QStringList families = QFontDatabase::families();
    for (std::size_t i = 0; i < faceFamilies.size(); ++i) {
        const FaceFamilies &face = faceFamilies[i];
        const QString design = QString::fromLatin1(face.design);
        const QString twin = face.outlineTwin ? QString::fromLatin1(face.outlineTwin) : QString();
        const QString standIn = QString::fromLatin1(face.standIn);
        if (drawsEveryCaption(families, design)) {
            resolved[i] = design;
        } else if (!twin.isEmpty() && drawsEveryCaption(families, twin)) {
            resolved[i] = twin;
        } else if (listed(families, standIn)) {
            resolved[i] = standIn;
        } else if (registerShippedStandIn(face)) {
            families = QFontDatabase::families();
            resolved[i] = listed(families, standIn) ? standIn : design;
        } else {
            resolved[i] = design;
        }
    }
    return resolved;
}

const std::array<QString, faceFamilies.size()> &resolvedFamilies()
{
    static const std::array<QString, faceFamilies.size()> families = chooseFamilies();
    return families;
}

} // namespace

void resolveFontFamilies()
{
    resolvedFamilies();
}

QString familyFor(Face face)
{
    return resolvedFamilies().at(static_cast<std::size_t>(face));
}

QFont makeFont(const FontSpec &wanted)
{
    QFont font(familyFor(wanted.face));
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

} // namespace widgets
