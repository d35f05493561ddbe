// SPDX-License-Identifier: GPL-3.0-or-later
// Qt's file dialog as both programs show it: its detail view speaks the program's language
// under an English (C) locale, and the first click after typing a name is not lost to the
// completion list.
#include "ui/desktop.h"

#include "tests/support/program_driver.h"
#include "tests/support/qt_path.h"
#include "tests/support/scratch_folder.h"

#include <QAbstractItemView>
#include <QApplication>
#include <QCompleter>
#include <QDialogButtonBox>
#include <QFile>
#include <QFileDialog>
#include <QLineEdit>
#include <QPushButton>
#include <QStyleFactory>
#include <QTest>
#include <QTreeView>

#include <memory>

// Opens Qt's own file dialog on a scratch folder holding a single file of known size and date,
// then checks what its detail view says and how it takes a click. initTestCase() makes that file
// once, and the later tests only read it. shownDialog() hands out a dialog whose folder is already
// listed, using row() as its sign that the listing is done. The icon test needs no dialog: it
// compares the program's style with Qt's Windows style picture by picture.
class FileDialogTest : public QObject {
    Q_OBJECT
private slots:
    void initTestCase();
    void detailsReadUkrainian_data();
    void detailsReadUkrainian();
    void styleIconsAsTheWindowsStyles_data();
    void styleIconsAsTheWindowsStyles();
    void firstClickGoesThroughTheList_data();
    void firstClickGoesThroughTheList();

private:
    std::unique_ptr<QFileDialog> shownDialog();
    QString row(QFileDialog &dialog, int column);

    testsupport::ScratchFolder m_scratch;
    // Set in initTestCase(), which runs before the data functions, so the rows can build full
    // paths from it.
    QString m_folder;
};

void FileDialogTest::initTestCase()
{
    ProgramDriver::prepareTestDesktop();
    m_folder = testsupport::qtPath(m_scratch.path());
    // The 48 bytes are what the size column must show as "48 байти".
    m_scratch.write("тема.tst", std::string(48, 'x'));
    QFile title(m_folder + QStringLiteral("/тема.tst"));
    // Changing the time needs an open file. ReadWrite keeps the contents, where WriteOnly alone
    // would empty the file and lose the 48 bytes.
    QVERIFY(title.open(QIODevice::ReadWrite));
    // A fixed modification time makes the date column predictable: 25.12.26 10:30.
    QVERIFY(title.setFileTime(QDateTime(QDate(2026, 12, 25), QTime(10, 30)), QFileDevice::FileModificationTime));
}

std::unique_ptr<QFileDialog> FileDialogTest::shownDialog()
{
    auto dialog = std::make_unique<QFileDialog>(nullptr, QStringLiteral("Завантаження теми тесту"), m_folder);
    // A native dialog would have none of the child widgets that the tests look up by name.
    dialog->setOption(QFileDialog::DontUseNativeDialog);
    dialog->setViewMode(QFileDialog::Detail);
    // open() returns at once, unlike exec(), so the test can go on to drive the dialog.
    dialog->open();
    // This only warns, because QVERIFY returns without a value and cannot stand in a function that
    // returns one. The caller's own checks then fail.
    if (!QTest::qWaitForWindowActive(dialog.get()))
        qWarning("the dialog did not become active");
    // The folder is listed by a thread of Qt's.
    if (!QTest::qWaitFor([&] { return !row(*dialog, 3).isEmpty(); }))
        qWarning("the dialog did not list the folder");
    return dialog;
}

// Reads the text of one column for the single file in the folder, or gives an empty string while
// the folder is not listed. shownDialog() polls it until the date column has text.
QString FileDialogTest::row(QFileDialog &dialog, int column)
{
    const auto *list = dialog.findChild<QTreeView *>(QStringLiteral("treeView"));
    const QAbstractItemModel *model = list->model();
    // Rows are counted below the view's root index, since the model holds the folders above it as
    // well.
    if (model->rowCount(list->rootIndex()) != 1)
        return {};
    return model->index(0, column, list->rootIndex()).data().toString();
}

void FileDialogTest::detailsReadUkrainian_data()
{
    QTest::addColumn<int>("column");
    QTest::addColumn<QString>("expected");
    // Column 1 is the size and column 3 the date in Qt's file system model.
    QTest::newRow("size") << 1 << QStringLiteral("48 байти");
    QTest::newRow("date") << 3 << QStringLiteral("25.12.26 10:30");
}

void FileDialogTest::detailsReadUkrainian()
{
    QFETCH(int, column);
    QFETCH(QString, expected);
    const auto dialog = shownDialog();
    QCOMPARE(row(*dialog, column), expected);
}

