// SPDX-License-Identifier: GPL-3.0-or-later
#include "teacher/teacherdialogs.h"

#include "ui/filedialogs.h"
#include "ui/toolkittexts.h"
#include "ui/x11client.h"

#include <QFileDialog>
#include <QMessageBox>
#include <QPushButton>

namespace {

// Made here rather than by Qt's static functions, so that each stays off the task bar: the
// window it belongs to has the one entry, as it has on Windows.
QString chosen(QFileDialog &dialog)
{
    // Set before exec(), which shows the dialog and returns once it is closed.
    ui::keepOffTaskbar(&dialog);
    // A cancel and an accepted dialog with nothing selected both give an empty string: value(0)
    // returns a default string where an index into an empty list would fail. Callers test
    // isEmpty() alone.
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
    // In save mode the dialog accepts a name that does not exist yet, which is what newPath() is
    // asked for.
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

void StockDialogs::inform(QWidget *parent, const QString &caption, const QString &text)
{
    QMessageBox box(QMessageBox::Information, caption, text, QMessageBox::Ok, parent);
    ui::keepOffTaskbar(&box);
    box.exec();
}

TeacherDialogs::Unsaved StockDialogs::unsaved(QWidget *parent, const QString &text)
{
    QMessageBox box(QMessageBox::Question, QStringLiteral("Зміни не збережено"), text, QMessageBox::NoButton, parent);
    // The pointers are kept because the answer is read by comparing clickedButton() with them;
    // exec() does not return a standard button's code for buttons added by text.
    QPushButton *save = box.addButton(QStringLiteral("&Зберегти"), QMessageBox::AcceptRole);
    QPushButton *discard = box.addButton(QStringLiteral("&Не зберігати"), QMessageBox::DestructiveRole);
    box.addButton(QStringLiteral("&Скасувати"), QMessageBox::RejectRole);
    box.setDefaultButton(save);
    ui::keepOffTaskbar(&box);
    box.exec();
    if (box.clickedButton() == save)
        return Unsaved::Save;
    // Escape and closing the box count as the one button with the reject role, so whatever is
    // neither of the two named buttons ends as Cancel, and the changes stay.
    return box.clickedButton() == discard ? Unsaved::Discard : Unsaved::Cancel;
}

bool StockDialogs::goOn(QWidget *parent, const QString &caption, const QString &text)
{
    QMessageBox box(QMessageBox::Warning, caption, text, QMessageBox::NoButton, parent);
    QPushButton *yes = box.addButton(QStringLiteral("&Так, зберегти"), QMessageBox::AcceptRole);
    auto *no = box.addButton(QStringLiteral("&Ні"), QMessageBox::RejectRole);
    // "No" is the default, so that Enter pressed without reading the warning saves nothing.
    box.setDefaultButton(no);
    ui::keepOffTaskbar(&box);
    box.exec();
    // Closing the box counts as the reject button, so it reads as a refusal too.
    return box.clickedButton() == yes;
}
