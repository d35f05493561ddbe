// SPDX-License-Identifier: GPL-3.0-or-later
#include "ui/widgets/accessibility.h"

#include "ui/widgets/bevel.h"
#include "ui/widgets/captioncut.h"
#include "ui/widgets/drawing.h"
#include "ui/widgets/gauge.h"
#include "ui/widgets/groupbox.h"
#include "ui/widgets/panel.h"
#include "ui/widgets/progressbar.h"
#include "ui/widgets/pushbutton.h"
#include "ui/widgets/rangebar.h"

#include <QAccessibleWidget>
#include <QKeySequence>

namespace widgets {

namespace {

// "<name>: <content>", or whichever of the two there is.
QString nameWithContent(const QString &name, const QString &content)
{
    // Line breaks and runs of spaces become single spaces, so a caption of blanks counts as empty
    // and one equal to the name is not read twice. The name "Score" with the content " 3 " gives
    // "Score: 3".
    const QString shown = content.simplified();
    if (shown.isEmpty() || shown == name)
        return name;
    if (name.isEmpty())
        return shown;
    return name + QStringLiteral(": ") + shown;
}

// Role and name are worked out at each query, so a panel that gains its first child turns from
// static text into a grouping without a new interface.
class AccessiblePanel : public QAccessibleWidget {
public:
    explicit AccessiblePanel(QWidget *widget) : QAccessibleWidget(widget, QAccessible::StaticText) {}

    QAccessible::Role role() const override
    {
        return holdsControls() ? QAccessible::Grouping : QAccessible::StaticText;
    }

    QString text(QAccessible::Text t) const override
    {
        if (t != QAccessible::Name || holdsControls())
            return QAccessibleWidget::text(t);
        return nameWithContent(widget()->accessibleName(), static_cast<const Panel *>(widget())->shownCaption());
    }

private:
    bool holdsControls() const
    {
        // Direct children are enough to decide, and hidden ones count too.
        return widget()->findChild<QWidget *>(QString(), Qt::FindDirectChildrenOnly) != nullptr;
    }
};

class AccessibleGroupBox : public QAccessibleWidget {
public:
    explicit AccessibleGroupBox(QWidget *widget) : QAccessibleWidget(widget, QAccessible::Grouping) {}

    QString text(QAccessible::Text t) const override
    {
        QString text = QAccessibleWidget::text(t);
        // A name set on the widget wins; the caption stands in only when there is none, without
        // its mnemonic marks.
        if (t == QAccessible::Name && text.isEmpty())
            text = stripMnemonics(static_cast<const GroupBox *>(widget())->caption());
        return text;
    }
};

// A gauge or the progress bar: read-only, so setting the value does nothing.
class AccessibleRangeBar : public QAccessibleWidget, public QAccessibleValueInterface {
public:
    explicit AccessibleRangeBar(QWidget *widget) : QAccessibleWidget(widget, QAccessible::ProgressBar) {}

    void *interface_cast(QAccessible::InterfaceType type) override
    {
        // The cast matters: with two base classes the value interface lies at another address than
        // the object's first base, and the caller gets only a void pointer to read it through.
        if (type == QAccessible::ValueInterface)
            return static_cast<QAccessibleValueInterface *>(this);
        return QAccessibleWidget::interface_cast(type);
    }

    QString text(QAccessible::Text t) const override
    {
        if (t != QAccessible::Value)
            return QAccessibleWidget::text(t);
        // A value of 3 with a maximum of 10 reads "3 з 10"; the minimum is not spoken.
        return QStringLiteral("%1 з %2").arg(range().value).arg(range().maximum);
    }

    QVariant currentValue() const override { return range().value; }
    void setCurrentValue(const QVariant &) override {}
    QVariant maximumValue() const override { return range().maximum; }
    QVariant minimumValue() const override { return range().minimum; }
    QVariant minimumStepSize() const override { return 1; }

private:
    // The cast relies on widgetInterface, which makes this class for Gauge and ProgressBar alone;
    // both have to remain RangeBars.
    const Range &range() const { return static_cast<const RangeBar *>(widget())->range(); }
};

// Qt's own interface for a push button, with the name of a long caption cut.
class AccessiblePushButton : public QAccessibleWidget {
public:
    explicit AccessiblePushButton(QWidget *widget) : QAccessibleWidget(widget, QAccessible::PushButton)
    {
        addControllingSignal(QStringLiteral("clicked()"));
    }

    QString text(QAccessible::Text t) const override
    {
        QString text;
        // A name set on the widget is given whole; only one taken from the caption is cut.
        // Whatever stays empty here falls through to Qt's general answer below.
        if (t == QAccessible::Name) {
            text = widget()->accessibleName();
            if (text.isEmpty())
                text = name();
        } else if (t == QAccessible::Accelerator) {
            // A default button reports Enter even when its caption has a mnemonic.
            text = button()->isDefault() ? QKeySequence(Qt::Key_Enter).toString(QKeySequence::NativeText) : hotKey();
        }
        return text.isEmpty() ? QAccessibleWidget::text(t) : text;
    }

