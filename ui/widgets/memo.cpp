// SPDX-License-Identifier: GPL-3.0-or-later
#include "ui/widgets/memo.h"

#include "ui/widgets/drawing.h"
#include "ui/widgets/memopieces.h"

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

namespace widgets {

// A line as given rides along in its paragraphs' user data (memopieces.h); lines() gives it back
// while its paragraphs still show that text (a paragraph the user has edited reads as typed).
// A line break follows every line, so the last, empty paragraph is the place after the last
// break and no line of its own (an empty document holds no line at all).
//
// Of a long line the document holds its first pieces only, and the line's last paragraph in
// the document stands for the rest: lines() adds it there, and reaching that paragraph brings
// in the next pieces after it. The caret entering it does, so the user never edits it while
// pieces are still to come.

using namespace memopieces;

Memo::Memo(QWidget *parent) : QPlainTextEdit(parent)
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
        given.push_back(std::make_shared<Line>(line, MaxParagraph));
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
        block = tagParagraphs(block, line, 0, line->loaded);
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
    writePieces(cursor, std::make_shared<Line>(line, MaxParagraph), LoadedParagraphs);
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
    if (event->matches(QKeySequence::MoveToEndOfDocument) || event->matches(QKeySequence::SelectEndOfDocument) ||
        event->matches(QKeySequence::SelectAll)) {
        loadAll();
    } else if (event->matches(QKeySequence::Copy) || event->matches(QKeySequence::Cut)) {
        // A selection up to where a line's pieces wait takes the rest of the line along.
        QTextCursor selection = textCursor();
        const QTextBlock end = document()->findBlock(selection.selectionEnd());
        if (selection.hasSelection() && selection.selectionEnd() == end.position() + end.length() - 1 &&
            pendingAfter(end)) {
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

} // namespace widgets
