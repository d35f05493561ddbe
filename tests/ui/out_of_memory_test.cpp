// SPDX-License-Identifier: GPL-3.0-or-later
// Out of memory is an error like any other: the program shows it in the error box, or on
// standard error when not even the box can be made, goes on, and ends with status 0. The runs
// under a memory limit are children of this test, running the program's own start-up and loop
// (runProgram, as the executable does) with the limit set while the open dialog is up.
#include "tests/support/program_driver.h"

#include "ui/Unit1.h"
#include "ui/cp1251text.h"
#include "ui/errorbox.h"
#include "ui/widgets/panel.h"

#include "quiz/error.h"

#include "tests/support/child_process.h"
#include "tests/support/memory_limit.h"

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QProcess>
#include <QTest>

#include <cstdio>
#include <fstream>
#include <new>
#include <optional>
#include <stdexcept>
#include <string>

using namespace ui;
using namespace widgets;

namespace {

using testsupport::AddressSanitized;
using testsupport::limitAddressSpace;

constexpr std::size_t MiB = 1u << 20;
const char *const ProgramChild = "--run-program-under-limit";
const char *const BoxChild = "--report-under-limit";
const char *const TitleChild = "--show-title";
const char *const LongBoxChild = "--report-long";

// The child that runs the program on titlePath, choosing it with headroom bytes left; it prints
// every box it saw, one a line, and ends with the program's status.
int runProgramUnderLimit(const QString &titlePath, std::size_t headroom)
{
    ProgramDriver::prepareTestDesktop();
    ProgramDriver driver;
    bool limited = false;
    driver.beforeChoosing = [&] { limited = limitAddressSpace(headroom); };
    const ProgramEnd end = driver.runToEnd(titlePath, [] { Form1->close(); });
    for (const SeenBox &box : driver.boxes)
        std::printf("%s\n", box.text.toUtf8().constData());
    return limited && end.acted && end.endedItself ? end.status : 100;
}

// The child that reports an error whose message alone needs more memory than is left to show it.
int reportUnderLimit(std::size_t messageSize, std::size_t headroom)
{
    const std::runtime_error error(std::string(messageSize, 'x'));
    if (!limitAddressSpace(headroom))
        return 100;
    runGuarded([&] { throw error; });
    return 0;
}

// The child that runs the program on titlePath and prints its peak resident memory in KiB, then
// whether Panel1 drew its caption as it draws the caption's first thousand characters.
int showTitle(const QString &titlePath)
{
    ProgramDriver::prepareTestDesktop();
    ProgramDriver driver;
    bool same = false;
    const ProgramEnd end = driver.runToEnd(titlePath, [&] {
        Panel *panel = Form1->Panel1;
        const auto picture = [panel] { return panel->grab().toImage(); };
        const QImage shown = picture();
        std::ifstream file(titlePath.toStdString(), std::ios::binary);
        std::string start(1000, '\0');
        file.read(start.data(), std::streamsize(start.size()));
        panel->setCaption(fromTestText(start));
        const QImage reference = picture();
        panel->setCaption(QString());
        same = shown == reference && shown != picture();
        Form1->close();
    });
    std::printf("%ld\n%s\n", testsupport::peakResidentKiB(), same ? "same" : "differs");
    return end.acted && end.endedItself ? end.status : 100;
}

// The child that reports an error whose message is words of messageSize bytes in all; prints the
// start of each box it saw and its length.
int reportLong(std::size_t messageSize)
{
    ProgramDriver::prepareTestDesktop();
    std::string message;
    while (message.size() < messageSize)
        message += "слово ";
    const std::runtime_error error(message);
    message.clear();
    ProgramDriver answering;
    runGuarded([&] { throw error; });
    for (const SeenBox &box : answering.boxes)
        std::printf("%s %lld\n", box.text.first(std::min<qsizetype>(box.text.size(), 11)).toUtf8().constData(),
                    static_cast<long long>(box.text.size()));
    return 0;
}

std::optional<int> childTask(int argc, char *argv[])
{
    if (argc == 3 && qstrcmp(argv[1], LongBoxChild) == 0)
        return reportLong(std::stoul(argv[2]) * MiB);
    if (argc == 3 && qstrcmp(argv[1], TitleChild) == 0)
        return showTitle(QString::fromLocal8Bit(argv[2]));
    if (argc == 4 && qstrcmp(argv[1], ProgramChild) == 0)
        return runProgramUnderLimit(QString::fromLocal8Bit(argv[2]), std::stoul(argv[3]) * MiB);
    if (argc == 4 && qstrcmp(argv[1], BoxChild) == 0)
        return reportUnderLimit(std::stoul(argv[2]) * MiB, std::stoul(argv[3]) * MiB);
    return std::nullopt;
}

struct ChildEnd {
    QProcess::ExitStatus how = QProcess::CrashExit;
    int status = -1;
    QByteArray out;
    QByteArray err;
};

ChildEnd runChild(const QStringList &arguments)
{
    QProcess child;
    child.start(QCoreApplication::applicationFilePath(), arguments);
    ChildEnd end;
    if (!child.waitForFinished(60000)) {
        child.kill();
        child.waitForFinished();
        return end;
    }
    end.how = child.exitStatus();
    end.status = child.exitCode();
    end.out = child.readAllStandardOutput();
    end.err = child.readAllStandardError();
    return end;
}

} // namespace

