// SPDX-License-Identifier: GPL-3.0-or-later
// The three windows as Windows itself makes them (run under Wine by
// tests/e2e/wine_native_windows_test.sh, on a desktop whose "MS Sans Serif" is the old bitmap
// face): the frames, their places, the disabled main window, and every caption in one face.
#include "tests/support/program_driver.h"

#include "ui/Unit1.h"
#include "ui/Unit2.h"
#include "ui/Unit3.h"
#include "ui/errorbox.h"
#include "ui/controltable.h"
#include "ui/widgets/caption.h"
#include "ui/widgets/fonts.h"
#include "ui/widgets/groupbox.h"
#include "ui/widgets/memo.h"
#include "ui/widgets/panel.h"

#include "quiz/error.h"

#include <QAction>
#include <QApplication>
#include <QFontDatabase>
#include <QFontInfo>
#include <QPushButton>
#include <QRawFont>
#include <QtTest>

#include <algorithm>
#include <chrono>
#include <memory>
#include <thread>

#include <windows.h>
#include <dlgs.h>

using namespace ui;
using namespace widgets;

namespace {

// winId() creates the native window if the widget has none yet, so the handle is valid even for a
// form not shown so far. It is an HWND only on the windows platform, which initTestCase() insists
// on.
HWND handleOf(QWidget *window)
{
    return reinterpret_cast<HWND>(window->winId());
}

// Plays the loaded test to its end with answer 1 each time, whether right or wrong. Each pass
// needs the one before it, since Button5 is enabled again only by an answer. Afterwards Form1 is
// disabled and Form3 is shown.
void answerAll()
{
    Form1->Pick = [](std::int32_t) { return 0; };
    for (int k = 1; k <= Form1->Bank.QuestionCount; ++k) {
        QTest::mouseClick(Form1->Button5, Qt::LeftButton);
        QTest::mouseClick(Form1->Button1, Qt::LeftButton);
    }
}

// The texts a control draws, as one list.
QStringList textsOf(QWidget *control)
{
    if (auto *caption = qobject_cast<QLabel *>(control))
        return {caption->text()};
    if (auto *panel = qobject_cast<Panel *>(control))
        return {panel->caption()};
    if (auto *group = qobject_cast<GroupBox *>(control))
        return {group->caption()};
    if (auto *button = qobject_cast<QPushButton *>(control))
        return {button->text()};
    if (auto *memo = qobject_cast<Memo *>(control))
        return memo->lines();
    // An empty list means a control that draws no text here, and the caller passes over it. A
    // control with an empty caption gives a list of one empty string instead, so its font is still
    // checked.
    return {};
}

// Every character of the control's texts in the one face its font names, at its height.
QString faceFault(QWidget *control)
{
    const QFont font = control->font();
    const QFontInfo info(font);
    // QFont holds the family asked for and QFontInfo the one actually matched, so a difference
    // means a substitute face was taken.
    if (info.family() != font.family())
        return QStringLiteral("drawn in %1, not %2").arg(info.family(), font.family());
    if (!QFontDatabase::isSmoothlyScalable(font.family()))
        return QStringLiteral("%1 is a bitmap face").arg(font.family());
    // Needs fonts set in pixels: a QFont set in points reports a pixel size of -1 and would be
    // listed as a fault.
    if (info.pixelSize() != font.pixelSize())
        return QStringLiteral("%1 px drawn at %2 px").arg(font.pixelSize()).arg(info.pixelSize());
    // The raw font looks in this one face without falling back to others, so a letter borrowed
    // from another font shows up as missing.
    const QRawFont raw = QRawFont::fromFont(font, QFontDatabase::Cyrillic);
    for (const QString &text : textsOf(control)) {
        for (const QChar c : text) {
            // The ampersand marks a shortcut letter and is not drawn as such, so it need not be in
            // the face.
            if (c.isPrint() && c != u'&' && !raw.supportsCharacter(c))
                return QStringLiteral("'%1' of \"%2\" is not in %3").arg(c).arg(text, font.family());
        }
    }
    return {};
}

// Where a caption does not fit: wider than its control, or an auto-sized label run further
// into a panel beside it than the design has it.
QString fitFault(QWidget *control, std::span<const ControlRow> rows)
{
    const QFontMetrics metrics(control->font());
    // Taken by copy, because the ampersands are removed before measuring; counting them would make
    // a caption look wider than it is drawn.
    for (QString text : textsOf(control)) {
        text.remove(u'&');
        // Memo lines are not held to the width of the control. Other texts must fit the contents
        // area, which leaves out the frame.
        if (!qobject_cast<Memo *>(control) && metrics.horizontalAdvance(text) > control->contentsRect().width())
            return QStringLiteral("\"%1\" is cut").arg(text);
    }
    if (!qobject_cast<QLabel *>(control))
        return {};
    // A name without a row gives an empty rectangle. Its designed overlap is then 0, and any
    // overlap on screen counts as a fault.
    const auto designOf = [rows](const QString &name) {
        const auto row =
            std::find_if(rows.begin(), rows.end(), [&name](const ControlRow &r) { return name == r.name; });
        return row == rows.end() ? QRect() : row->geometry;
    };
    // Just the panels under the same parent are taken, because their geometry is in the same
    // coordinates as the control's.
    for (Panel *panel : control->parentWidget()->findChildren<Panel *>(Qt::FindDirectChildrenOnly)) {
        // If the design has a label 3 pixels into a panel, 3 on screen passes and 4 is a fault.
        // Rectangles that do not meet have an overlap of width 0.
        const int designed = designOf(control->objectName()).intersected(designOf(panel->objectName())).width();
        if (control->geometry().intersected(panel->geometry()).width() > designed)
            return QStringLiteral("runs into %1").arg(panel->objectName());
    }
    return {};
}

// Types a name into this process's open dialog from another thread, as the pupil would, and
// presses OK; whatever the dialog shows then (a box of its own) is closed after a few seconds.
class DialogTypist {
public:
    // The lambda keeps its own copy of the name, so the thread does not depend on the
    // constructor's argument.
    explicit DialogTypist(std::wstring name) : m_thread([this, name] { type(name); }) {}
    ~DialogTypist() { m_thread.join(); }

private:
    static HWND dialogOfThisProcess(HWND except = nullptr)
    {
        // Carries the window to skip into the callback and the window found back out. The callback
        // must be a lambda without captures to convert to a function pointer, so its data goes
        // through the LPARAM.
        struct Search {
            HWND found = nullptr;
            HWND except = nullptr;
        } search{nullptr, except};
        ::EnumWindows(
            [](HWND window, LPARAM data) -> BOOL {
                auto *s = reinterpret_cast<Search *>(data);
                DWORD process = 0;
                ::GetWindowThreadProcessId(window, &process);
                // Room for 15 characters and the terminator. A longer class name is cut, and
                // cannot then equal the six characters looked for.
                wchar_t kind[16]{};
                ::GetClassNameW(window, kind, 16);
                // "#32770" is the class Windows gives its standard dialogs. The process check
                // keeps out dialogs of other programs on the same desktop, and except lets a
                // second search find the box opened over the first dialog.
                if (process == ::GetCurrentProcessId() && window != s->except && ::IsWindowVisible(window) &&
                    std::wstring(kind) == L"#32770") {
                    s->found = window;
                    // Ends the enumeration at the first match.
                    return FALSE;
                }
                return TRUE;
            },
            reinterpret_cast<LPARAM>(&search));
        return search.found;
    }

