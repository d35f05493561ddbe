// SPDX-License-Identifier: GPL-3.0-or-later
#include "memo.h"

#include "drawing.h"

#include <QKeyEvent>
#include <QPainter>
#include <QScopedValueRollback>
#include <QScrollBar>
#include <QTextBlock>
#include <QTextCursor>
#include <QTextDocument>

#include <algorithm>
#include <limits>
#include <memory>
#include <vector>

// QTextDocument turns every CR and LF into a paragraph break, so a line is shown without
// them and the line as given rides along in its paragraphs' user data; lines() gives it back
// while its paragraphs still show that text (a paragraph the user has edited reads as typed).
// A line break follows every line, so the last, empty paragraph is the place after the last
// break and no line of its own (an empty document holds no line at all).
//
// Of a long line the document holds its first pieces only, and the line's last paragraph in
// the document stands for the rest: lines() adds it there, and reaching that paragraph brings
// in the next pieces after it. The caret entering it does, so the user never edits it while
// pieces are still to come.

namespace {

QString shown(QString line)
{
    return line.remove(u'\r').remove(u'\n').remove(QChar::ParagraphSeparator);
}

// One paragraph's part of a shown line.
struct Piece {
    qsizetype from = 0;
    qsizetype length = 0;
    bool spaceBefore = false; // the break before this piece stands for a space
};

// How far back from the longest paragraph a space is looked for to break at.
constexpr qsizetype SpaceSearch = 256;

std::vector<Piece> piecesOf(QStringView line)
{
    std::vector<Piece> pieces;
    Piece piece;
    while (line.size() - piece.from > Memo::MaxParagraph) {
        qsizetype end = piece.from + Memo::MaxParagraph;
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
    piece.length = line.size() - piece.from;
    pieces.push_back(piece);
    return pieces;
}

// A line as given, as shown, the paragraphs it is shown in and how many of them the document
// holds (its first ones).
struct Line {
    explicit Line(const QString &given)
        : text(given)
        , display(shown(given))
        , pieces(piecesOf(display))
    {
    }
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
    GivenLine(std::shared_ptr<Line> whole, qsizetype pieceIndex)
        : line(std::move(whole))
        , index(pieceIndex)
    {
    }
    const std::shared_ptr<Line> line; // shared by its paragraphs
    const qsizetype index;            // of the line's paragraphs

    const Piece &piece() const { return line->pieces[index]; }
    bool lastLoaded() const { return index + 1 == line->loaded; }
    bool shows(const QTextBlock &block) const
    {
        return block.length() - 1 == piece().length && block.text() == line->piece(index);
    }
};

const GivenLine *givenOf(const QTextBlock &block)
{
    return static_cast<const GivenLine *>(block.userData());
}

// Whether next continues the line of block: it is a later piece of it (the user may have
// joined or split paragraphs in between).
bool continues(const QTextBlock &block, const QTextBlock &next)
{
    const GivenLine *later = givenOf(next);
    if (!later || later->index == 0)
        return false;
    const GivenLine *earlier = givenOf(block);
    return !earlier || (earlier->line == later->line && earlier->index < later->index);
}

// Whether no later paragraph holds a piece of the line of given (the user may have split it).
bool heldLast(const QTextBlock &block, const GivenLine &given)
{
    if (given.lastLoaded())
        return true;
    for (QTextBlock later = block.next(); later.isValid(); later = later.next()) {
        if (const GivenLine *other = givenOf(later))
            return other->line != given.line;
    }
    return true;
}

// The line whose pieces still to come follow block, if any.
const std::shared_ptr<Line> *pendingAfter(const QTextBlock &block)
{
    const GivenLine *given = givenOf(block);
    if (!given || !given->line->pending() || continues(block, block.next()) || !heldLast(block, *given))
        return nullptr;
    return &given->line;
}

// Gives the paragraphs from block on the line's pieces from first to end.
QTextBlock label(QTextBlock block, const std::shared_ptr<Line> &line, qsizetype first, qsizetype end)
{
    for (qsizetype i = first; i < end; ++i, block = block.next())
        block.setUserData(new GivenLine(line, i));
    return block;
}

// Writes up to count more pieces of the line at cursor, the first into the cursor's paragraph
// and every further one into one of its own.
void writePieces(QTextCursor &cursor, const std::shared_ptr<Line> &line, qsizetype count)
{
    const qsizetype first = line->loaded;
    const qsizetype end = first + std::min(count, line->count() - first);
    const int firstBlock = cursor.blockNumber();
    for (qsizetype i = first; i < end; ++i) {
        if (i != first)
            cursor.insertBlock();
        const QStringView text = line->piece(i);
        cursor.insertText(QString::fromRawData(text.data(), text.size())); // copied in by the document
    }
    line->loaded = end;
    label(cursor.document()->findBlockByNumber(firstBlock), line, first, end);
}

} // namespace

Memo::Memo(QWidget *parent)
    : QPlainTextEdit(parent)
{
    setFrameStyle(QFrame::WinPanel | QFrame::Sunken); // a 2-pixel frame, painted in event()
    setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    setLineWrapMode(QPlainTextEdit::WidgetWidth);
    setWordWrapMode(QTextOption::WrapAtWordBoundaryOrAnywhere);
    setTabChangesFocus(true);
    setFocusPolicy(Qt::StrongFocus);
    document()->setDocumentMargin(1);
    setLines({QString()});
    connect(this, &QPlainTextEdit::cursorPositionChanged, this, &Memo::loadAtCaret);
    connect(verticalScrollBar(), &QScrollBar::valueChanged, this, &Memo::queueLoadInView);
}

QStringList Memo::lines() const
{
    QStringList result;
    QTextBlock block = document()->begin();
    while (block.isValid()) {
        if (!block.next().isValid() && block.text().isEmpty())
            break;
        const GivenLine *given = givenOf(block);
        bool intact = given && given->index == 0 && given->shows(block);
        QString joined = block.text();
        QTextBlock next = block.next();
        for (; next.isValid() && continues(block, next); block = next, next = next.next()) {
            const GivenLine *piece = givenOf(next);
            intact = intact && givenOf(block) && givenOf(block)->index + 1 == piece->index && piece->shows(next);
            if (piece->piece().spaceBefore)
                joined += u' ';
            joined += next.text();
        }
        intact = intact && givenOf(block)->lastLoaded();
        if (intact) {
            result.append(given->line->text);
        } else {
            if (const std::shared_ptr<Line> *line = pendingAfter(block))
                joined += (*line)->rest();
            result.append(joined);
        }
        block = next;
    }
    return result;
}

void Memo::setLines(const QStringList &lines)
{
    std::vector<std::shared_ptr<Line>> given;
    given.reserve(lines.size());
    QString text;
    for (const QString &line : lines) {
        given.push_back(std::make_shared<Line>(line));
        Line &held = *given.back();
        held.loaded = std::min<qsizetype>(LoadedParagraphs, held.count());
        for (qsizetype i = 0; i < held.loaded; ++i) {
            text += held.piece(i);
            text += u'\n';
        }
    }
    setPlainText(text);
    QTextBlock block = document()->begin();
    for (const std::shared_ptr<Line> &line : given)
        block = label(block, line, 0, line->loaded);
}

void Memo::clearLines()
{
    setPlainText(QString());
}

void Memo::appendLine(const QString &line)
{
    QTextCursor cursor(document());
    cursor.movePosition(QTextCursor::End);
    cursor.beginEditBlock();
    if (!cursor.block().text().isEmpty())
        cursor.insertBlock(); // typed text after the last break is a line of its own
    writePieces(cursor, std::make_shared<Line>(line), LoadedParagraphs);
    cursor.insertBlock();
    cursor.endEditBlock();
}

void Memo::setLinesCentred(bool centred)
{
    // The document's default option covers paragraphs typed later as well.
    QTextOption option = document()->defaultTextOption();
    option.setAlignment(centred ? Qt::AlignHCenter : Qt::AlignLeft);
    document()->setDefaultTextOption(option);
}

bool Memo::event(QEvent *event)
{
    if (event->type() != QEvent::Paint)
        return QPlainTextEdit::event(event);
    // The frame only; the viewport paints the text.
    QPainter painter(this);
    drawSunkenEdge(painter, rect(), palette());
    return true;
}

void Memo::keyPressEvent(QKeyEvent *event)
{
    if (event->matches(QKeySequence::MoveToEndOfDocument) || event->matches(QKeySequence::SelectEndOfDocument)
        || event->matches(QKeySequence::SelectAll)) {
        loadAll();
    } else if (event->matches(QKeySequence::Copy) || event->matches(QKeySequence::Cut)) {
        // A selection up to where a line's pieces wait takes the rest of the line along.
        QTextCursor selection = textCursor();
        const QTextBlock end = document()->findBlock(selection.selectionEnd());
        if (selection.hasSelection() && selection.selectionEnd() == end.position() + end.length() - 1
            && pendingAfter(end)) {
            loadAfter(end, std::numeric_limits<qsizetype>::max());
            QTextBlock last = end;
            while (continues(last, last.next()))
                last = last.next();
            const int start = selection.selectionStart();
            selection.setPosition(start);
            selection.setPosition(last.position() + last.length() - 1, QTextCursor::KeepAnchor);
            setTextCursor(selection);
        }
    }
    QPlainTextEdit::keyPressEvent(event);
    loadAtCaret(); // Delete can join the last piece there onto the caret's paragraph
}

void Memo::resizeEvent(QResizeEvent *event)
{
    QPlainTextEdit::resizeEvent(event);
    queueLoadInView();
}

void Memo::loadAtCaret()
{
    const QTextBlock block = textCursor().block();
    if (!m_loading && pendingAfter(block))
        loadAfter(block, LoadedParagraphs);
}

void Memo::queueLoadInView()
{
    // Not while the document is being changed and laid out, which moves the view too.
    if (m_viewCheckQueued)
        return;
    m_viewCheckQueued = true;
    QMetaObject::invokeMethod(this, &Memo::loadInView, Qt::QueuedConnection);
}

void Memo::loadInView()
{
    m_viewCheckQueued = false;
    if (m_loading)
        return;
    const QPointF offset = contentOffset();
    for (QTextBlock block = firstVisibleBlock(); block.isValid(); block = block.next()) {
        if (blockBoundingGeometry(block).translated(offset).top() > viewport()->height())
            break;
        if (pendingAfter(block))
            loadAfter(block, LoadedParagraphs);
    }
}

void Memo::loadAll()
{
    for (QTextBlock block = document()->begin(); block.isValid(); block = block.next()) {
        if (pendingAfter(block))
            loadAfter(block, std::numeric_limits<qsizetype>::max());
    }
}

void Memo::loadAfter(const QTextBlock &last, qsizetype paragraphs)
{
    const std::shared_ptr<Line> line = *pendingAfter(last);
    const QScopedValueRollback loading(m_loading, true);
    const int at = last.position() + last.length() - 1;
    const QTextCursor before = textCursor();
    const int position = before.position();
    const int anchor = before.anchor();

    // Off the undo stack: undoing it would take pieces away that the line counts as held.
    const bool undo = document()->isUndoRedoEnabled();
    document()->setUndoRedoEnabled(false);
    QTextCursor cursor(last);
    cursor.movePosition(QTextCursor::EndOfBlock);
    cursor.insertBlock();
    writePieces(cursor, line, paragraphs);
    document()->setUndoRedoEnabled(undo);

    // The caret where the pieces went in stays before them.
    if (position == at || anchor == at) {
        QTextCursor caret = textCursor();
        const int moved = caret.position();
        caret.setPosition(anchor == at ? at : caret.anchor());
        caret.setPosition(position == at ? at : moved, QTextCursor::KeepAnchor);
        setTextCursor(caret);
    }
}
