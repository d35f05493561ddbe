// SPDX-License-Identifier: GPL-3.0-or-later
#include "teacher/teacherdialogs.h"

#include "ui/filedialogs.h"
#include "ui/toolkittexts.h"
#include "ui/x11client.h"

#include <QFileDialog>
#include <QMessageBox>

namespace {

// Made here rather than by Qt's static functions, so that each stays off the task bar: the
// window it belongs to has the one entry, as it has on Windows.
QString chosen(QFileDialog &dialog)
{
    ui::keepOffTaskbar(&dialog);
    return dialog.exec() == QDialog::Accepted ? dialog.selectedFiles().value(0) : QString();
}

} // namespace

void StockDialogs::prepare(QApplication &application)
{
    ui::useUkrainianToolkitTexts(application); // whatever the teacher's locale
    ui::tendFileDialogs(application);
}

QString StockDialogs::testFolder(QWidget *parent, const QString &start)
{
    QFileDialog dialog(parent, QStringLiteral("Тека з тестом"), start);
    dialog.setFileMode(QFileDialog::Directory);
    dialog.setOption(QFileDialog::ShowDirsOnly);
    return chosen(dialog);
}

QString StockDialogs::aikenFile(QWidget *parent, const QString &start)
{
    QFileDialog dialog(parent, QStringLiteral("Файл Aiken"), start,
                       QStringLiteral("Текстові файли (*.txt);;Усі файли (*)"));
    dialog.setFileMode(QFileDialog::ExistingFile);
    return chosen(dialog);
}

QString StockDialogs::newPath(QWidget *parent, const QString &caption, const QString &suggested, const QString &filter)
{
    QFileDialog dialog(parent, caption, suggested, filter);
    dialog.setAcceptMode(QFileDialog::AcceptSave);
    // Nothing is ever written over, so the dialog need not ask about it; the writer refuses.
    dialog.setOption(QFileDialog::DontConfirmOverwrite);
    return chosen(dialog);
}

void StockDialogs::error(QWidget *parent, const QString &caption, const QString &text)
{
    QMessageBox box(QMessageBox::Warning, caption, text, QMessageBox::Ok, parent);
    ui::keepOffTaskbar(&box);
    box.exec();
}
