// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QWidget>
#include <span>

namespace ui {

struct ControlRow;

// The About window: what the program is and who wrote it. No handlers of its own.
class TForm2 : public QWidget {
    Q_OBJECT
public:
    explicit TForm2(QWidget *parent = nullptr);

    // The window's control table, row by row as the controls were built.
    static std::span<const ControlRow> controlRows();
};

extern TForm2 *Form2;

} // namespace ui
