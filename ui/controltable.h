// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "ui/widgets/fonts.h"
#include "ui/widgets/panel.h"

#include <QColor>
#include <QRect>
#include <QString>
#include <QWidget>
#include <span>

namespace ui {

// One row of a window's control table: everything a control starts with.
enum class ControlKind { Bevel, Label, Gauge, Panel, Memo, StaticText, PushButton, BitButton, GroupBox, ProgressBar };

struct PanelLook {
    widgets::BevelKind outer = widgets::BevelKind::Raised;
    widgets::BevelKind inner = widgets::BevelKind::None;
    int bevelWidth = 1;
    int borderWidth = 0;
    bool singleBorder = false; // a sunken 2-px edge; children sit inside it
};

struct ControlRow {
    const char *name = "";
    ControlKind kind = ControlKind::Panel;
    const char *parent = nullptr; // nullptr: the window's control area
    QRect geometry;
    bool enabled = true;
    Qt::CursorShape cursor = Qt::ArrowCursor;
    const char *text = nullptr; // UTF-8; memo lines are separated by '\n'
    widgets::FontSpec font;
    QColor fontColour;
    QColor colour;     // background, panel, group box or gauge bar colour
    QColor backColour; // gauge back colour
    Qt::Alignment alignment = Qt::AlignLeft;
    PanelLook panel;
    bool autoSize = false;
    // What a screen reader says (UTF-8). Without a name a control is named by its caption,
    // which is how buttons and captioned labels are read; a panel reads "<name>: <caption>".
    const char *accessibleName = nullptr;
    const char *accessibleDescription = nullptr;
};

// Creates the controls in table order (which is also their stacking and tab order) on area,
// each named after its row and parented as the row says.
void buildControls(QWidget *area, std::span<const ControlRow> rows);

// A built control its window's handlers work on, by its row's name and kind.
template <typename T>
T *builtControl(const QWidget *area, const char *name)
{
    T *control = area->findChild<T *>(QString::fromUtf8(name));
    Q_ASSERT(control);
    return control;
}

// Fixed-size window settings shared by the three windows.
void setWindowLook(QWidget *window, const QColor &background, const widgets::FontSpec &font);

} // namespace ui