    static void type(const std::wstring &name)
    {
        using namespace std::chrono_literals;
        // The dialog is ready once its name box takes the name.
        HWND dialog = nullptr;
        bool typed = false;
        // Up to 300 rounds of 50 ms, about 15 seconds besides the time spent in messages. The
        // dialog is looked up afresh in each round, as it may not be open yet.
        for (int i = 0; i < 300 && !typed; ++i) {
            std::this_thread::sleep_for(50ms);
            dialog = dialogOfThisProcess();
            // The name box may be a combo box (cmb13) or a plain edit (edt1), depending on the
            // form of the dialog, so the second is tried when the first is absent.
            HWND nameBox = dialog ? ::GetDlgItem(dialog, cmb13) : nullptr;
            if (dialog && !nameBox)
                nameBox = ::GetDlgItem(dialog, edt1);
            if (!nameBox)
                continue;
            // A plain SendMessage to a window of another thread would wait as long as that thread
            // is busy. The timeout limits each attempt to 5 seconds.
            DWORD_PTR ignored = 0;
            ::SendMessageTimeoutW(nameBox, WM_SETTEXT, 0, reinterpret_cast<LPARAM>(name.c_str()), SMTO_ABORTIFHUNG,
                                  5000, &ignored);
            // Two more than the name: one for the terminator and one for a surplus character. For
            // a name of 8 the buffer is 10 and up to 9 characters come back, so a longer text in
            // the box is not cut down to a false match.
            std::wstring shown(name.size() + 2, L'\0');
            shown.resize(
                static_cast<std::size_t>(::GetWindowTextW(nameBox, shown.data(), static_cast<int>(shown.size()))));
            // Reading the text back is the test of readiness; a box that did not keep the name
            // gets it again in the next round.
            typed = shown == name;
        }
        if (!typed)
            return;
        ::PostMessageW(dialog, WM_COMMAND, IDOK, 0);
        // Waits up to 5 seconds (100 times 50 ms) for the dialog to accept the name and go.
        for (int i = 0; i < 100 && ::IsWindow(dialog) && ::IsWindowVisible(dialog); ++i)
            std::this_thread::sleep_for(50ms);
        if (!::IsWindow(dialog) || !::IsWindowVisible(dialog))
            return;
        // The dialog refused the name.
        if (HWND box = dialogOfThisProcess(dialog))
            ::PostMessageW(box, WM_COMMAND, IDOK, 0);
        // The OK was only posted, so the box gets half a second to close before the dialog under
        // it is cancelled.
        std::this_thread::sleep_for(500ms);
        ::PostMessageW(dialog, WM_COMMAND, IDCANCEL, 0);
    }