class OutOfMemoryTest : public QObject {
    Q_OBJECT
private slots:
    void initTestCase();
    void handlerFailureInTheBox_data();
    void handlerFailureInTheBox();
    void loadUnderLimit_data();
    void loadUnderLimit();
    void boxThatCannotBeMade();
    void hugeTitleWithinItsSize();
    void longMessageShowsItsStart();
};

void OutOfMemoryTest::initTestCase()
{
    ProgramDriver::prepareTestDesktop();
}

void OutOfMemoryTest::handlerFailureInTheBox_data()
{
    QTest::addColumn<int>("thrown");
    QTest::addColumn<QString>("text");
    QTest::newRow("out of memory") << 0 << QStringLiteral("Недостатньо пам'яті для цієї дії.");
    QTest::newRow("quiz::Error") << 1 << QStringLiteral("Файл vop.txt не є звичайним файлом.");
    QTest::newRow("anything else") << 2 << QStringLiteral("Невідома помилка.");
}

void OutOfMemoryTest::handlerFailureInTheBox()
{
    QFETCH(int, thrown);
    QFETCH(QString, text);
    ProgramDriver answering;
    runGuarded([thrown] {
        if (thrown == 0)
            throw std::bad_alloc();
        if (thrown == 1)
            throw quiz::Error("Файл vop.txt не є звичайним файлом");
        throw thrown;
    });
    QCOMPARE(answering.boxes.size(), std::size_t{1});
    QCOMPARE(answering.boxes.front().text, text);
    QVERIFY(answering.boxes.front().critical);
}

void OutOfMemoryTest::loadUnderLimit_data()
{
    // A 200 MB title line: with 100 MB to spare the loader cannot read it; with 500 MB it can
    // read and keep it, and the main window makes a caption of what shows of it (no box).
    QTest::addColumn<int>("headroomMiB");
    QTest::addColumn<QString>("textStart");
    QTest::addColumn<QString>("textEnd");
    QTest::newRow("title file not read") << 100 << QStringLiteral("Недостатньо пам'яті, щоб прочитати файл /")
                                         << QStringLiteral("/test.tst.");
    QTest::newRow("title shown") << 500 << QString() << QString();
}

