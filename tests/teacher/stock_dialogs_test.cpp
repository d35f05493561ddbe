// SPDX-License-Identifier: GPL-3.0-or-later
// The teachers' window's own dialogs, Qt's, as the program prepares them: what each gives back,
// and a detail view that reads Ukrainian although the tests run in an English (C) locale.
#include "teacher/teacherdialogs.h"

#include "tests/support/dialog_answerer.h"
#include "tests/support/qt_path.h"
#include "tests/support/scratch_folder.h"

#include <QApplication>
#include <QFile>
#include <QFileDialog>
#include <QLineEdit>
#include <QSettings>
#include <QTest>
#include <QTreeView>

class StockDialogsTest : public QObject {
    Q_OBJECT
private slots:
    void initTestCase();
    void givesTheChoice_data();
    void givesTheChoice();

private:
    testsupport::ScratchFolder m_scratch;
    QString m_folder;
};

void StockDialogsTest::initTestCase()
{
    m_folder = testsupport::qtPath(m_scratch.path());
    // The dialog keeps its history in the user's settings: here, in the scratch folder.
    QSettings::setPath(QSettings::NativeFormat, QSettings::UserScope, m_folder + QStringLiteral("/settings"));
    QSettings::setPath(QSettings::IniFormat, QSettings::UserScope, m_folder + QStringLiteral("/settings"));
    StockDialogs::prepare(*qApp);
    m_scratch.write("тест/t.tst", "T\r\n");
    m_scratch.write("питання.txt", std::string(48, 'x'));
    QFile aiken(m_folder + QStringLiteral("/питання.txt"));
    QVERIFY(aiken.open(QIODevice::ReadWrite));
    QVERIFY(aiken.setFileTime(QDateTime(QDate(2026, 12, 25), QTime(10, 30)), QFileDevice::FileModificationTime));
}

void StockDialogsTest::givesTheChoice_data()
{
    QTest::addColumn<QString>("asked");
    QTest::addColumn<QString>("chosen");
    QTest::addColumn<QString>("suggested");            // the name in the dialog's field when it comes up
    QTest::addColumn<QStringList>("detailsOfTheFile"); // the size and date shown, where a file is listed
    QTest::newRow("test folder") << QStringLiteral("folder") << QStringLiteral("тест") << QString() << QStringList{};
    QTest::newRow("Aiken file") << QStringLiteral("aiken") << QStringLiteral("питання.txt") << QString()
                                << QStringList{QStringLiteral("48 байти"), QStringLiteral("25.12.26 10:30")};
    QTest::newRow("new folder") << QStringLiteral("new") << QStringLiteral("нова") << QStringLiteral("нова")
                                << QStringList{};
}

void StockDialogsTest::givesTheChoice()
{
    QFETCH(QString, asked);
    QFETCH(QString, chosen);
    QFETCH(QString, suggested);
    QFETCH(QStringList, detailsOfTheFile);
    const QString path = m_folder + QLatin1Char('/') + chosen;
    DialogAnswerer answerer(path);
    QStringList details;
    QString shownName;
    answerer.beforeChoosing = [&] {
        auto *dialog = qobject_cast<QFileDialog *>(QApplication::activeModalWidget());
        const auto *list = dialog ? dialog->findChild<QTreeView *>(QStringLiteral("treeView")) : nullptr;
        if (!list)
            return;
        shownName = dialog->findChild<QLineEdit *>(QStringLiteral("fileNameEdit"))->text();
        if (detailsOfTheFile.isEmpty())
            return;
        dialog->setViewMode(QFileDialog::Detail);
        // The folder is listed by a thread of Qt's.
        const auto row = [list](int column) {
            const QModelIndex file = list->model()->index(0, 0, list->rootIndex());
            return file.data().toString() == QStringLiteral("питання.txt")
                       ? file.siblingAtColumn(column).data().toString()
                       : QString();
        };
        if (QTest::qWaitFor([&] { return !row(3).isEmpty(); }))
            details = QStringList{row(1), row(3)};
    };

    StockDialogs dialogs;
    QString given;
    if (asked == QStringLiteral("folder"))
        given = dialogs.testFolder(nullptr, m_folder);
    else if (asked == QStringLiteral("aiken"))
        given = dialogs.aikenFile(nullptr, m_folder);
    else
        given = dialogs.newPath(nullptr, QStringLiteral("Нова тека для тесту"), path, {});
    QCOMPARE(answerer.dialogsSeen, 1);
    QCOMPARE(given, path);
    QCOMPARE(shownName, suggested);
    QCOMPARE(details, detailsOfTheFile);
}

QTEST_MAIN(StockDialogsTest)
#include "stock_dialogs_test.moc"
