// SPDX-License-Identifier: GPL-3.0-or-later
// The windows on a real X display with no window manager: what they tell one before they are
// mapped, and where they go when one tells its frame only after the map. The test plays that
// window manager by writing the frame itself.
#include "tests/support/program_driver.h"

#include "ui/Unit1.h"
#include "ui/Unit2.h"
#include "ui/Unit3.h"
#include "ui/startup.h"

#include <QAbstractNativeEventFilter>
#include <QAction>
#include <QGuiApplication>
#include <QPushButton>
#include <QWindow>
#include <QtGui/qguiapplication_platform.h>
#include <QtTest>

#include <xcb/xcb.h>

#include <array>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <vector>

using namespace ui;

namespace {

xcb_connection_t *connection()
{
    return qGuiApp->nativeInterface<QNativeInterface::QX11Application>()->connection();
}

template <typename T>
using Reply = std::unique_ptr<T, decltype(&std::free)>;

xcb_atom_t atom(const char *name)
{
    const auto cookie = xcb_intern_atom(connection(), 0, static_cast<uint16_t>(strlen(name)), name);
    const Reply<xcb_intern_atom_reply_t> reply(xcb_intern_atom_reply(connection(), cookie, nullptr), &std::free);
    return reply ? reply->atom : xcb_atom_t(XCB_ATOM_NONE);
}

xcb_window_t idOf(QWidget *window)
{
    return static_cast<xcb_window_t>(window->winId());
}

// The 32-bit values of a property; none when the window lacks it.
std::vector<uint32_t> valuesOf(QWidget *window, const char *name)
{
    const auto cookie = xcb_get_property(connection(), 0, idOf(window), atom(name), XCB_GET_PROPERTY_TYPE_ANY, 0, 4096);
    const Reply<xcb_get_property_reply_t> reply(xcb_get_property_reply(connection(), cookie, nullptr), &std::free);
    if (!reply || reply->format != 32)
        return {};
    const auto *values = static_cast<const uint32_t *>(xcb_get_property_value(reply.get()));
    return {values, values + xcb_get_property_value_length(reply.get()) / 4};
}

bool holds(const std::vector<uint32_t> &values, const char *name)
{
    return std::find(values.begin(), values.end(), atom(name)) != values.end();
}

QPoint clientOnScreen(QWidget *window)
{
    const xcb_window_t root = xcb_setup_roots_iterator(xcb_get_setup(connection())).data->root;
    const auto cookie = xcb_translate_coordinates(connection(), idOf(window), root, 0, 0);
    const Reply<xcb_translate_coordinates_reply_t> reply(xcb_translate_coordinates_reply(connection(), cookie, nullptr),
                                                         &std::free);
    return reply ? QPoint(reply->dst_x, reply->dst_y) : QPoint(-1, -1);
}

// As a window manager tells the frame it put around a window: left, right, top, bottom.
void tellFrame(QWidget *window, std::array<uint32_t, 4> sides)
{
    xcb_change_property(connection(), XCB_PROP_MODE_REPLACE, idOf(window), atom("_NET_FRAME_EXTENTS"),
                        XCB_ATOM_CARDINAL, 32, 4, sides.data());
    xcb_flush(connection());
}

void moveByTheDesktop(QWidget *window, QPoint to)
{
    const std::array<uint32_t, 2> where{uint32_t(to.x()), uint32_t(to.y())};
    xcb_configure_window(connection(), idOf(window), XCB_CONFIG_WINDOW_X | XCB_CONFIG_WINDOW_Y, where.data());
    xcb_flush(connection());
}

// As a window manager does, gives a window the focus once it is on screen.
class FocusNewWindows : public QObject {
protected:
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        if (event->type() == QEvent::Expose && watched->isWindowType()) {
            auto *window = static_cast<QWindow *>(watched);
            if (window->isExposed() && window->isTopLevel())
                window->requestActivate();
        }
        return QObject::eventFilter(watched, event);
    }
};