void OutOfMemoryTest::loadUnderLimit()
{
    if (AddressSanitized)
        QSKIP("no address-space limit under AddressSanitizer");
    QFETCH(int, headroomMiB);
    QFETCH(QString, textStart);
    QFETCH(QString, textEnd);
    ProgramDriver writing;
    TestFolder folder = TestFolder::simple(2);
    folder.title.clear();
    const QString title = writing.write(folder);
    // A hole: 200 MB of NULs, one line, that take no disk.
    QFile titleFile(title);
    QVERIFY(titleFile.resize(200'000'000));
    const QStringList written = QDir(QFileInfo(title).path()).entryList(QDir::Files | QDir::Hidden);

    const ChildEnd end = runChild({ProgramChild, title, QString::number(headroomMiB)});

    QCOMPARE(end.how, QProcess::NormalExit); // no abort, so no core file either
    QCOMPARE(end.status, 0);
    const QStringList boxes = QString::fromUtf8(end.out).split(u'\n', Qt::SkipEmptyParts);
    QCOMPARE(boxes.size(), textStart.isNull() ? 0 : 1);
    QVERIFY2(boxes.empty() || boxes.front().startsWith(textStart), qPrintable(boxes.join(u'\n')));
    QVERIFY2(boxes.empty() || boxes.front().endsWith(textEnd), qPrintable(boxes.join(u'\n')));
    QCOMPARE(QDir(QFileInfo(title).path()).entryList(QDir::Files | QDir::Hidden), written);
}

void OutOfMemoryTest::boxThatCannotBeMade()
{
    if (AddressSanitized)
        QSKIP("no address-space limit under AddressSanitizer");
    // Its text as a QString needs 32 MB, with 8 MB left.
    const ChildEnd end = runChild({BoxChild, QStringLiteral("16"), QStringLiteral("8")});

    QCOMPARE(end.how, QProcess::NormalExit);
    QCOMPARE(end.status, 0);
    QVERIFY(end.err.contains(QByteArray(16 * MiB, 'x') + '\n'));
}

void OutOfMemoryTest::hugeTitleWithinItsSize()
{
    // The title's start shows; the rest costs no more than the file's bytes the load keeps.
    const auto run = [](const std::string &titleLine, const QString &name) {
        ProgramDriver writing;
        const QString title = writing.write(TestFolder::simple(2), name);
        std::ofstream(title.toStdString(), std::ios::binary | std::ios::trunc) << titleLine << "\r\n"
                                                                               << cp1251Lines({QStringLiteral("клас")});
        const ChildEnd end = runChild({TitleChild, title});
        const QList<QByteArray> said = end.out.split('\n');
        return std::pair{end.how == QProcess::NormalExit && end.status == 0 && said.size() > 1 && said[1] == "same",
                         said.front().toLong() * 1024};
    };
    std::string huge;
    const std::string word = cp1251Lines({QStringLiteral("Тема ")}).substr(0, 5);
    huge.reserve(200'000'000);
    while (huge.size() + word.size() <= 200'000'000)
        huge += word;
    const auto [shortShown, shortPeak] = run(word + "тесту", QStringLiteral("short.tst"));
    const auto [hugeShown, hugePeak] = run(huge, QStringLiteral("huge.tst"));
    huge.clear();
    huge.shrink_to_fit();
    QVERIFY(shortShown);
    QVERIFY(hugeShown);
    if (AddressSanitized)
        QSKIP("AddressSanitizer keeps freed memory in quarantine: its peaks say nothing here");
    const long allowed = shortPeak + 200'000'000 + 16 * long(MiB);
    QVERIFY2(
        hugePeak <= allowed,
        qPrintable(QStringLiteral("peak %1 MiB, allowed %2 MiB").arg(hugePeak / long(MiB)).arg(allowed / long(MiB))));
}

void OutOfMemoryTest::longMessageShowsItsStart()
{
    // 16 MB of words, some eight million characters: the box holds what a screen can show of
    // them, at once.
    const ChildEnd end = runChild({LongBoxChild, QStringLiteral("16")});
    QCOMPARE(end.how, QProcess::NormalExit);
    QCOMPARE(end.status, 0);
    const QList<QByteArray> said = end.out.trimmed().split(' ');
    QCOMPARE(said.size(), 3);
    QCOMPARE(QString::fromUtf8(said[0] + ' ' + said[1]), QStringLiteral("слово слово"));
    const long shown = said[2].toLong();
    QVERIFY2(shown > 10'000 && shown < 4'000'000, said[2].constData());
}

int main(int argc, char *argv[])
{
    QApplication application(argc, argv);
    application.setAttribute(Qt::AA_Use96Dpi, true);
    if (const auto status = childTask(argc, argv))
        return *status;
    OutOfMemoryTest test;
    return QTest::qExec(&test, argc, argv);
}

#include "out_of_memory_test.moc"
