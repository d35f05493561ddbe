// SPDX-License-Identifier: GPL-3.0-or-later
// Qt's own texts in the program's open dialog and error box read Ukrainian, as the program's
// own do, although the tests run in an English (C) locale.
#include "ui/desktop.h"
#include "ui/startup.h"

#include <QAbstractButton>
#include <QApplication>
#include <QComboBox>
#include <QDialogButtonBox>
#include <QDir>
#include <QFile>
#include <QFileDialog>
#include <QLabel>
#include <QMap>
#include <QMessageBox>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>
#include <QToolButton>
#include <QTreeView>

using namespace ui;

class ToolkitTextsTest : public QObject {
    Q_OBJECT
private slots:
    void initTestCase();
    void openDialogReadsUkrainian_data();
    void openDialogReadsUkrainian();
    void errorBoxButton();

private:
    void answerModal();
    void readDialog(QFileDialog *dialog);

    QTemporaryDir m_folder;
    QMap<QString, QString> m_seen; // what the pupil reads, by where it stands
    QStringList m_boxButtons;
    bool m_dialogRead = false;
};

void ToolkitTextsTest::initTestCase()
{
    prepareDesktop(*qApp);
    // The dialog opens in the current folder: a subfolder and a title file give the list rows.
    QVERIFY(QDir(m_folder.path()).mkdir(QStringLiteral("теми")));
    QFile title(m_folder.filePath(QStringLiteral("тема.tst")));
    QVERIFY(title.open(QIODevice::WriteOnly));
    title.write("\xd2\xe5\xec\xe0\r\n"); // "Тема" in Windows-1251
    title.close();
    const QString startDir = QDir::currentPath();
    QDir::setCurrent(m_folder.path());

    // The dialog is cancelled once read, which brings up the error box.
    QTimer poll;
    connect(&poll, &QTimer::timeout, this, &ToolkitTextsTest::answerModal);
    poll.start(10);
    createWindows();
    poll.stop();
    destroyWindows();
    QDir::setCurrent(startDir);
    QVERIFY2(m_dialogRead, "the open dialog did not list the folder");
}

void ToolkitTextsTest::answerModal()
{
    QWidget *modal = QApplication::activeModalWidget();
    if (auto *dialog = qobject_cast<QFileDialog *>(modal)) {
        readDialog(dialog);
    } else if (auto *box = qobject_cast<QMessageBox *>(modal)) {
        m_boxButtons.clear();
        for (QAbstractButton *button : box->buttons())
            m_boxButtons << button->text();
        box->button(QMessageBox::Ok)->click();
    }
}

void ToolkitTextsTest::readDialog(QFileDialog *dialog)
{
    // The folder is listed by a thread of Qt's: wait until both rows have their types.
    const auto *list = dialog->findChild<QTreeView *>(QStringLiteral("treeView"));
    if (!list)
        return;
    const QAbstractItemModel *model = list->model();
    QMap<QString, QString> types;
    for (int row = 0; row < model->rowCount(list->rootIndex()); ++row) {
        const QModelIndex name = model->index(row, 0, list->rootIndex());
        types[name.data().toString()] = name.siblingAtColumn(2).data().toString();
    }
    if (types.size() < 2 || types.contains(QString()) || types.values().contains(QString()))
        return;

    m_seen[QStringLiteral("title")] = dialog->windowTitle();
    for (const QLabel *label : dialog->findChildren<QLabel *>())
        m_seen[label->objectName()] = label->text();
    for (const QToolButton *button : dialog->findChildren<QToolButton *>())
        m_seen[button->objectName()] = button->toolTip();
    const auto *buttons = dialog->findChild<QDialogButtonBox *>(QStringLiteral("buttonBox"));
    m_seen[QStringLiteral("accept")] = buttons->button(QDialogButtonBox::Open)->text();
    m_seen[QStringLiteral("cancel")] = buttons->button(QDialogButtonBox::Cancel)->text();
    const auto *filter = dialog->findChild<QComboBox *>(QStringLiteral("fileTypeCombo"));
    m_seen[QStringLiteral("filter")] = filter->currentText();
    for (int column = 0; column < model->columnCount(); ++column)
        m_seen[QStringLiteral("column %1").arg(column)] = model->headerData(column, Qt::Horizontal).toString();
    m_seen[QStringLiteral("folder type")] = types.value(QStringLiteral("теми"));
    m_seen[QStringLiteral("title file type")] = types.value(QStringLiteral("тема.tst"));
    m_dialogRead = true;
    dialog->reject();
}

void ToolkitTextsTest::openDialogReadsUkrainian_data()
{
    QTest::addColumn<QString>("where");
    QTest::addColumn<QString>("expected");
    const auto row = [](const char *where, const char *expected) {
        QTest::newRow(where) << QString::fromUtf8(where) << QString::fromUtf8(expected);
    };
    // The program's own texts stay as they are.
    row("title", "Завантаження теми тесту");
    row("filter", "Файли тестування (*.tst)");
    // Qt's, from its Ukrainian catalogue.
    row("lookInLabel", "Перегляд в:");
    row("fileNameLabel", "&Ім'я файлу:");
    row("fileTypeLabel", "Тип файлів:");
    row("accept", "&Відкрити");
    row("cancel", "Скасувати");
    row("backButton", "Назад");
    row("forwardButton", "Вперед");
    row("toParentButton", "Батьківська тека");
    row("newFolderButton", "Створити нову теку");
    row("listModeButton", "Списком");
    row("detailModeButton", "Детально");
    row("column 0", "Ім'я");
    row("column 1", "Розмір");
    row("column 2", "Тип");
    row("column 3", "Дата зміни");
    // File types: folders by Qt, files by the MIME database in the default locale.s language.
    row("folder type", "Тека");
    row("title file type", "звичайний текстовий документ");
}

void ToolkitTextsTest::openDialogReadsUkrainian()
{
    QFETCH(QString, where);
    QFETCH(QString, expected);
    QVERIFY2(m_seen.contains(where), qPrintable(where + QStringLiteral(" not found in the dialog")));
    QCOMPARE(m_seen.value(where), expected);
}

void ToolkitTextsTest::errorBoxButton()
{
    // Cancelling the dialog is an error of the loader. Qt's Ukrainian catalogue writes the
    // button "OK", as Ukrainian desktops do.
    QCOMPARE(m_boxButtons, QStringList{QStringLiteral("OK")});
}

QTEST_MAIN(ToolkitTextsTest)
#include "toolkit_texts_test.moc"
