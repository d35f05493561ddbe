// SPDX-License-Identifier: GPL-3.0-or-later
#include "teacher/questionpreview.h"

#include "checker/mnemonics.h"

#include "ui/Unit1.h"
#include "ui/controltable.h"
#include "ui/desktop.h"
#include "ui/widgets/accessibility.h"
#include "ui/widgets/memo.h"
#include "ui/widgets/panel.h"

#include <QPushButton>
#include <QStyle>
#include <QVBoxLayout>

#include <algorithm>
#include <cstring>
#include <vector>

namespace {

// The rows of the pupil's window the preview shows: what a drawn question puts on screen and
// what stands around it. The score bars, the verdict, the progress and the Start and exit
// buttons belong to a run.
constexpr const char *ShownRows[] = {
    "Bevel1",  "Label1",  "Label2",      "Label3",      "Label4",      "Panel1",      "Panel2",
    "Memo1",   "Panel7",  "StaticText1", "StaticText2", "StaticText3", "StaticText4", "Panel8",
    "Button1", "Button2", "Button3",     "Button4",     "Button6",
};

bool shown(const ui::ControlRow &row)
{
    return std::any_of(std::begin(ShownRows), std::end(ShownRows),
                       [&row](const char *name) { return std::strcmp(name, row.name) == 0; });
}

} // namespace

QuestionPreview::QuestionPreview(QWidget *parent) : QWidget(parent), m_style(ui::createProgramStyle())
{
    setObjectName(QStringLiteral("QuestionPreview"));
    setAccessibleName(QStringLiteral("Попередній перегляд"));
    widgets::installAccessibility(); // the painted widgets' roles; installed once whoever asks

    std::vector<ui::ControlRow> rows;
    QRect extent;
    for (const ui::ControlRow &row : ui::TForm1::controlRows()) {
        if (shown(row)) {
            rows.push_back(row);
            if (!row.parent)
                extent |= row.geometry;
        }
    }

    // The pupil's window takes its style and colours from the whole program; here they are
    // the area's own, whatever the teacher's window looks like.
    m_area = new QWidget(this);
    m_area->setObjectName(QStringLiteral("ControlArea"));
    m_area->setPalette(ui::programPalette());
    ui::TForm1::giveWindowLook(m_area);
    m_area->setFixedSize(extent.bottomRight().x() + 1, extent.bottomRight().y() + 1);
    ui::buildControls(m_area, rows);
    if (m_style) {
        m_area->setStyle(m_style.get());
        for (QWidget *control : m_area->findChildren<QWidget *>())
            control->setStyle(m_style.get());
    }

    m_title = ui::builtControl<widgets::Panel>(m_area, "Panel1");
    m_number = ui::builtControl<widgets::Panel>(m_area, "Panel7");
    m_count = ui::builtControl<widgets::Panel>(m_area, "Panel8");
    m_question = ui::builtControl<widgets::Memo>(m_area, "Memo1");
    m_choices = {ui::builtControl<QPushButton>(m_area, "Button1"), ui::builtControl<QPushButton>(m_area, "Button2"),
                 ui::builtControl<QPushButton>(m_area, "Button3"), ui::builtControl<QPushButton>(m_area, "Button4"),
                 ui::builtControl<QPushButton>(m_area, "Button6")};
    // The teacher reads a long question with the caret, but types in the editor.
    m_question->setReadOnly(true);
    m_question->setTextInteractionFlags(Qt::TextSelectableByMouse | Qt::TextSelectableByKeyboard);
    // Enabled, as the pupil sees them under a question, but out of the teacher's keys.
    for (QPushButton *button : m_choices) {
        button->setEnabled(true);
        button->setFocusPolicy(Qt::NoFocus);
    }

    m_takeTest = new QPushButton(QStringLiteral("Про&йти тест у KVARTOL"), this);
    m_takeTest->setObjectName(QStringLiteral("TakeTest"));
    m_takeTest->setAccessibleName(QStringLiteral("Пройти тест у KVARTOL"));
    m_takeTest->setAccessibleDescription(QStringLiteral("Відкрити тест у програмі для учнів, як його пройде учень"));
    connect(m_takeTest, &QPushButton::clicked, this, &QuestionPreview::takeTestRequested);

    auto *layout = new QVBoxLayout(this);
    layout->addWidget(m_area);
    layout->addWidget(m_takeTest, 0, Qt::AlignLeft);
    layout->addStretch();
}

QuestionPreview::~QuestionPreview()
{
    delete m_area; // before the style its controls are drawn in
}

void QuestionPreview::showQuestion(const std::string &title, const std::string &text,
                                   const std::array<std::string, quiz::ChoicesPerQuestion> &choices, int number,
                                   int count)
{
    // The title and the choices are captions, in which the file's "&&" shows one "&".
    const QString titleCaption = QString::fromStdString(checker::captionShowing(title));
    m_title->setCaption(m_title->shownPartOf(QStringView(titleCaption)).toString());
    m_number->setCaption(QString::number(number));
    m_count->setCaption(QString::number(count));
    m_question->clearLines();
    m_question->appendLine(QString::fromStdString(text));
    // Every "&" doubled: no caption takes a key from the editor around the preview.
    for (std::size_t i = 0; i < choices.size(); ++i)
        m_choices[i]->setText(QString::fromStdString(checker::captionShowing(choices[i])));
    update();
}