void FileDialogTest::firstClickGoesThroughTheList_data()
{
    QTest::addColumn<int>("button");
    QTest::addColumn<int>("result");
    QTest::addColumn<QStringList>("chosen");
    QTest::newRow("Відкрити") << int(QDialogButtonBox::Open) << int(QDialog::Accepted)
                              << QStringList{m_folder + QStringLiteral("/тема.tst")};
    // A cancelled dialog reports no files, so the list stays as empty as it began.
    QTest::newRow("Скасувати") << int(QDialogButtonBox::Cancel) << int(QDialog::Rejected) << QStringList{};
}

void FileDialogTest::firstClickGoesThroughTheList()
{
    QFETCH(int, button);
    QFETCH(int, result);
    QFETCH(QStringList, chosen);
    const auto dialog = shownDialog();
    auto *name = dialog->findChild<QLineEdit *>(QStringLiteral("fileNameEdit"));
    for (const QChar letter : QStringLiteral("тема.tst")) // keyClicks takes Latin-1 only
        QTest::sendKeyEvent(QTest::Click, name, Qt::Key_unknown, QString(letter), Qt::NoModifier);
    // The completion list must be open before the click, or the case under test does not arise.
    QTRY_VERIFY(name->completer()->popup()->isVisible());

    QStringList selected;
    connect(dialog.get(), &QFileDialog::filesSelected, this, [&](const QStringList &files) { selected = files; });
    auto *buttons = dialog->findChild<QDialogButtonBox *>(QStringLiteral("buttonBox"));
    // Through the dialog's window, as the window system delivers it, not to the button itself.
    const QWidget *clicked = buttons->button(QDialogButtonBox::StandardButton(button));
    // The point is the button's centre in the dialog's coordinates, as the event goes to the
    // dialog's window.
    QTest::mouseClick(dialog->windowHandle(), Qt::LeftButton, {},
                      clicked->mapTo(dialog.get(), clicked->rect().center()));
    // Checked straight after one click, with no wait: that click has to both pass the list and
    // press the button.
    QVERIFY2(!dialog->isVisible(), "the click only closed the completion list");
    QCOMPARE(dialog->result(), result);
    QCOMPARE(selected, chosen);
}

// The program's style makes the dialog's icons as they are first drawn; they are the Windows
// style's own, none of them null.
void FileDialogTest::styleIconsAsTheWindowsStyles_data()
{
    QTest::addColumn<int>("icon");
    for (const auto icon :
         {QStyle::SP_FileDialogBack, QStyle::SP_ArrowBack, QStyle::SP_ArrowForward, QStyle::SP_FileDialogToParent,
          QStyle::SP_FileDialogNewFolder, QStyle::SP_FileDialogDetailedView, QStyle::SP_FileDialogListView,
          QStyle::SP_DirIcon, QStyle::SP_DirOpenIcon, QStyle::SP_DirClosedIcon, QStyle::SP_DirLinkIcon,
          QStyle::SP_FileIcon, QStyle::SP_FileLinkIcon, QStyle::SP_DriveHDIcon, QStyle::SP_ComputerIcon,
          QStyle::SP_MessageBoxWarning})
        QTest::addRow("%d", int(icon)) << int(icon);
}

void FileDialogTest::styleIconsAsTheWindowsStyles()
{
    QFETCH(int, icon);
    // Both styles are created for this row and owned here, so no icon made for an earlier row is
    // reused from them.
    const std::unique_ptr<QStyle> program(ui::createProgramStyle());
    const std::unique_ptr<QStyle> windows(QStyleFactory::create(QStringLiteral("Windows")));
    const auto which = QStyle::StandardPixmap(icon);
    const QIcon ours = program->standardIcon(which);
    const QIcon theirs = windows->standardIcon(which);
    QCOMPARE(ours.isNull(), theirs.isNull());
    // Two null icons would pass the comparison above, so one of them is also required to hold a
    // picture.
    QVERIFY(!theirs.isNull());
    QCOMPARE(ours.availableSizes(), theirs.availableSizes());
    for (const int side : {16, 22, 32}) {
        // An icon may give a smaller size than asked, so the sizes are compared as well as the
        // pictures.
        QCOMPARE(ours.actualSize(QSize(side, side)), theirs.actualSize(QSize(side, side)));
        // The disabled picture is requested before the normal one of the same size, so it cannot
        // depend on that one having been asked for first.
        QCOMPARE(ours.pixmap(side, QIcon::Disabled).toImage(), theirs.pixmap(side, QIcon::Disabled).toImage());
        QCOMPARE(ours.pixmap(side).toImage(), theirs.pixmap(side).toImage());
    }
}

QTEST_MAIN(FileDialogTest)
#include "file_dialog_test.moc"
