// SPDX-License-Identifier: GPL-3.0-or-later
// What the program makes of its environment before Qt starts: the window systems to try and
// where D-Bus clients are to find the session bus.
#include "ui/platformchoice.h"
#include "ui/sessionbus.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QTest>

#include <sys/socket.h>
#include <sys/un.h>
#include <unistd.h>

#include <cstring>
#include <optional>
#include <string>

using namespace ui;

// The macro must stand at global scope, outside the unnamed namespace below. It lets the bus rows
// carry optional strings in table columns, which QFETCH reads back by meta type.
Q_DECLARE_METATYPE(std::optional<std::string>)

namespace {

// A Unix socket file at path, as a compositor leaves it.
bool makeSocketFile(const QString &path)
{
    // Zeroed first, so the name copied in below without its terminator still ends in a NUL.
    sockaddr_un address{};
    address.sun_family = AF_UNIX;
    const QByteArray name = QFile::encodeName(path);
    // A name as long as sun_path is refused too, since no byte would be left for the terminator.
    // With a 108-byte sun_path, 107 bytes is the longest name taken; a deep temporary folder fails
    // the test here instead of binding a cut path.
    if (name.size() >= static_cast<int>(sizeof address.sun_path))
        return false;
    std::memcpy(address.sun_path, name.constData(), static_cast<std::size_t>(name.size()));
    const int fd = ::socket(AF_UNIX, SOCK_STREAM, 0);
    // bind() is what creates the file. Nothing listens on it, and closing the descriptor leaves
    // the file in place, so the tests have a socket to find but none to connect to.
    const bool bound = fd >= 0 && ::bind(fd, reinterpret_cast<const sockaddr *>(&address), sizeof address) == 0;
    if (fd >= 0)
        ::close(fd);
    return bound;
}

// Sets a variable for one test and gives back the one the test run started with.
class ScopedVariable {
public:
    // The old value is read before the body changes it. qgetenv() gives an empty array both for an
    // unset and for an empty variable, hence the separate flag. Only the pointer to the name is
    // kept, so the name must outlive the object; the callers pass literals.
    ScopedVariable(const char *name, const QString &value)
        : m_name(name), m_old(qgetenv(name)), m_wasSet(qEnvironmentVariableIsSet(name))
    {
        // A null string unsets the variable, while an empty one that is not null sets it to
        // nothing. The tables rely on that difference.
        if (value.isNull())
            qunsetenv(name);
        else
            qputenv(name, value.toLocal8Bit());
    }
    ~ScopedVariable()
    {
        if (m_wasSet)
            qputenv(m_name, m_old);
        else
            qunsetenv(m_name);
    }
    // A copy would put the old value back a second time, perhaps after another test had set its
    // own.
    ScopedVariable(const ScopedVariable &) = delete;
    ScopedVariable &operator=(const ScopedVariable &) = delete;

private:
    const char *m_name;
    QByteArray m_old;
    bool m_wasSet;
};

} // namespace

// Qt Test runs a slot once for each row of the slot of the same name ending in _data. The
// environment is process-wide, so the tests that change it do so through ScopedVariable.
class StartupEnvironmentTest : public QObject {
    Q_OBJECT
private slots:
    void platformsToTry_data();
    void platformsToTry();
    void platformArgumentWins();
    void waylandSocket_data();
    void waylandSocket();
    void sessionBusAddress_data();
    void sessionBusAddress();
};

// The expected value is a list joined by semicolons, as Qt takes it, and an empty one means that
// no platform can start.
void StartupEnvironmentTest::platformsToTry_data()
{
    QTest::addColumn<QString>("chosen");
    QTest::addColumn<bool>("x11");
    QTest::addColumn<bool>("wayland");
    QTest::addColumn<QString>("expected");
    QTest::newRow("X11 session") << "" << true << false << "xcb";
    QTest::newRow("Wayland with XWayland: X11 first") << "" << true << true << "xcb;wayland";
    QTest::newRow("Wayland without XWayland") << "" << false << true << "wayland";
    QTest::newRow("no display") << "" << false << false << "";
    QTest::newRow("user's offscreen needs no display") << "offscreen" << false << false << "offscreen";
    // A choice of the user's that cannot start is not replaced: Wayland is there, yet the result
    // is empty.
    QTest::newRow("user's xcb without X11") << "xcb" << false << true << "";
    QTest::newRow("user's order stands") << "wayland;xcb" << true << true << "wayland;xcb";
    // One entry that can start keeps the whole list. Here wayland-egl counts as Wayland, and xcb
    // stays in front although there is no X11.
    QTest::newRow("user's list as written when one entry can start")
        << "xcb;wayland-egl" << false << true << "xcb;wayland-egl";
    QTest::newRow("options after the plugin name") << "xcb:nograb" << true << false << "xcb:nograb";
    // A list of empty entries is still a choice, unlike the empty string in the first rows, which
    // leaves the choice to the program.
    QTest::newRow("empty entries start nothing") << ";" << true << true << "";
}

void StartupEnvironmentTest::platformsToTry()
{
    QFETCH(QString, chosen);
    QFETCH(bool, x11);
    QFETCH(bool, wayland);
    QFETCH(QString, expected);
    const DisplayEnvironment environment{chosen.toStdString(), x11, wayland};
    // The leading :: is needed: inside the class the plain name would find the test slot and not
    // the function under test.
    QCOMPARE(QString::fromStdString(::platformsToTry(environment)), expected);
}