    std::thread m_thread;
};

} // namespace

// Checks through the Windows API what Qt's own state cannot prove: frame styles, native positions
// and whether Windows itself regards a window as enabled. Each test starts the program with a new
// driver, and most then use answerAll() to bring it to its final state.
class NativeWindowsTest : public QObject {
    Q_OBJECT

private slots:
    void initTestCase();
    void init() { driver = std::make_unique<ProgramDriver>(); }
    void cleanup() { driver.reset(); }

    void framesAreFixedAndStandWhereTheyShould_data();
    void framesAreFixedAndStandWhereTheyShould();
    void mainWindowIsNativelyDisabledAtTheEnd();
    void everyCaptionIsDrawnInOneFace();
    void typedNameFailsAtTheOpen_data();
    void typedNameFailsAtTheOpen();

private:
    std::unique_ptr<ProgramDriver> driver;
};

void NativeWindowsTest::initTestCase()
{
    // Qt's own open dialog, which the driver answers; the system's is another test's.
    QCoreApplication::setAttribute(Qt::AA_DontUseNativeDialogs);
    ProgramDriver::prepareTestDesktop();
    // Everything below treats winId() as an HWND, so another Qt platform plugin has to stop the
    // run here; the message names the one found.
    QVERIFY2(QGuiApplication::platformName() == QLatin1String("windows"), qPrintable(QGuiApplication::platformName()));
}

void NativeWindowsTest::framesAreFixedAndStandWhereTheyShould_data()
{
    // The name is turned into a form by formNamed() once the program has started, since the forms
    // do not exist while the rows are built.
    QTest::addColumn<QString>("window");
    QTest::addColumn<bool>("systemMenu");
    QTest::addColumn<bool>("minimiseBox");
    QTest::addColumn<bool>("icon");
    QTest::addColumn<bool>("centred"); // else at (187, 120)
    QTest::newRow("main") << "Form1" << true << true << true << true;
    QTest::newRow("about") << "Form2" << true << false << false << false;
    // With no system menu the results window has no close box in its title bar either.
    QTest::newRow("results") << "Form3" << false << false << false << true;
}

