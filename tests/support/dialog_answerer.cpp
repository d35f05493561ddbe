// SPDX-License-Identifier: GPL-3.0-or-later
#include "tests/support/dialog_answerer.h"

#include <QAbstractButton>
#include <QApplication>
#include <QEvent>
#include <QFileDialog>
#include <QMessageBox>
#include <QPointer>

#include <utility>

// Filters the application's events and answers file dialogs and message boxes when they are shown.
// The filter only queues the answer, which then runs from the event loop. The QApplication must
// exist from construction until destruction.
DialogAnswerer::DialogAnswerer(QString chosen) : chosenFile(std::move(chosen))
{
    qApp->installEventFilter(this);
}

DialogAnswerer::~DialogAnswerer()
{
    qApp->removeEventFilter(this);
}

bool DialogAnswerer::eventFilter(QObject *watched, QEvent *event)
{
    if (event->type() != QEvent::Show)
        return false;
    // Queued: the dialog's own loop must be running before it can be answered.
    if (auto *dialog = qobject_cast<QFileDialog *>(watched)) {
        // The QPointer becomes null if the dialog is destroyed before the queued call runs.
        QMetaObject::invokeMethod(
            this,
            [this, dialog = QPointer(dialog)] {
                if (dialog)
                    answerFileDialog(dialog);
            },
            Qt::QueuedConnection);
    } else if (auto *box = qobject_cast<QMessageBox *>(watched)) {
        QMetaObject::invokeMethod(
            this,
            [this, box = QPointer(box)] {
                if (box)
                    answerBox(box);
            },
            Qt::QueuedConnection);
    }
    // Returning true would keep the Show event from the dialog itself.
    return false;
}

void DialogAnswerer::answerFileDialog(QFileDialog *dialog)
{
    ++dialogsSeen;
    if (chosenFile.isEmpty()) {
        dialog->reject();
        return;
    }
    if (beforeChoosing)
        beforeChoosing();
    // The dialog leaves its name line as it is while that has the keyboard focus.
    if (QWidget *focus = dialog->focusWidget())
        focus->clearFocus();
    dialog->selectFile(chosenFile);
    // accept is protected in QFileDialog and public in QDialog; being virtual, it still runs the
    // file dialog's own version.
    static_cast<QDialog *>(dialog)->accept(); // as the Open button does
}

void DialogAnswerer::answerBox(QMessageBox *box)
{
    // Recorded before the click, while the box is still open.
    boxes.push_back({box->windowTitle(), box->text(), box->icon() == QMessageBox::Critical,
                     static_cast<int>(box->buttons().size())});
    if (QAbstractButton *ok = box->button(QMessageBox::Ok))
        ok->click();
    else
        box->accept();
}
