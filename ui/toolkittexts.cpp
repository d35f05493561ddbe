// SPDX-License-Identifier: GPL-3.0-or-later
#include "ui/toolkittexts.h"

#include <QApplication>
#include <QLibraryInfo>
#include <QLocale>
#include <QTranslator>

#include <cstring>
#include <utility>

namespace ui {

namespace {

// The file types Qt 6.4 names in the open dialog's detail view moved to a context that its
// Ukrainian catalogue has no texts for yet; the words are the catalogue's own elsewhere.
class CatalogueGaps : public QTranslator {
public:
    using QTranslator::QTranslator;

    bool isEmpty() const override { return false; }

    QString translate(const char *context, const char *sourceText, const char *, int) const override
    {
        if (!context || !sourceText || std::strcmp(context, "QAbstractFileIconProvider") != 0)
            return {};
        static constexpr std::pair<const char *, const char *> texts[] = {
            {"Drive", "Диск"},
            {"Folder", "Тека"},
            {"Shortcut", "Посилання"},
            {"Unknown", "Невідомо"},
        };
        for (const auto &[english, ukrainian] : texts) {
            if (std::strcmp(sourceText, english) == 0)
                return QString::fromUtf8(ukrainian);
        }
        return {};
    }
};

} // namespace

void useUkrainianToolkitTexts(QApplication &application)
{
    const QLocale ukrainian(QLocale::Ukrainian, QLocale::Ukraine);
    // The dialog names file types from the MIME database and orders names by the default
    // locale; its sizes and dates follow the user's. The program writes its numbers itself.
    QLocale::setDefault(ukrainian);

    auto *catalogue = new QTranslator(&application);
    if (!catalogue->load(ukrainian, QStringLiteral("qtbase"), QStringLiteral("_"),
                         QLibraryInfo::path(QLibraryInfo::TranslationsPath)))
        return;
    QCoreApplication::installTranslator(catalogue);
    QCoreApplication::installTranslator(new CatalogueGaps(&application));
}

} // namespace ui
