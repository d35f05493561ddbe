// SPDX-License-Identifier: GPL-3.0-or-later
#include "ui/controltable.h"

#include "ui/widgets/bevel.h"
#include "ui/widgets/bitbutton.h"
#include "ui/widgets/gauge.h"
#include "ui/widgets/groupbox.h"
#include "ui/widgets/label.h"
#include "ui/widgets/memo.h"
#include "ui/widgets/progressbar.h"
#include "ui/widgets/pushbutton.h"
#include "ui/widgets/statictext.h"

#include <algorithm>
#include <cstring>

namespace ui {

namespace {

// Turns a table of ControlRow entries into live widgets in one pass. For each row createControl
// makes the widget and applies what is special to its kind, then buildControls adds what the kinds
// share: name, screen-reader texts, font, palette, position, enabled state, cursor and tab order.
// Parents are found by object name among the controls already built, so a parent's row must stand
// before the rows of its children. setWindowLook works apart from the table and prepares the
// window itself.
QWidget *createControl(const ControlRow &row, QWidget *parent)
{
    const QString text = row.text ? QString::fromUtf8(row.text) : QString();
    switch (row.kind) {
    case ControlKind::Bevel:
        return new widgets::Bevel(parent);
    case ControlKind::Label: {
        auto *label = new widgets::Label(parent);
        label->setAlignment(row.alignment | Qt::AlignTop);
        label->setGeometry(row.geometry); // auto-size keeps this left edge
        label->setAutoSize(row.autoSize);
        label->setCaption(text);
        return label;
    }
    case ControlKind::Gauge: {
        auto *gauge = new widgets::Gauge(parent);
        gauge->setColours(row.colour, row.backColour);
        return gauge;
    }
    case ControlKind::Panel: {
        auto *panel = new widgets::Panel(parent);
        panel->setBevels(row.panel.outer, row.panel.inner, row.panel.bevelWidth, row.panel.borderWidth);
        panel->setSingleBorder(row.panel.singleBorder);
        panel->setCaptionAlignment(row.alignment);
        panel->setColour(row.colour);
        panel->setCaption(text);
        return panel;
    }
    case ControlKind::Memo: {
        auto *memo = new widgets::Memo(parent);
        memo->setLinesCentred(row.alignment & Qt::AlignHCenter);
        // Empty parts are kept, so blank lines survive and a trailing '\n' adds an empty last
        // line: "a\nb\n" gives three entries.
        memo->setLines(text.split(QLatin1Char('\n')));
        return memo;
    }
    case ControlKind::StaticText: {
        auto *staticText = new widgets::StaticText(parent);
        // The size has to be given here if it is to be given at all, because buildControls only
        // moves this kind.
        staticText->setGeometry(row.geometry);
        staticText->setCaption(text);
        return staticText;
    }
    case ControlKind::PushButton: {
        auto *button = new widgets::PushButton(text, parent);
        button->setAutoDefault(false);
        return button;
    }
    case ControlKind::BitButton: {
        auto *button = new widgets::BitButton(parent);
        button->setText(text);
        return button;
    }
    case ControlKind::GroupBox: {
        auto *box = new widgets::GroupBox(parent);
        box->setCaption(text);
        // A row that sets no colour holds an invalid QColor, and the box then keeps its own.
        if (row.colour.isValid())
            box->setColour(row.colour);
        return box;
    }
    case ControlKind::ProgressBar:
        return new widgets::ProgressBar(parent);
    }
    // All ten kinds return above. A new ControlKind needs its own case, since buildControls uses
    // the result without a null check.
    return nullptr;
}

// Tells buildControls to take just the position from the row. A label with autoSize off gets its
// full rectangle like the other kinds.
bool sizesItself(const ControlRow &row)
{
    return (row.kind == ControlKind::Label && row.autoSize) || row.kind == ControlKind::StaticText;
}

// Where the children of the row named parent are measured from: inside a panel's sunken
// edge, else the parent's corner.
QPoint originIn(std::span<const ControlRow> rows, const char *parent)
{
    // Must come before the search, because strcmp cannot take a null pointer.
    if (!parent)
        return {};
    const auto row = std::find_if(rows.begin(), rows.end(),
                                  [parent](const ControlRow &r) { return std::strcmp(r.name, parent) == 0; });
    Q_ASSERT(row != rows.end());
    // A child at (8, 16) in a panel with singleBorder lands at (10, 18); in any other parent it
    // stays at (8, 16).
    return row->kind == ControlKind::Panel && row->panel.singleBorder ? QPoint(2, 2) : QPoint();
}

} // namespace

void buildControls(QWidget *area, std::span<const ControlRow> rows)
{
    QWidget *previousTabStop = nullptr;
    for (const ControlRow &row : rows) {
        // The search covers nested children too, so row names must be unique within a window or a
        // child may land in the wrong parent.
        QWidget *parent = row.parent ? area->findChild<QWidget *>(QString::fromUtf8(row.parent)) : area;
        Q_ASSERT(parent);

        QWidget *control = createControl(row, parent);
        control->setObjectName(QString::fromUtf8(row.name));
        if (row.accessibleName)
            control->setAccessibleName(QString::fromUtf8(row.accessibleName));
        if (row.accessibleDescription)
            control->setAccessibleDescription(QString::fromUtf8(row.accessibleDescription));
        control->setFont(widgets::makeFont(row.font));
        // Starts from the control's current palette, so roles the row does not set keep their
        // values.
        QPalette palette = control->palette();
        if (row.fontColour.isValid()) {
            // A disabled button shows the desktop's grey text. Nothing else is ever disabled on
            // its own: when a whole window is, its texts stay as they were.
            const bool button = row.kind == ControlKind::PushButton || row.kind == ControlKind::BitButton;
            for (const auto group : {QPalette::Active, QPalette::Inactive, QPalette::Disabled}) {
                if (button && group == QPalette::Disabled)
                    continue;
                // Qt widgets draw text from different roles: labels from WindowText, buttons from
                // ButtonText, text views from Text. Setting all three lets one row colour suit
                // every kind.
                for (const auto role : {QPalette::WindowText, QPalette::ButtonText, QPalette::Text})
                    palette.setColor(group, role, row.fontColour);
            }
        }
        // A gauge's colour is its bar, already passed to setColours, so it must not become the
        // background as well.
        if (row.colour.isValid() && row.kind != ControlKind::Gauge) {
            palette.setColor(QPalette::Window, row.colour);
            palette.setColor(QPalette::Base, row.colour);
        }
        control->setPalette(palette);

        const QPoint origin = originIn(rows, row.parent);
        if (sizesItself(row)) {
            control->move(row.geometry.topLeft() + origin); // its size follows its text and font
        } else {
            control->setGeometry(row.geometry.translated(origin));
        }
        control->setEnabled(row.enabled);
        control->setCursor(row.cursor);

        // Controls that take no focus are left out of the chain: for a button, a label and a memo
        // in that order, the button is linked straight to the memo.
        if (control->focusPolicy() != Qt::NoFocus) {
            if (previousTabStop)
                QWidget::setTabOrder(previousTabStop, control);
            previousTabStop = control;
        }
    }
}

// Changes just the Window role of the palette, so text colours are left to the caller. Auto-fill
// makes an ordinary child widget paint that background too, which a top-level window does anyway.
void setWindowLook(QWidget *window, const QColor &background, const widgets::FontSpec &font)
{
    QPalette palette = window->palette();
    palette.setColor(QPalette::Window, background);
    window->setPalette(palette);
    window->setAutoFillBackground(true);
    window->setFont(widgets::makeFont(font));
}

} // namespace ui
