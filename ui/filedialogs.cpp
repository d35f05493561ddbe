// SPDX-License-Identifier: GPL-3.0-or-later
#include "ui/filedialogs.h"
#include "ui/x11client.h"

#include <QAbstractItemView>
#include <QApplication>
#include <QCompleter>
#include <QFileDialog>
#include <QFileSystemModel>
#include <QIdentityProxyModel>
#include <QLineEdit>
#include <QLocale>
#include <QMouseEvent>
#include <QWindow>

namespace ui {

namespace {

// Qt's file model writes sizes and dates in QLocale::system(), which the program cannot set;
// the view reads them through this in the default locale instead. Sorting still goes to the
// file model, by the numbers.
class DetailsInDefaultLocale : public QIdentityProxyModel {
public:
    using QIdentityProxyModel::QIdentityProxyModel;

    QVariant data(const QModelIndex &index, int role) const override
    {
        QVariant shown = QIdentityProxyModel::data(index, role);
        const auto *files = qobject_cast<const QFileSystemModel *>(sourceModel());
        // Where the file model shows nothing (a folder's size, a file not yet read) nor do we.
        if (role != Qt::DisplayRole || !files || shown.toString().isEmpty())
            return shown;
        const QModelIndex file = mapToSource(index);
        switch (index.column()) {
        case SizeColumn:
            return QLocale().formattedDataSize(files->size(file));
        case DateColumn:
            return QLocale().toString(files->lastModified(file), QLocale::ShortFormat);
        default:
            return shown;
        }
    }

private:
    static constexpr int SizeColumn = 1;
    static constexpr int DateColumn = 3;
};

// A press outside the completion list only closes it: QCompleter takes the press, and on X11
// Qt does not give it again to the window under it. So the press that closes the list is
// given to the dialog's widget under it, as though the list had not been up.
class ClickThroughList : public QObject {
public:
    using QObject::QObject;

    bool eventFilter(QObject *watched, QEvent *event) override
    {
        auto *list = qobject_cast<QWidget *>(watched);
        if (event->type() != QEvent::MouseButtonPress || !list)
            return false;
        const auto *press = static_cast<QMouseEvent *>(event);
        const QPoint at = press->globalPosition().toPoint();
        if (list->rect().contains(list->mapFromGlobal(at)))
            return false; // a choice from the list
        QWidget *target = QApplication::widgetAt(at);
        QWindow *window = target ? target->window()->windowHandle() : nullptr;
        if (!window || target->window() != parent())
            return false;                         // elsewhere the modal dialog refuses it: the list just closes
        list->setAttribute(Qt::WA_NoMouseReplay); // where Qt replays the press itself, only once
        list->hide();
        QMouseEvent again(QEvent::MouseButtonPress, window->mapFromGlobal(press->globalPosition()),
                          window->mapFromGlobal(press->globalPosition()), press->globalPosition(), press->button(),
                          press->buttons(), press->modifiers(), press->pointingDevice());
        // At once, so that the release that follows finds the button pressed.
        QCoreApplication::sendEvent(window, &again);
        return true;
    }
};

void tend(QFileDialog *dialog)
{
    auto *name = dialog->findChild<QLineEdit *>(QStringLiteral("fileNameEdit"));
    if (!name || dialog->proxyModel())
        return; // the system's dialog, or one tended already
    dialog->setProxyModel(new DetailsInDefaultLocale(dialog));
    if (QCompleter *completer = name->completer())
        completer->popup()->installEventFilter(new ClickThroughList(dialog));
}

class FileDialogWatch : public QObject {
public:
    using QObject::QObject;

    bool eventFilter(QObject *watched, QEvent *event) override
    {
        const auto type = event->type();
        if (type != QEvent::Show && type != QEvent::WindowActivate)
            return false;
        auto *dialog = qobject_cast<QFileDialog *>(watched);
        if (dialog && type == QEvent::Show)
            tend(dialog);
        else if (dialog)
            correctStalePosition(dialog); // placed by now: before the completion list opens
        return false;
    }
};

} // namespace

void tendFileDialogs(QApplication &application)
{
    // Also the dialogs Qt makes itself (QFileDialog::getOpenFileName and the like).
    application.installEventFilter(new FileDialogWatch(&application));
}

} // namespace ui