void NativeWindowsTest::framesAreFixedAndStandWhereTheyShould()
{
    QFETCH(QString, window);
    QFETCH(bool, systemMenu);
    QFETCH(bool, minimiseBox);
    QFETCH(bool, icon);
    QFETCH(bool, centred);

    driver->start(driver->write(TestFolder::simple(2)));
    // The About window is opened first and answerAll() then brings up the results, so whichever
    // form the row names is visible.
    Form1->findChild<QAction *>("N5")->trigger();
    answerAll();
    QWidget *form = formNamed(window);
    QVERIFY(form->isVisible());
    const HWND hwnd = handleOf(form);
    const LONG_PTR style = ::GetWindowLongPtrW(hwnd, GWL_STYLE);
    const LONG_PTR exStyle = ::GetWindowLongPtrW(hwnd, GWL_EXSTYLE);
    QVERIFY2(!(style & WS_THICKFRAME), "a sizing frame");
    // WS_CAPTION is two style bits together, so the masked value is compared with the whole
    // constant; a non-zero test would pass on a border alone.
    QCOMPARE(style & WS_CAPTION, LONG_PTR(WS_CAPTION));
    QVERIFY(!(style & WS_MAXIMIZEBOX));
    QCOMPARE(bool(style & WS_SYSMENU), systemMenu);
    QCOMPARE(bool(style & WS_MINIMIZEBOX), minimiseBox);
    if (!icon) {
        // A dialog's frame draws no class icon; only one set on the window would show.
        QVERIFY(exStyle & WS_EX_DLGMODALFRAME || !(style & WS_SYSMENU));
        // WM_GETICON returns an icon set on the window itself, so 0 for both sizes means none was
        // set.
        QCOMPARE(::SendMessageW(hwnd, WM_GETICON, ICON_SMALL, 0), LRESULT(0));
        QCOMPARE(::SendMessageW(hwnd, WM_GETICON, ICON_BIG, 0), LRESULT(0));
    } else {
        QVERIFY(::SendMessageW(hwnd, WM_GETICON, ICON_SMALL, 0) != 0);
    }

    RECT frame{};
    QVERIFY(::GetWindowRect(hwnd, &frame));
    const int width = frame.right - frame.left;
    const int height = frame.bottom - frame.top;
    if (centred) {
        const int desktopLeft = ::GetSystemMetrics(SM_XVIRTUALSCREEN);
        const int desktopTop = ::GetSystemMetrics(SM_YVIRTUALSCREEN);
        const int desktopWidth = ::GetSystemMetrics(SM_CXVIRTUALSCREEN);
        const int desktopHeight = ::GetSystemMetrics(SM_CYVIRTUALSCREEN);
        // Centred on the whole virtual desktop, whose left and top may be negative with several
        // monitors. With a desktop 1024 wide starting at 0, a window 400 wide stands at (1024 -
        // 400) / 2 = 312; one wider than the desktop is held at the left edge by max().
        QCOMPARE(frame.left, desktopLeft + std::max(0, (desktopWidth - width) / 2));
        QCOMPARE(frame.top, desktopTop + std::max(0, (desktopHeight - height) / 2));
    } else {
        QCOMPARE(frame.left, 187L);
        QCOMPARE(frame.top, 120L);
    }
    // The client area is the designed one, inside a frame of the same width on each side.
    RECT client{};
    QVERIFY(::GetClientRect(hwnd, &client));
    POINT corner{0, 0};
    QVERIFY(::ClientToScreen(hwnd, &corner));
    // client.left is 0, so client.right is the width. With a frame from 100 to 506, the client
    // corner at 103 and a width of 400, both sides give 3.
    QCOMPARE(corner.x - frame.left, frame.right - (corner.x + client.right));
    // Compares native pixels with Qt's size, so it also needs a display scale of 1.
    QCOMPARE(QSize(client.right, client.bottom), form->size());
}

void NativeWindowsTest::mainWindowIsNativelyDisabledAtTheEnd()
{
    driver->start(driver->write(TestFolder::simple(2)));
    // The state before the run, without which the later check could pass on a window that was
    // disabled from the start.
    QVERIFY(::IsWindowEnabled(handleOf(Form1)));
    answerAll();
    QVERIFY(Form3->isVisible());
    QVERIFY2(!::IsWindowEnabled(handleOf(Form1)), "the main window takes clicks and its title-bar buttons");
    QVERIFY(::IsWindowEnabled(handleOf(Form3)));
    // A box enables what it disabled when it goes, natively too.
    runGuarded([] { throw quiz::Error("Помилка"); });
    // runGuarded() turns the exception into an error box that the driver records. The box is gone
    // by now, so the checks below see what its closing left behind.
    QCOMPARE(driver->boxes.size(), std::size_t(1));
    QVERIFY2(!::IsWindowEnabled(handleOf(Form1)), "enabled again by the error box");
    QVERIFY(::IsWindowEnabled(handleOf(Form3)));
}