void StartupEnvironmentTest::platformArgumentWins()
{
    const ScopedVariable platform("QT_QPA_PLATFORM", QStringLiteral("xcb"));
    // Both spellings of the option are given, with one or two dashes, and the later one must win
    // over the earlier as well as over the variable.
    const char *argv[] = {"KVARTOL", "-platform", "vnc", "--platform", "offscreen"};
    QCOMPARE(currentDisplayEnvironment(5, argv).chosenPlatforms, std::string("offscreen"));
    // With a count of 1 the options in the same array are out of reach, so the variable's xcb
    // comes through.
    QCOMPARE(currentDisplayEnvironment(1, argv).chosenPlatforms, std::string("xcb"));
}

void StartupEnvironmentTest::waylandSocket_data()
{
    QTest::addColumn<QString>("waylandDisplay"); // null: unset
    QTest::addColumn<bool>("runtimeDirSet");
    QTest::addColumn<QString>("socketAt"); // relative to a scratch folder
    QTest::addColumn<bool>("found");
    QTest::newRow("name in the runtime folder") << "wayland-1" << true << "wayland-1" << true;
    QTest::newRow("unset means wayland-0") << QString() << true << "wayland-0" << true;
    QTest::newRow("unset and no wayland-0") << QString() << true << "wayland-1" << false;
    QTest::newRow("name without its socket") << "wayland-2" << true << "wayland-1" << false;
    // The scratch folder has no name yet when the table is built, so @ stands for it and the test
    // puts the path in.
    QTest::newRow("absolute path") << "@/elsewhere/wl" << false << "elsewhere/wl" << true;
    QTest::newRow("relative name without a runtime folder") << "wayland-1" << false << "wayland-1" << false;
    // The test creates this ordinary file for all rows; a check for mere existence would take it
    // for a socket.
    QTest::newRow("a plain file is no compositor") << "plain" << true << "" << false;
}

void StartupEnvironmentTest::waylandSocket()
{
    QFETCH(QString, waylandDisplay);
    QFETCH(bool, runtimeDirSet);
    QFETCH(QString, socketAt);
    QFETCH(bool, found);
    QTemporaryDir scratch;
    QVERIFY(QDir(scratch.path()).mkpath(QStringLiteral("elsewhere")));
    if (!socketAt.isEmpty())
        QVERIFY(makeSocketFile(scratch.filePath(socketAt)));
    QFile plain(scratch.filePath(QStringLiteral("plain")));
    QVERIFY(plain.open(QIODevice::WriteOnly));
    // "@/elsewhere/wl" becomes the scratch path followed by "/elsewhere/wl", an absolute path that
    // needs no runtime folder.
    if (waylandDisplay.startsWith(u'@'))
        waylandDisplay = scratch.path() + waylandDisplay.mid(1);

    const ScopedVariable display("WAYLAND_DISPLAY", waylandDisplay);
    // Unset so that a value from the session the tests run in cannot sway the result.
    const ScopedVariable socket("WAYLAND_SOCKET", QString());
    const ScopedVariable runtimeDir("XDG_RUNTIME_DIR", runtimeDirSet ? scratch.path() : QString());
    const char *argv[] = {"KVARTOL"};
    QCOMPARE(currentDisplayEnvironment(1, argv).waylandDisplay, found);
}

void StartupEnvironmentTest::sessionBusAddress_data()
{
    QTest::addColumn<QString>("given"); // null: unset
    QTest::addColumn<std::optional<std::string>>("userBus");
    QTest::addColumn<std::optional<std::string>>("expected");
    const std::optional<std::string> none;
    const std::optional<std::string> systemdBus("/run/user/1000/bus");
    QTest::newRow("given address kept") << "unix:path=/tmp/bus" << systemdBus << none;
    QTest::newRow("the user's bus where it is there")
        << QString() << systemdBus << std::optional<std::string>("unix:path=/run/user/1000/bus");
    // An empty address is treated like an unset one, so the user's bus is taken.
    QTest::newRow("empty is no address") << "" << systemdBus
                                         << std::optional<std::string>("unix:path=/run/user/1000/bus");
    QTest::newRow("no bus at all") << QString() << none << std::optional<std::string>("disabled:");
    // Bytes are escaped one by one: the blank gives %20, the comma %2c, the semicolon %3b, and the
    // two UTF-8 bytes of ї give %d1%97. Slashes stay.
    QTest::newRow("path escaped as an address value")
        << QString() << std::optional<std::string>("/tmp/my run,1;ї/bus")
        << std::optional<std::string>("unix:path=/tmp/my%20run%2c1%3b%d1%97/bus");
}

void StartupEnvironmentTest::sessionBusAddress()
{
    QFETCH(QString, given);
    QFETCH(std::optional<std::string>, userBus);
    QFETCH(std::optional<std::string>, expected);
    // A named array, because the pointer passed below must stay valid during the call. Null goes
    // on as nullptr, which keeps unset apart from empty.
    const QByteArray givenBytes = given.toUtf8();
    QCOMPARE(sessionBusAddressToSet(given.isNull() ? nullptr : givenBytes.constData(), userBus), expected);
}

QTEST_GUILESS_MAIN(StartupEnvironmentTest)
#include "startup_environment_test.moc"
