// SPDX-License-Identifier: GPL-3.0-or-later
#include "ui/Unit2.h"

#include "ui/controltable.h"
#include "ui/widgets/colours.h"
#include "ui/widgets/memo.h"
#include "ui/windowplacement.h"
#include "ui/x11frame.h"

namespace ui {

// Builds a fixed-size dialog of two captioned boxes, each holding a memo of fixed text, from a
// static table of control rows. The constructor sets the window's look, size and place, hands the
// table to buildControls and then puts the focus on a memo it looks up by name. Building a window
// does not assign Form2, which stays null until other code sets it.
TForm2 *Form2 = nullptr;

namespace {

using namespace widgets::colours;

// Shared by the window and all four rows, whose fixed geometries do not grow with a larger font.
constexpr widgets::FontSpec bold13{widgets::Face::MsSansSerif, 13, true, false};

// clang-format off
const ControlRow controlTable[] = {
    {.name = "GroupBox1", .kind = ControlKind::GroupBox, .geometry = {8, 0, 329, 113}, .text = "Програма",
     .font = bold13, .fontColour = clYellow},
    {.name = "Memo1", .kind = ControlKind::Memo, .parent = "GroupBox1", .geometry = {8, 16, 313, 89},
     .text = "Програма тестування теоретичних \n"
             "знань учнів\n"
             "з автоматичним оцінюванням по \n"
             "12-бальній системі.\n"
             "Версія 3.2005\n",
     .font = bold13, .fontColour = clBlue, .colour = clInactiveCaptionText, .alignment = Qt::AlignHCenter,
     .accessibleName = "Опис програми"},
    {.name = "GroupBox2", .kind = ControlKind::GroupBox, .geometry = {8, 120, 329, 177}, .text = "Автор",
     .font = bold13, .fontColour = clFuchsia, .colour = clBackground},
    {.name = "Memo2", .kind = ControlKind::Memo, .parent = "GroupBox2", .geometry = {8, 16, 313, 153},
     .text = "Програму створили\n"
             "розробники KVARTOL\n"
             "\n"
             "для вчителів, які складають\n"
             "тести самі,\n"
             "і для учнів, які їх складають.\n"
             "\n"
             "Бажаємо успіхів у навчанні!",
     .font = bold13, .fontColour = clRed, .colour = clInactiveCaptionText, .alignment = Qt::AlignHCenter,
     .accessibleName = "Відомості про автора"},
};
// clang-format on

constexpr QSize clientSize{346, 313};
constexpr QPoint firstPosition{187, 120};

} // namespace

std::span<const ControlRow> TForm2::controlRows()
{
    return controlTable;
}

// CustomizeWindowHint drops Qt's default title-bar hints, so the window gets just those listed
// here: title, system menu and close button.
TForm2::TForm2(QWidget *parent)
    : QWidget(parent, Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowSystemMenuHint |
                          Qt::WindowCloseButtonHint)
{
    setObjectName(QStringLiteral("Form2"));
    setWindowTitle(QStringLiteral("Про автора тесту"));
    setWindowLook(this, clTeal, bold13);
    // Copied after setWindowLook, so it already holds the teal background; a copy taken earlier
    // would bring the old one back in setPalette.
    QPalette palette = this->palette();
    palette.setColor(QPalette::WindowText, clWhite);
    setPalette(palette);
    setFixedSize(clientSize);
    keepSecondaryWindow(this, FrameButtons::Close);
    placeFrameAt(this, firstPosition); // afterwards it stays wherever the pupil leaves it

    buildControls(this, controlTable);
    // Has to follow buildControls, which creates the memo and gives it the object name searched
    // for here.
    builtControl<widgets::Memo>(this, "Memo1")->setFocus();
}

} // namespace ui
