// SPDX-License-Identifier: GPL-3.0-or-later
#include "teacherdialogs.h"

#include <QFileDialog>
#include <QMessageBox>

QString StockDialogs::testFolder(QWidget *parent, const QString &start)
{
    // Cancelling gives an empty string, which callers must tell apart from a folder.
    return QFileDialog::getExistingDirectory(parent, QStringLiteral("Тека з тестом"), start);
}

QString StockDialogs::aikenFile(QWidget *parent, const QString &start)
{
    // Two semicolons separate the filters, and the first is the one selected at the start.
    // Cancelling gives an empty string.
    return QFileDialog::getOpenFileName(parent, QStringLiteral("Файл Aiken"), start,
                                        QStringLiteral("Текстові файли (*.txt);;Усі файли (*)"));
}

// Only picks a path and creates nothing; the result may name an existing file, or be empty after a
// cancel.
QString StockDialogs::newPath(QWidget *parent, const QString &caption, const QString &suggested, const QString &filter)
{
    // Nothing is ever written over, so the dialog need not ask about it; the writer refuses.
    return QFileDialog::getSaveFileName(parent, caption, suggested, filter, nullptr,
                                        QFileDialog::DontConfirmOverwrite);
}

void StockDialogs::error(QWidget *parent, const QString &caption, const QString &text)
{
    // Modal: the call returns only once the box is closed.
    QMessageBox::warning(parent, caption, text);
}
