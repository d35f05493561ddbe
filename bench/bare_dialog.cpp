// SPDX-License-Identifier: GPL-3.0-or-later
// The yardstick for start-up: a Qt program that shows nothing but an open dialog set up as the
// main window's own, so the difference is what KVARTOL does before its dialog.
#include <QApplication>
#include <QDir>
#include <QFileDialog>

int main(int argc, char *argv[])
{
    QApplication application(argc, argv);
    QFileDialog dialog;
    dialog.setWindowTitle(QStringLiteral("Завантаження теми тесту"));
    dialog.setOption(QFileDialog::DontUseNativeDialog);
    dialog.setAcceptMode(QFileDialog::AcceptOpen);
    dialog.setFileMode(QFileDialog::AnyFile);
    dialog.setNameFilter(QStringLiteral("Файли тестування (*.tst)"));
    dialog.setDefaultSuffix(QStringLiteral("tst"));
    dialog.setSizeGripEnabled(true);
    dialog.setDirectory(QDir::currentPath());
    dialog.exec();
    return 0;
}
