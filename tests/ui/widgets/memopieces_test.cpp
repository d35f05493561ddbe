// SPDX-License-Identifier: GPL-3.0-or-later
#include "ui/widgets/memopieces.h"

#include <QtTest>

#include <vector>

using namespace widgets;

using memopieces::Piece;

namespace {

// Checks how memopieces::piecesOf cuts one line into pieces of at most Longest characters, where a
// space at the cut is left out of both pieces and flagged on the later one. The data rows build
// lines whose spaces and surrogate pairs sit right at the limits, and give the pieces expected.
// The test then rebuilds the line from the pieces, so a lost or repeated character fails even
// where the lengths agree.
constexpr qsizetype Longest = 1000;

struct Expected {
    qsizetype length;
    bool spaceBefore;
};

QString withAt(qsizetype size, std::initializer_list<std::pair<qsizetype, QStringView>> put)
{
    QString line(size, u'a');
    for (const auto &[at, text] : put)
        line.replace(at, text.size(), text.toString());
    return line;
}

} // namespace

Q_DECLARE_METATYPE(std::vector<Expected>)

class MemoPiecesTest : public QObject {
    Q_OBJECT
private slots:
    void piecesOf_data();
    void piecesOf();
};

void MemoPiecesTest::piecesOf_data()
{
    QTest::addColumn<QString>("line");
    QTest::addColumn<std::vector<Expected>>("expected");

    const QString pair = QStringLiteral("\U0001F600");
    QTest::newRow("empty") << QString() << std::vector<Expected>{{0, false}};
    QTest::newRow("the longest paragraph") << withAt(Longest, {}) << std::vector<Expected>{{Longest, false}};
    QTest::newRow("one past it, no space")
        << withAt(Longest + 1, {}) << std::vector<Expected>{{Longest, false}, {1, false}};
    QTest::newRow("space as the longest paragraph's last character")
        << withAt(1500, {{Longest - 1, u" "}}) << std::vector<Expected>{{Longest - 1, false}, {500, true}};
    // The space at 1000 - SpaceSearch ends the first piece and belongs to neither, so the second
    // has 1500 - (1000 - SpaceSearch) - 1 characters.
    QTest::newRow("space as the first character looked back at")
        << withAt(1500, {{Longest - memopieces::SpaceSearch, u" "}})
        << std::vector<Expected>{{Longest - memopieces::SpaceSearch, false},
                                 {1500 - Longest + memopieces::SpaceSearch - 1, true}};
    QTest::newRow("space one further back is not looked at")
        << withAt(1500, {{Longest - memopieces::SpaceSearch - 1, u" "}})
        << std::vector<Expected>{{Longest, false}, {500, false}};
    QTest::newRow("the last of two spaces")
        << withAt(1500, {{800, u" "}, {900, u" "}}) << std::vector<Expected>{{900, false}, {599, true}};
    // The pair fills positions 999 and 1000, so the cut moves back to 999 and leaves 1500 - 999 =
    // 501 characters, with no space dropped.
    QTest::newRow("a pair across the longest paragraph's end stays whole")
        << withAt(1500, {{Longest - 1, pair}}) << std::vector<Expected>{{Longest - 1, false}, {501, false}};
    QTest::newRow("a pair that ends the longest paragraph")
        << withAt(1500, {{Longest - 2, pair}}) << std::vector<Expected>{{Longest, false}, {500, false}};
    // The 2500 characters have spaces at 99, 199 and so on: the cuts fall on 999 and 1999, and the
    // last 500 keep their final space.
    QTest::newRow("three paragraphs, spaces every 100") << [] {
        QString line;
        for (int i = 0; i < 25; ++i)
            line += QString(99, u'b') + u' ';
        return line;
    }() << std::vector<Expected>{{999, false}, {999, true}, {500, true}};
}

// Beside the lengths, what any split must keep: the pieces and the spaces between them make
// the line, each space they stand for is one, and none is longer than the longest paragraph.
void MemoPiecesTest::piecesOf()
{
    QFETCH(QString, line);
    QFETCH(std::vector<Expected>, expected);

    const std::vector<Piece> pieces = memopieces::piecesOf(line, Longest);
    QString joined;
    for (std::size_t i = 0; i < pieces.size(); ++i) {
        const Piece &piece = pieces[i];
        QVERIFY(piece.length <= Longest);
        if (piece.spaceBefore) {
            QCOMPARE(line[piece.from - 1], u' ');
            joined += u' ';
        }
        // The spaces are already in joined, so its size is where the piece must start; a gap or an
        // overlap fails here.
        QCOMPARE(piece.from, joined.size());
        joined += QStringView(line).sliced(piece.from, piece.length);
        // Guards the index when there are more pieces than expected; the count is compared last.
        if (i < expected.size()) {
            QCOMPARE(piece.length, expected[i].length);
            QCOMPARE(piece.spaceBefore, expected[i].spaceBefore);
        }
    }
    QCOMPARE(joined, line);
    QCOMPARE(pieces.size(), expected.size());
}

QTEST_GUILESS_MAIN(MemoPiecesTest)
#include "memopieces_test.moc"
