// SPDX-License-Identifier: GPL-3.0-or-later
// Run on an X display without a window manager (file_dialog_position_test.sh): a file dialog
// that a window manager moved without telling it (icewm does so by its title bar's height)
// learns where it stands once active, so that its completion list opens under its field.
#include "ui/desktop.h"

#include <QApplication>
#include <QFileDialog>
#include <QTest>
#include <QWindow>

#include <QtGui/qguiapplication_platform.h>

#include <xcb/xcb.h>

using namespace ui;

class FileDialogPositionTest : public QObject {
    Q_OBJECT
private slots:
    void learnsWhereItStandsWhenActive();
};

void FileDialogPositionTest::learnsWhereItStandsWhenActive()
{
    prepareDesktop(*qApp);
    QFileDialog dialog;
    dialog.setOption(QFileDialog::DontUseNativeDialog);
    dialog.move(100, 100);
    dialog.show();
    QVERIFY(QTest::qWaitForWindowExposed(&dialog));
    const QPoint truth = dialog.windowHandle()->position();

    // What icewm tells a dialog it has just placed: 19 pixels below where it stands.
    auto *connection = qApp->nativeInterface<QNativeInterface::QX11Application>()->connection();
    const auto id = static_cast<xcb_window_t>(dialog.winId());
    xcb_configure_notify_event_t told = {};
    told.response_type = XCB_CONFIGURE_NOTIFY;
    told.event = id;
    told.window = id;
    told.above_sibling = XCB_NONE;
    told.x = static_cast<int16_t>(truth.x());
    told.y = static_cast<int16_t>(truth.y() + 19);
    told.width = static_cast<uint16_t>(dialog.windowHandle()->width());
    told.height = static_cast<uint16_t>(dialog.windowHandle()->height());
    xcb_send_event(connection, 0, id, XCB_EVENT_MASK_STRUCTURE_NOTIFY, reinterpret_cast<const char *>(&told));
    xcb_flush(connection);
    QTRY_COMPARE(dialog.windowHandle()->position(), truth + QPoint(0, 19));

    dialog.activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(&dialog));
    QTRY_COMPARE(dialog.windowHandle()->position(), truth);
}

QTEST_MAIN(FileDialogPositionTest)
#include "file_dialog_position.moc"
