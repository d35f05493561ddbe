// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QString>

class QApplication;
class QWidget;

// Every question the window asks and every error it shows goes through here, so that a test
// can answer them; StockDialogs asks with Qt's own dialogs.
class TeacherDialogs {
public:
    // What to do with changes not saved yet, before they would be lost.
    enum class Unsaved { Save, Discard, Cancel };

    virtual ~TeacherDialogs() = default;
    // An empty answer is a cancel.
    virtual QString testFolder(QWidget *parent, const QString &start) = 0;
    virtual QString aikenFile(QWidget *parent, const QString &start) = 0;
    // A name that does not exist yet: a new folder, or a new file of the filter's kind.
    virtual QString newPath(QWidget *parent, const QString &caption, const QString &suggested,
                            const QString &filter) = 0;
    virtual void error(QWidget *parent, const QString &caption, const QString &text) = 0;
    virtual void inform(QWidget *parent, const QString &caption, const QString &text) = 0;
    // "Зберегти", "Не зберігати" or "Скасувати".
    virtual Unsaved unsaved(QWidget *parent, const QString &text) = 0;
    // Yes to go on in spite of what text says.
    virtual bool goOn(QWidget *parent, const QString &caption, const QString &text) = 0;
};

class StockDialogs : public TeacherDialogs {
public:
    // Qt's dialogs in the program's language, and tended as the pupils' program tends them
    // (filedialogs.h). Called once, before the first is shown.
    static void prepare(QApplication &application);

    QString testFolder(QWidget *parent, const QString &start) override;
    QString aikenFile(QWidget *parent, const QString &start) override;
    QString newPath(QWidget *parent, const QString &caption, const QString &suggested, const QString &filter) override;
    void error(QWidget *parent, const QString &caption, const QString &text) override;
    void inform(QWidget *parent, const QString &caption, const QString &text) override;
    Unsaved unsaved(QWidget *parent, const QString &text) override;
    bool goOn(QWidget *parent, const QString &caption, const QString &text) override;
};