void NativeWindowsTest::everyCaptionIsDrawnInOneFace()
{
    // What the test is about: the desktop's design face is the bitmap one.
    QVERIFY2(QFontDatabase::hasFamily(QStringLiteral("MS Sans Serif")), "no MS Sans Serif in this prefix");
    QVERIFY2(!QFontDatabase::isSmoothlyScalable(QStringLiteral("MS Sans Serif")),
             "MS Sans Serif is no bitmap face here");

    driver->start(driver->write(TestFolder::simple(2)));
    Form1->findChild<QAction *>("N5")->trigger();
    answerAll();
    // Faults are gathered, not checked one by one, so a single run lists them for all three
    // windows.
    QStringList faults;
    // Each window goes with its own design table, which serves both to pick the controls and to
    // give fitFault() the designed places.
    const std::pair<QWidget *, std::span<const ControlRow>> windows[] = {
        {Form1, TForm1::controlRows()}, {Form2, TForm2::controlRows()}, {Form3, TForm3::controlRows()}};
    for (const auto &[window, rows] : windows) {
        for (QWidget *control : window->findChildren<QWidget *>()) {
            const QString name = control->objectName();
            // findChildren() also returns widgets that are not in the design, such as the inner
            // parts of a control; those are left out.
            const bool designed =
                std::any_of(rows.begin(), rows.end(), [&name](const ControlRow &row) { return name == row.name; });
            if (!designed || textsOf(control).isEmpty())
                continue;
            // Both checks run for each control, so one can be listed twice, for its face and for
            // its fit.
            for (const QString &fault : {faceFault(control), fitFault(control, rows)}) {
                if (!fault.isEmpty())
                    faults << window->objectName() + '.' + control->objectName() + ": " + fault;
            }
        }
    }
    QVERIFY2(faults.isEmpty(), qPrintable(faults.join('\n')));
}

void NativeWindowsTest::typedNameFailsAtTheOpen_data()
{
    QTest::addColumn<QString>("typed"); // below the scratch folder
    QTest::addColumn<QString>("message");
    QTest::newRow("a name in a folder that does not exist") << "немає\\тест.tst"
                                                            << "Invalid filename.";
    // One folder name with its separator is 17 characters, so 20 of them and the 8 of the file
    // name make 348, beyond the 260 of MAX_PATH even before the scratch folder is put in front.
    QTest::newRow("a path longer than the dialog takes")
        << QString(QStringLiteral("довга назва теки\\")).repeated(20) + "тест.tst"
        << "Invalid filename.";
}

void NativeWindowsTest::typedNameFailsAtTheOpen()
{
    QFETCH(QString, typed);
    QFETCH(QString, message);
    // The system's own dialog, the one the pupil sees.
    QCoreApplication::setAttribute(Qt::AA_DontUseNativeDialogs, false);
    // The attribute belongs to the application, so it must be set again on every way out or later
    // tests would meet the system's dialog.
    const auto qtDialogsAgain = qScopeGuard([] { QCoreApplication::setAttribute(Qt::AA_DontUseNativeDialogs); });
    // A full path with backslashes, so the result does not depend on the folder the dialog opens
    // in.
    const QString name = QDir::toNativeSeparators(QFileInfo(driver->path("x")).absolutePath()) + u'\\' + typed;
    {
        // Made before start(), which does not return until the dialog is answered. The end of this
        // block joins the thread, so no typing is going on when the box is checked.
        const DialogTypist pupil(name.toStdWString());
        driver->start(QString());
    }
    // The typed name has to reach the program and fail there, giving one recorded box with the
    // program's own message, and the main window still opens.
    QCOMPARE(driver->boxes.size(), std::size_t(1));
    QCOMPARE(driver->boxes.front().text, message);
    QVERIFY(Form1->isVisible());
}

QTEST_MAIN(NativeWindowsTest)
#include "native_windows_test.moc"
