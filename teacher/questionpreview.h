// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "quiz/testbank.h"

#include <QWidget>

#include <array>
#include <memory>
#include <string>

class QPushButton;
class QStyle;

namespace widgets {
class Memo;
class Panel;
} // namespace widgets

// A question as the pupil's main window shows it once drawn: the title, the question number
// and count, the question box and the five numbered answer buttons, made from that window's
// own control rows and widgets in its style, colours and fonts, where it places them. It only
// shows: nothing in it judges or counts, and its buttons take no keys.
class QuestionPreview : public QWidget {
    Q_OBJECT
public:
    explicit QuestionPreview(QWidget *parent = nullptr);
    ~QuestionPreview() override;

    // The texts as the teacher typed them (UTF-8): an "&" shows as an "&", which the files
    // hold as "&&".
    void showQuestion(const std::string &title, const std::string &text,
                      const std::array<std::string, quiz::ChoicesPerQuestion> &choices, int number, int count);

    // Where the pupil's controls stand, named as in the pupil's window (Panel1, Memo1, Button6...).
    QWidget *controlArea() const { return m_area; }

signals:
    // "Пройти тест у KVARTOL" was pressed: the editor starts the pupil's program on the test.
    void takeTestRequested();

private:
    std::unique_ptr<QStyle> m_style;
    QWidget *m_area = nullptr;
    widgets::Panel *m_title = nullptr;
    widgets::Panel *m_number = nullptr;
    widgets::Panel *m_count = nullptr;
    widgets::Memo *m_question = nullptr;
    std::array<QPushButton *, quiz::ChoicesPerQuestion> m_choices{};
    QPushButton *m_takeTest = nullptr;
};
