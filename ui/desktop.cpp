#include "desktop.h"
#include "toolkittexts.h"

#include "widgets/colours.h"
#include "widgets/fonts.h"
#include "widgets/pictures.h"

#include <QApplication>
#include <QIcon>
#include <QPalette>
#include <QSettings>
#include <QStyleFactory>

#include <utility>

void prepareDesktop(QApplication &application)
{
    using namespace colours;
    if (QStyle *style = QStyleFactory::create(QStringLiteral("Windows")))
        QApplication::setStyle(style);
    installFontSubstitutes();

    const std::pair<QPalette::ColorRole, QColor> roles[] = {
        {QPalette::Window, clBtnFace},       {QPalette::Button, clBtnFace},
        {QPalette::Base, clWindow},          {QPalette::AlternateBase, clBtnFace},
        {QPalette::Light, clBtnHighlight},   {QPalette::Midlight, clBtnFace},
        {QPalette::Mid, clBtnShadow},        {QPalette::Dark, clBtnShadow},
        {QPalette::Shadow, clBlack},         {QPalette::Highlight, clNavy},
        {QPalette::HighlightedText, clWhite}, {QPalette::WindowText, clWindowText},
        {QPalette::ButtonText, clWindowText}, {QPalette::Text, clWindowText},
    };
    QPalette palette;
    for (const auto &[role, colour] : roles)
        palette.setColor(role, colour);
    for (const auto role : {QPalette::WindowText, QPalette::ButtonText, QPalette::Text})
        palette.setColor(QPalette::Disabled, role, clBtnShadow);
    QApplication::setPalette(palette);
    application.setWindowIcon(pictures::programIconSet());
    // Closing the results or About window only hides it; only the main window ends the program.
    application.setQuitOnLastWindowClosed(false);
    // Lets docks match our windows to the installed desktop entry.
    QGuiApplication::setDesktopFileName(QStringLiteral("ua.kvartol.kvartol"));
    keepNoSettings();
    speakUkrainian(application);
}

void keepNoSettings()
{
    // Qt's file dialog stores its history in the user's settings when it is destroyed, in the
    // default format: the registry on Windows. The program writes nothing and keeps nothing
    // between runs, so the default is an INI file, and every INI file's folder lies below a
    // path that cannot be a folder: nothing can be created there, nothing is read back.
#if defined(Q_OS_WIN)
    const QString nowhere = QStringLiteral("C:/|"); // '|' is in no Windows name
#else
    const QString nowhere = QStringLiteral("/dev/null");
#endif
    QSettings::setDefaultFormat(QSettings::IniFormat);
    for (const auto scope : {QSettings::UserScope, QSettings::SystemScope}) {
        for (const auto format : {QSettings::NativeFormat, QSettings::IniFormat})
            QSettings::setPath(format, scope, nowhere);
    }
}