// As a window manager hears them: the client messages sent to the root window, and how often a
// window's _NET_WM_STATE was written.
class WindowManagerEars : public QAbstractNativeEventFilter {
public:
    explicit WindowManagerEars(xcb_window_t window) : m_window(window)
    {
        const xcb_window_t root = xcb_setup_roots_iterator(xcb_get_setup(connection())).data->root;
        const auto cookie = xcb_get_window_attributes(connection(), root);
        const Reply<xcb_get_window_attributes_reply_t> attributes(
            xcb_get_window_attributes_reply(connection(), cookie, nullptr), &std::free);
        m_rootMask = attributes ? attributes->your_event_mask : 0;
        const uint32_t mask = m_rootMask | XCB_EVENT_MASK_SUBSTRUCTURE_NOTIFY;
        xcb_change_window_attributes(connection(), root, XCB_CW_EVENT_MASK, &mask);
        xcb_flush(connection());
        qApp->installNativeEventFilter(this);
    }
    ~WindowManagerEars() override
    {
        qApp->removeNativeEventFilter(this);
        const xcb_window_t root = xcb_setup_roots_iterator(xcb_get_setup(connection())).data->root;
        xcb_change_window_attributes(connection(), root, XCB_CW_EVENT_MASK, &m_rootMask);
        xcb_flush(connection());
    }

    bool nativeEventFilter(const QByteArray &, void *message, qintptr *) override
    {
        const auto *event = static_cast<const xcb_generic_event_t *>(message);
        const int type = event->response_type & 0x7f;
        if (type == XCB_CLIENT_MESSAGE) {
            const auto *request = reinterpret_cast<const xcb_client_message_event_t *>(event);
            if (request->window == m_window)
                asked.push_back({request->type, request->data.data32[0], request->data.data32[1]});
        } else if (type == XCB_PROPERTY_NOTIFY) {
            const auto *notify = reinterpret_cast<const xcb_property_notify_event_t *>(event);
            if (notify->window == m_window && notify->atom == atom("_NET_WM_STATE"))
                ++stateWrites;
        }
        return false;
    }
    bool wasAsked(const char *type, uint32_t first, uint32_t second) const
    {
        return std::find(asked.begin(), asked.end(), std::array<uint32_t, 3>{atom(type), first, second}) != asked.end();
    }

    std::vector<std::array<uint32_t, 3>> asked; // type and the first two values
    int stateWrites = 0;

private:
    xcb_window_t m_window;
    uint32_t m_rootMask = 0;
};

void answerAll()
{
    Form1->Pick = [](std::int32_t) { return 0; };
    for (int k = 1; k <= Form1->Bank.QuestionCount; ++k) {
        QTest::mouseClick(Form1->Button5, Qt::LeftButton);
        QTest::mouseClick(Form1->Button1, Qt::LeftButton);
    }
}

} // namespace

class X11WindowHintsTest : public QObject {
    Q_OBJECT

private slots:
    void initTestCase();
    void init() { driver = std::make_unique<ProgramDriver>(); }
    void cleanup() { driver.reset(); }

    void oneTaskBarEntryAndOneIcon();
    void aFrameToldAfterTheMapPlacesTheWindowOnce_data();
    void aFrameToldAfterTheMapPlacesTheWindowOnce();
    void aWindowMinimisedButMappedIsAskedBack();

private:
    std::unique_ptr<ProgramDriver> driver;
    FocusNewWindows focusNewWindows;
};

void X11WindowHintsTest::initTestCase()
{
    if (QGuiApplication::platformName() != QLatin1String("xcb"))
        QSKIP("needs an X display");
    ProgramDriver::prepareTestDesktop();
    qApp->installEventFilter(&focusNewWindows);
}

void X11WindowHintsTest::oneTaskBarEntryAndOneIcon()
{
    driver->start(driver->write(TestFolder::simple(1)));
    Form1->findChild<QAction *>("N5")->trigger();
    QVERIFY(QTest::qWaitForWindowExposed(Form2));
    answerAll();
    QVERIFY(QTest::qWaitForWindowExposed(Form3));

    const std::vector<uint32_t> mainState = valuesOf(Form1, "_NET_WM_STATE");
    QVERIFY(!holds(mainState, "_NET_WM_STATE_SKIP_TASKBAR"));
    QVERIFY(!valuesOf(Form1, "_NET_WM_ICON").empty());

    // The About window may lie behind the main window: a dialog transient for nothing would be
    // kept above it, as transient for the whole program.
    struct Expected {
        QWidget *window;
        std::vector<uint32_t> transientFor;
        const char *type;
    };
    for (const auto &[window, transientFor, type] : {Expected{Form2, {}, "_NET_WM_WINDOW_TYPE_NORMAL"},
                                                     Expected{Form3, {idOf(Form1)}, "_NET_WM_WINDOW_TYPE_DIALOG"}}) {
        const QByteArray name = window->objectName().toUtf8();
        const std::vector<uint32_t> state = valuesOf(window, "_NET_WM_STATE");
        QVERIFY2(holds(state, "_NET_WM_STATE_SKIP_TASKBAR"), name);
        QVERIFY2(holds(state, "_NET_WM_STATE_SKIP_PAGER"), name);
        QVERIFY2(valuesOf(window, "_NET_WM_WINDOW_TYPE") == std::vector<uint32_t>{atom(type)}, name);
        QVERIFY2(valuesOf(window, "_NET_WM_ICON").empty(), name);
        QVERIFY2(valuesOf(window, "WM_TRANSIENT_FOR") == transientFor, name);
    }
}

