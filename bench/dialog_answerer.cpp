#include "dialog_answerer.h"

#include <QApplication>
#include <QEvent>
#include <QFileDialog>
#include <QMessageBox>
#include <QPointer>

#include <utility>

DialogAnswerer::DialogAnswerer(QString titlePath) : m_titlePath(std::move(titlePath))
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
    // Queued: the dialog's own loop must be running before it can be accepted.
    if (auto *dialog = qobject_cast<QFileDialog *>(watched)) {
        QMetaObject::invokeMethod(dialog, [dialog = QPointer(dialog), path = m_titlePath] {
            if (dialog) {
                // The dialog leaves its name line alone while that has the keyboard focus.
                if (QWidget *focus = dialog->focusWidget())
                    focus->clearFocus();
                dialog->selectFile(path);
                static_cast<QDialog *>(dialog)->accept(); // as the Open button does
            }
        }, Qt::QueuedConnection);
    } else if (auto *box = qobject_cast<QMessageBox *>(watched)) {
        ++m_errorBoxes;
        QMetaObject::invokeMethod(box, [box = QPointer(box)] {
            if (box)
                box->accept();
        }, Qt::QueuedConnection);
    }
    return false;
}