    QAccessible::State state() const override
    {
        // The base supplies what all widgets share, such as disabled and focused; what only a
        // button knows is added to it.
        QAccessible::State state = QAccessibleWidget::state();
        state.checkable = button()->isCheckable();
        state.checked = button()->isChecked();
        state.pressed = button()->isDown();
        state.defaultButton = button()->isDefault();
        return state;
    }

    QStringList actionNames() const override
    {
        QStringList names;
        // A disabled button offers neither action, and doAction refuses both in the same way.
        if (widget()->isEnabled())
            names << (button()->isCheckable() ? toggleAction() : pressAction());
        return names + QAccessibleWidget::actionNames();
    }

    void doAction(const QString &action) override
    {
        if (!widget()->isEnabled())
            return;
        if (action == pressAction())
            button()->animateClick();
        else if (action == toggleAction())
            button()->toggle();
        else
            QAccessibleWidget::doAction(action);
    }

    QStringList keyBindingsForAction(const QString &action) const override
    {
        // Without a shortcut the list still has one entry, an empty string.
        if (action == pressAction())
            return {button()->shortcut().toString()};
        return {};
    }

private:
    const QPushButton *button() const { return static_cast<const QPushButton *>(widget()); }
    QPushButton *button() { return static_cast<QPushButton *>(widget()); }

    QString name() const { return accessibleCaption(button()->text(), PushButton::AccessibleNameLength); }

    // "Alt+" and the mnemonic's character as written; nothing to look for without a mnemonic.
    QString hotKey() const
    {
        if (button()->shortcut().isEmpty())
            return {};
        const QString caption = button()->text();
        // A doubled ampersand is a literal one, so the search goes on behind the pair. In "A &&
        // &B" the pair at 2 is skipped, the mark at 5 is found and the result ends in "B". An
        // ampersand that closes the caption ends the loop.
        for (qsizetype at = caption.indexOf(u'&'); at >= 0 && at + 1 < caption.size();
             at = caption.indexOf(u'&', at + 2)) {
            if (caption[at + 1] != u'&')
                return QKeySequence(Qt::ALT).toString(QKeySequence::NativeText) + caption[at + 1];
        }
        return {};
    }
};

// A window made straight from QWidget reads to Qt as a plain client area, which a screen reader
// lists as a filler, neither announced nor found as a window.
bool isPlainWindow(const QWidget *widget)
{
    // Only a class derived directly from QWidget passes: a QDialog subclass has QDialog above it,
    // and a bare QWidget has QObject.
    return widget->isWindow() && widget->metaObject()->superClass() == &QWidget::staticMetaObject;
}

// Qt calls this with the object's class name and then with those of its base classes until an
// interface comes back; null passes the question on. A class derived from Panel is thus served
// when Panel's turn comes. Qt's cache takes ownership of the interface returned.
QAccessibleInterface *widgetInterface(const QString &className, QObject *object)
{
    if (!object || !object->isWidgetType())
        return nullptr;
    auto *widget = static_cast<QWidget *>(object);
    // Qt asks with the most derived class first; a window of a class of Qt's (a dialog, a main
    // window) is left to Qt's own reading.
    if (className == QLatin1String(widget->metaObject()->className()) && isPlainWindow(widget))
        return new QAccessibleWidget(widget,
                                     widget->windowType() == Qt::Dialog ? QAccessible::Dialog : QAccessible::Window);
    // The name asked about is compared, not the object's own class, or derived classes would find
    // no match here.
    if (className == QLatin1String(PushButton::staticMetaObject.className()))
        return new AccessiblePushButton(widget);
    if (className == QLatin1String(Panel::staticMetaObject.className()))
        return new AccessiblePanel(widget);
    if (className == QLatin1String(GroupBox::staticMetaObject.className()))
        return new AccessibleGroupBox(widget);
    // A bevel needs nothing but its role, so Qt's general class serves.
    if (className == QLatin1String(Bevel::staticMetaObject.className()))
        return new QAccessibleWidget(widget, QAccessible::Grouping);
    if (className == QLatin1String(Gauge::staticMetaObject.className()))
        return new AccessibleRangeBar(widget);
    if (className == QLatin1String(ProgressBar::staticMetaObject.className()))
        return new AccessibleRangeBar(widget);
    return nullptr;
}

} // namespace

void installAccessibility()
{
    // Qt tries the factory installed last first, so this one is asked ahead of those already
    // there. It keeps the interfaces it has made: a widget read before this call stays with the
    // one it got.
    QAccessible::installFactory(widgetInterface);
}

} // namespace widgets