void X11WindowHintsTest::aFrameToldAfterTheMapPlacesTheWindowOnce_data()
{
    QTest::addColumn<bool>("about");
    QTest::addColumn<bool>("movedFirst");

    QTest::newRow("About window") << true << false;
    QTest::newRow("main window") << false << false;
    QTest::newRow("main window moved meanwhile") << false << true;
}

void X11WindowHintsTest::aFrameToldAfterTheMapPlacesTheWindowOnce()
{
    QFETCH(bool, about);
    QFETCH(bool, movedFirst);

    driver->start(driver->write(TestFolder::simple(1)));
    QWidget *window = Form1;
    if (about) {
        Form1->findChild<QAction *>("N5")->trigger();
        window = Form2;
    }
    QVERIFY(QTest::qWaitForWindowExposed(window));
    // No window manager: the frame's corner is where the client area stands.
    const QSize size = window->size();
    const QPoint placed = about ? QPoint(187, 120) : QPoint((1280 - size.width()) / 2, (1024 - size.height()) / 2);
    QCOMPARE(clientOnScreen(window), placed);

    QPoint expected = about ? QPoint(187 + 1, 120 + 20)
                            : QPoint((1280 - size.width() - 2) / 2 + 1, (1024 - size.height() - 21) / 2 + 20);
    if (movedFirst) {
        expected = QPoint(100, 80);
        moveByTheDesktop(window, expected);
        QTRY_COMPARE(clientOnScreen(window), expected);
    }
    tellFrame(window, {1, 1, 20, 1});
    QTRY_COMPARE(clientOnScreen(window), expected);
    // Once: a frame told again stays the window manager's affair.
    tellFrame(window, {5, 5, 29, 5});
    QTest::qWait(200);
    QCOMPARE(clientOnScreen(window), expected);
}

// mutter and muffin keep a minimised window mapped; a map does nothing then. Its states are
// the window manager's by now: asked for, never written over.
void X11WindowHintsTest::aWindowMinimisedButMappedIsAskedBack()
{
    driver->start(driver->write(TestFolder::simple(1)));
    answerAll();
    QVERIFY(QTest::qWaitForWindowExposed(Form3));
    QTRY_VERIFY(Form3->isActiveWindow());

    WindowManagerEars ears(idOf(Form3));
    // As mutter was seen to do, the window manager's own states lack skip-taskbar.
    std::vector<uint32_t> states{atom("_NET_WM_STATE_SKIP_PAGER"), atom("_NET_WM_STATE_HIDDEN")};
    xcb_change_property(connection(), XCB_PROP_MODE_REPLACE, idOf(Form3), atom("_NET_WM_STATE"), XCB_ATOM_ATOM, 32,
                        uint32_t(states.size()), states.data());
    const std::array<uint32_t, 2> iconic{3, XCB_NONE};
    xcb_change_property(connection(), XCB_PROP_MODE_REPLACE, idOf(Form3), atom("WM_STATE"), atom("WM_STATE"), 32, 2,
                        iconic.data());
    xcb_flush(connection());

    QTRY_VERIFY_WITH_TIMEOUT(ears.wasAsked("_NET_ACTIVE_WINDOW", 1, XCB_CURRENT_TIME), 2000);
    QTRY_VERIFY_WITH_TIMEOUT(ears.wasAsked("_NET_WM_STATE", 1, atom("_NET_WM_STATE_SKIP_TASKBAR")), 2000);
    QVERIFY(!ears.wasAsked("_NET_WM_STATE", 1, atom("_NET_WM_STATE_SKIP_PAGER"))); // held already
    QTest::qWait(100);
    QCOMPARE(ears.stateWrites, 1); // the window manager's own, above
}

QTEST_MAIN(X11WindowHintsTest)
#include "x11_window_hints_test.moc"
