// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QCoreApplication>
#include <QString>

// Starts the pupils' program KVARTOL, found in programFolder (installed beside
// kvartol-teacher), on its own, in the test folder: its open dialog starts in the current
// folder, so the teacher finds the folder's title file listed there, as a pupil would.
// quiz::Error, in Ukrainian, where the program is not there, the folder holds no title file or
// the program does not start.
void startPupilProgram(const QString &folder, const QString &programFolder = QCoreApplication::applicationDirPath());
