// SPDX-License-Identifier: GPL-3.0-or-later
#include "teacher/pupilprogram.h"

#include "quiz/error.h"

#include <QDir>
#include <QFileInfo>
#include <QProcess>

namespace {

// Checks what the start needs before launching anything: the program file, then the test folder,
// then a title file in it. The first check that fails throws, its message showing the path with
// native separators.
std::string shown(const QString &path)
{
    return QDir::toNativeSeparators(path).toStdString();
}

} // namespace

void startPupilProgram(const QString &folder, const QString &programFolder)
{
#ifdef Q_OS_WIN
    const QString name = QStringLiteral("KVARTOL.exe");
#else
    const QString name = QStringLiteral("KVARTOL");
#endif
    const QFileInfo program(QDir(programFolder).filePath(name));
    if (!program.isFile() || !program.isExecutable())
        throw quiz::Error("Програми для учнів KVARTOL немає в теці " + shown(programFolder) +
                          ": її встановлюють поруч із програмою для вчителя");
    const QDir testFolder(folder);
    if (!testFolder.exists())
        throw quiz::Error("Теки з тестом " + shown(folder) + " немає");
    // The filter ignores case by default, so a name ending in .TST counts too.
    if (testFolder.entryList({QStringLiteral("*.tst")}, QDir::Files).isEmpty())
        throw quiz::Error("У теці " + shown(folder) + " немає файлу назви тесту (.tst), який відкриває KVARTOL");

    // A detached program does not depend on this local object, which is destroyed on return while
    // the program runs on.
    QProcess process;
    process.setProgram(program.absoluteFilePath());
    process.setWorkingDirectory(testFolder.absolutePath());
    if (!process.startDetached())
        throw quiz::Error("Програма для учнів KVARTOL (" + shown(program.absoluteFilePath()) + ") не запустилася");
}
