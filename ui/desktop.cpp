// SPDX-License-Identifier: GPL-3.0-or-later
#include "ui/desktop.h"
#include "ui/deferredicons.h"
#include "ui/filedialogs.h"
#include "ui/toolkittexts.h"

#include "ui/widgets/accessibility.h"
#include "ui/widgets/colours.h"
#include "ui/widgets/fonts.h"
#include "ui/widgets/pictures.h"

#include <QApplication>
#include <QIcon>
#include <QPalette>
#include <QSettings>
#include <QStyleFactory>

#include <utility>

namespace ui {

QStyle *createProgramStyle()
{
    QStyle *windows = QStyleFactory::create(QStringLiteral("Windows"));
    return windows ? new DeferredIconStyle(windows) : nullptr;
}

QPalette programPalette()
{
    using namespace widgets::colours;
    const std::pair<QPalette::ColorRole, QColor> roles[] = {
        {QPalette::Window, clBtnFace},        {QPalette::Button, clBtnFace},
        {QPalette::Base, clWindow},           {QPalette::AlternateBase, clBtnFace},
        {QPalette::Light, clBtnHighlight},    {QPalette::Midlight, clBtnFace},
        {QPalette::Mid, clBtnShadow},         {QPalette::Dark, clBtnShadow},
        {QPalette::Shadow, clBlack},          {QPalette::Highlight, clNavy},
        {QPalette::HighlightedText, clWhite}, {QPalette::WindowText, clWindowText},
        {QPalette::ButtonText, clWindowText}, {QPalette::Text, clWindowText},
    };
    QPalette palette;
    for (const auto &[role, colour] : roles)
        palette.setColor(role, colour);
    for (const auto role : {QPalette::WindowText, QPalette::ButtonText, QPalette::Text})
        palette.setColor(QPalette::Disabled, role, clBtnShadow);
    return palette;
}

void prepareDesktop(QApplication &application)
{
    if (QStyle *style = createProgramStyle())
        QApplication::setStyle(style);
    widgets::resolveFontFamilies();
    widgets::installAccessibility();
    QApplication::setPalette(programPalette());
    application.setWindowIcon(widgets::pictures::programIconSet());
    // Closing the results or About window only hides it; only the main window ends the program.
    application.setQuitOnLastWindowClosed(false);
    // Lets docks match our windows to the installed desktop entry.
    QGuiApplication::setDesktopFileName(QStringLiteral("ua.kvartol.kvartol"));
    keepNoSettings();
    useUkrainianToolkitTexts(application);
    tendFileDialogs(application);
}

void keepNoSettings()
{
    // Qt's file dialog stores its history in the user's settings when it is destroyed. The
    // program writes no file and keeps nothing between runs, so user settings point below a
    // path that cannot be a folder: nothing can be created there, nothing is read back. On
    // Windows the dialog writes to the registry whatever the paths: see registrystandin.h.
#if defined(Q_OS_WIN)
    const QString nowhere = QStringLiteral("C:/|"); // '|' is in no Windows name
#else
    const QString nowhere = QStringLiteral("/dev/null");
#endif
    for (const auto format : {QSettings::NativeFormat, QSettings::IniFormat})
        QSettings::setPath(format, QSettings::UserScope, nowhere);
}

} // namespace ui
