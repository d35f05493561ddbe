// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// The memo's lines in its document's paragraphs. QTextDocument turns every CR and LF into a
// paragraph break, so a line is shown without them and the line as given rides along in its
// paragraphs' user data. Of a long line the document holds its first pieces only, and the
// line's last paragraph in the document stands for the rest.

#include <QString>
#include <QStringView>
#include <QTextBlock>
#include <QTextBlockUserData>

#include <memory>
#include <vector>

class QTextCursor;

namespace widgets::memopieces {

// The line as the document shows it: without its CRs and LFs.
QString shown(QString line);

// One paragraph's part of a shown line.
struct Piece {
    qsizetype from = 0;
    qsizetype length = 0;
    bool spaceBefore = false; // the break before this piece stands for a space
};

// How far back from the longest paragraph a space is looked for to break at.
inline constexpr qsizetype SpaceSearch = 256;

// The paragraphs of a shown line, none longer than maxParagraph (more than SpaceSearch): each
// break where the last space within SpaceSearch of the longest paragraph's end was, the space
// itself in no paragraph, or else at the longest, a surrogate pair kept whole.
std::vector<Piece> piecesOf(QStringView line, qsizetype maxParagraph);

// A line as given, as shown, the paragraphs it is shown in and how many of them the document
// holds (its first ones).
struct Line {
    Line(const QString &given, qsizetype maxParagraph)
        : text(given), display(shown(given)), pieces(piecesOf(display, maxParagraph))
    {}
    qsizetype count() const { return qsizetype(pieces.size()); }
    QStringView piece(qsizetype index) const
    {
        return QStringView(display).sliced(pieces[index].from, pieces[index].length);
    }
    bool pending() const { return loaded < count(); }
    // What the document does not hold yet, with the space its first break stands for.
    QStringView rest() const
    {
        const Piece &next = pieces[loaded];
        return QStringView(display).sliced(next.spaceBefore ? next.from - 1 : next.from);
    }

    const QString text;
    const QString display;
    const std::vector<Piece> pieces;
    qsizetype loaded = 0;
};

class GivenLine : public QTextBlockUserData {
public:
    GivenLine(std::shared_ptr<Line> whole, qsizetype pieceIndex) : line(std::move(whole)), index(pieceIndex) {}
    const std::shared_ptr<Line> line; // shared by its paragraphs
    const qsizetype index;            // of the line's paragraphs

    const Piece &piece() const { return line->pieces[index]; }
    bool lastLoaded() const { return index + 1 == line->loaded; }
    bool shows(const QTextBlock &block) const
    {
        return block.length() - 1 == piece().length && block.text() == line->piece(index);
    }
};

inline const GivenLine *givenOf(const QTextBlock &block)
{
    return static_cast<const GivenLine *>(block.userData());
}

// Whether next continues the line of block: it is a later piece of it (the user may have
// joined or split paragraphs in between).
bool continues(const QTextBlock &block, const QTextBlock &next);

// The line whose pieces still to come follow block, if any.
const std::shared_ptr<Line> *pendingAfter(const QTextBlock &block);

// Tags the paragraphs from block on as the line's pieces from first to end.
QTextBlock tagParagraphs(QTextBlock block, const std::shared_ptr<Line> &line, qsizetype first, qsizetype end);

// Writes up to count more pieces of the line at cursor, the first into the cursor's paragraph
// and every further one into one of its own.
void writePieces(QTextCursor &cursor, const std::shared_ptr<Line> &line, qsizetype count);

} // namespace widgets::memopieces
