// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QObject>
#include <QString>

#include <functional>
#include <vector>

class QFileDialog;
class QMessageBox;

// One message box as the user saw it.
struct SeenBox {
    QString caption;
    QString text;
    bool critical = false;
    int buttons = 0;
};

// Answers every open dialog and message box the moment it is shown, the way a user would click
// them: no timer, so a test or a benchmark never waits and never races one.
class DialogAnswerer : public QObject {
    Q_OBJECT
public:
    explicit DialogAnswerer(QString chosen = {});
    ~DialogAnswerer() override;

    // The file chosen in an open dialog; empty cancels it.
    QString chosenFile;
    // Called when an open dialog is up, right before chosenFile is chosen in it.
    std::function<void()> beforeChoosing;
    // The boxes answered, with OK, in the order they came.
    std::vector<SeenBox> boxes;
    int dialogsSeen = 0;

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void answerFileDialog(QFileDialog *dialog);
    void answerBox(QMessageBox *box);
};
