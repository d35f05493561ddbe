// SPDX-License-Identifier: GPL-3.0-or-later
#include "ui/widgets/enterkey.h"

#include <QAbstractButton>
#include <QEvent>
#include <QKeyEvent>

namespace widgets {

namespace {

// Filters key presses on a window's buttons so that a plain Return or Enter clicks the focused
// one. One filter object, owned by the window, serves the buttons that exist when it is installed,
// so the call belongs after they are created.
class EnterPressesButton : public QObject {
public:
    using QObject::QObject;

protected:
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        if (event->type() != QEvent::KeyPress)
            return QObject::eventFilter(watched, event);
        const auto *key = static_cast<QKeyEvent *>(event);
        const bool enter = key->key() == Qt::Key_Return || key->key() == Qt::Key_Enter;
        // The keypad's Enter carries KeypadModifier and would otherwise fail the test for no
        // modifiers.
        const Qt::KeyboardModifiers modifiers = key->modifiers() & ~Qt::KeypadModifier;
        auto *button = qobject_cast<QAbstractButton *>(watched);
        if (!enter || modifiers != Qt::NoModifier || !button || !button->isEnabled() || !button->hasFocus())
            return QObject::eventFilter(watched, event);
        // A held key clicks once; its repeats are still consumed below.
        if (!key->isAutoRepeat())
            button->click();
        return true;
    }
};

} // namespace

void pressFocusedButtonOnEnter(QWidget *window)
{
    auto *filter = new EnterPressesButton(window);
    for (QAbstractButton *button : window->findChildren<QAbstractButton *>())
        button->installEventFilter(filter);
}

} // namespace widgets
