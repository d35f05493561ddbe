// SPDX-License-Identifier: GPL-3.0-or-later
#include "ui/Unit3.h"

#include "ui/controltable.h"
#include "ui/errorbox.h"
#include "ui/widgets/bitbutton.h"
#include "ui/widgets/colours.h"
#include "ui/widgets/enterkey.h"
#include "ui/widgets/memo.h"
#include "ui/widgets/panel.h"
#include "ui/widgets/pictures.h"
#include "ui/windowfocus.h"
#include "ui/windowplacement.h"
#include "ui/x11frame.h"

#include "quiz/assessment.h"

namespace ui {

// Shows the mark and the answer statistics for a test bank and a set of run counters that it holds
// by reference. The constructor builds the controls and wires the signals; the figures are filled
// in by FormActivate when WindowFocus reports that this window was entered. The exit button closes
// the window and then emits exitRequested, leaving the rest of the shutdown to whoever is
// connected.
TForm3 *Form3 = nullptr;

namespace {

using namespace widgets::colours;

// clang-format off
const ControlRow controlTable[] = {
    {.name = "GroupBox1", .kind = ControlKind::GroupBox, .geometry = {8, 0, 281, 129}, .text = "Оцінка",
     .font = {widgets::Face::MsSansSerif, 16, true, false}, .fontColour = clBlue, .colour = clMenu},
    {.name = "Panel1", .kind = ControlKind::Panel, .parent = "GroupBox1", .geometry = {8, 24, 265, 97}, .text = "",
     .font = {widgets::Face::ArialNarrow, 83, true, false}, .fontColour = clRed, .colour = clBtnFace,
     .alignment = Qt::AlignHCenter, .panel = {widgets::BevelKind::Raised, widgets::BevelKind::Lowered, 5, 0, false},
     .accessibleName = "Оцінка"},
    {.name = "GroupBox2", .kind = ControlKind::GroupBox, .geometry = {8, 136, 281, 137}, .text = "Статистика",
     .font = {widgets::Face::MsSansSerif, 13, true, false}, .fontColour = clYellow},
    {.name = "Memo2", .kind = ControlKind::Memo, .parent = "GroupBox2", .geometry = {8, 16, 265, 113}, .text = "",
     .font = {widgets::Face::MsSansSerif, 13, true, false}, .fontColour = clAqua, .colour = clGray,
     .accessibleName = "Статистика відповідей"},
    {.name = "BitBtn1", .kind = ControlKind::BitButton, .geometry = {8, 280, 281, 41}, .cursor = Qt::PointingHandCursor,
     .text = "Вихід із програми", .font = {widgets::Face::MsSansSerif, 19, true, false}, .fontColour = clBlue,
     .accessibleDescription = "Завершити роботу програми"},
};
// clang-format on

constexpr QSize clientSize{296, 328};

} // namespace

std::span<const ControlRow> TForm3::controlRows()
{
    return controlTable;
}

// The bank and the counters are not copied, so both must outlive the window, and answers counted
// after construction still reach the result. The flags list no system menu or close button.
TForm3::TForm3(const quiz::TestBank &bank, const quiz::RunCounters &run, QWidget *parent)
    : QWidget(parent, Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint), m_bank(bank), m_run(run)
{
    setObjectName(QStringLiteral("Form3"));
    setWindowTitle(QStringLiteral("ВАШІ РЕЗУЛЬТАТИ"));
    setWindowLook(this, clBtnFace, {widgets::Face::MsSansSerif, 11, false, false});
    setFixedSize(clientSize);

    buildControls(this, controlTable);
    // FormActivate uses both pointers unchecked, so they are set before the signals are connected.
    // The controls are children of the window and are deleted with it.
    Panel1 = builtControl<widgets::Panel>(this, "Panel1");
    Memo2 = builtControl<widgets::Memo>(this, "Memo2");
    auto *exitButton = builtControl<widgets::BitButton>(this, "BitBtn1");
    exitButton->setGlyph(widgets::pictures::smileyPicture());
    Memo2->setFocus();
    widgets::pressFocusedButtonOnEnter(this);
    keepSecondaryWindow(this, FrameButtons::None); // the one way out is the button

    connect(exitButton, &QPushButton::clicked, this, guarded([this] { BitBtn1Click(); }));
    // The signal carries whichever window was entered, hence the comparison. Passing this as the
    // context drops the connection when the window is destroyed, so the lambda cannot run on a
    // dead object.
    connect(&WindowFocus::instance(), &WindowFocus::entered, this, [this](QWidget *window) {
        if (window == this)
            runGuarded([this] { FormActivate(); });
    });
}

void TForm3::showEvent(QShowEvent *event)
{
    // Qt also sends a show event when a hidden window is shown again; the flag keeps that from
    // moving it back to the centre.
    if (!m_placed) {
        centreOnDesktop(this);
        m_placed = true;
    }
    QWidget::showEvent(event);
}

void TForm3::FormActivate()
{
    const std::int32_t correct = m_run.CorrectCount;
    // The total is the size of the bank, not the number of answers given: 7 right in a bank of 10
    // passes 7 and 10 to both functions below.
    const std::int32_t total = m_bank.QuestionCount;
    Panel1->setCaption(QString::fromStdString(quiz::markCaption(correct, total)));
    for (const std::string &line : quiz::statisticsLines(correct, total))
        Memo2->appendLine(QString::fromStdString(line));
}

void TForm3::BitBtn1Click()
{
    // The result of close() is not checked, so the signal goes out either way. Directly connected
    // slots run inside the emit, after the close attempt.
    close();
    emit exitRequested();
}

} // namespace ui
