// SPDX-License-Identifier: GPL-3.0-or-later
#include "ui/widgets/memopieces.h"

#include <QTextCursor>
#include <QTextDocument>

#include <algorithm>

namespace widgets::memopieces {

namespace {

// Whether no later paragraph holds a piece of the line of given (the user may have split it).
bool heldLast(const QTextBlock &block, const GivenLine &given)
{
    if (given.lastLoaded())
        return true;
    // Untagged paragraphs are passed over; the first tagged one decides, and if it shares the
    // line, block is not the line's end.
    for (QTextBlock later = block.next(); later.isValid(); later = later.next()) {
        if (const GivenLine *other = givenOf(later))
            return other->line != given.line;
    }
    return true;
}

} // namespace

QString shown(QString line)
{
    // QTextDocument breaks at a paragraph separator too, and tagParagraphs relies on one paragraph
    // per piece.
    return line.remove(u'\r').remove(u'\n').remove(QChar::ParagraphSeparator);
}

std::vector<Piece> piecesOf(QStringView line, const qsizetype maxParagraph)
{
    std::vector<Piece> pieces;
    Piece piece;
    while (line.size() - piece.from > maxParagraph) {
        qsizetype end = piece.from + maxParagraph;
        // With from 0 and maxParagraph 16384 the window is 16128 to 16383; a space at offset 100
        // in it gives length 16228, and the next piece starts at 16229.
        const qsizetype space = line.sliced(end - SpaceSearch, SpaceSearch).lastIndexOf(u' ');
        if (space >= 0) {
            piece.length = end - SpaceSearch + space - piece.from;
            pieces.push_back(piece);
            piece = {piece.from + piece.length + 1, 0, true};
            continue;
        }
        if (line[end - 1].isHighSurrogate())
            --end; // a pair stays whole
        piece.length = end - piece.from;
        pieces.push_back(piece);
        piece = {end, 0, false};
    }
    // An empty line gets its single piece, of length 0, here, so it still has a paragraph.
    piece.length = line.size() - piece.from;
    pieces.push_back(piece);
    return pieces;
}

bool continues(const QTextBlock &block, const QTextBlock &next)
{
    const GivenLine *later = givenOf(next);
    if (!later || later->index == 0)
        return false;
    const GivenLine *earlier = givenOf(block);
    // Indexes may skip, since joining paragraphs can lose a tag; an untagged block counts as part
    // of the line that next continues.
    return !earlier || (earlier->line == later->line && earlier->index < later->index);
}

const std::shared_ptr<Line> *pendingAfter(const QTextBlock &block)
{
    const GivenLine *given = givenOf(block);
    if (!given || !given->line->pending() || continues(block, block.next()) || !heldLast(block, *given))
        return nullptr;
    // Points into the paragraph's user data, so it lasts no longer than that tag; Memo::loadAfter
    // copies the shared_ptr before editing.
    return &given->line;
}

QTextBlock tagParagraphs(QTextBlock block, const std::shared_ptr<Line> &line, qsizetype first, qsizetype end)
{
    // Each block owns its tag; setLines resumes at the block returned.
    for (qsizetype i = first; i < end; ++i, block = block.next())
        block.setUserData(new GivenLine(line, i));
    return block;
}

void writePieces(QTextCursor &cursor, const std::shared_ptr<Line> &line, qsizetype count)
{
    const qsizetype first = line->loaded;
    // The minimum is taken before adding, so a count of the largest qsizetype (the whole rest)
    // cannot overflow. With 20 pieces, 8 loaded and count 8, end is 16.
    const qsizetype end = first + std::min(count, line->count() - first);
    const int firstBlock = cursor.blockNumber();
    for (qsizetype i = first; i < end; ++i) {
        if (i != first)
            cursor.insertBlock();
        const QStringView text = line->piece(i);
        cursor.insertText(QString::fromRawData(text.data(), text.size())); // copied in by the document
    }
    line->loaded = end;
    tagParagraphs(cursor.document()->findBlockByNumber(firstBlock), line, first, end);
}

} // namespace widgets::memopieces
