#include "memo.h"

#include "drawing.h"

#include <QPainter>
#include <QTextBlock>
#include <QTextCursor>
#include <QTextDocument>

#include <vector>

// QTextDocument turns every CR and LF into a paragraph break, so a line is shown without
// them and the line as given rides along in its paragraphs' user data; lines() gives it back
// while its paragraphs still show that text (a paragraph the user has edited reads as typed).
// A line break follows every line, so the last, empty paragraph is the place after the last
// break and no line of its own (an empty document holds no line at all).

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

class GivenLine : public QTextBlockUserData {
public:
    GivenLine(const QString &line, const QString &lineShown, const Piece &part, int partIndex, bool lastPart)
        : text(line)
        , display(lineShown)
        , piece(part)
        , index(partIndex)
        , last(lastPart)
    {
    }
    const QString text;    // the whole line as given (shared, not copied, by its paragraphs)
    const QString display; // the whole line as shown
    const Piece piece;
    const int index;       // of the line's paragraphs
    const bool last;

    bool sameLine(const GivenLine &other) const { return display.constData() == other.display.constData(); }
    bool shows(const QTextBlock &block) const
    {
        return block.length() - 1 == piece.length
               && block.text() == QStringView(display).sliced(piece.from, piece.length);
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
    return !earlier || (earlier->sameLine(*later) && earlier->index < later->index);
}

// A line as given, as shown and the paragraphs it is shown in.
struct Line {
    explicit Line(const QString &given)
        : text(given)
        , display(shown(given))
        , pieces(piecesOf(display))
    {
    }
    QStringView piece(const Piece &piece) const { return QStringView(display).sliced(piece.from, piece.length); }

    // Gives the paragraphs from first on the pieces of the line, which they hold in order.
    QTextBlock label(QTextBlock block) const
    {
        for (std::size_t i = 0; i < pieces.size(); ++i) {
            block.setUserData(new GivenLine(text, display, pieces[i], int(i), i + 1 == pieces.size()));
            block = block.next();
        }
        return block;
    }

    const QString text;
    const QString display;
    const std::vector<Piece> pieces;
};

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
            if (piece->piece.spaceBefore)
                joined += u' ';
            joined += next.text();
        }
        intact = intact && givenOf(block)->last;
        result.append(intact ? given->text : joined);
        block = next;
    }
    return result;
}

void Memo::setLines(const QStringList &lines)
{
    const std::vector<Line> given(lines.begin(), lines.end());
    QString text;
    for (const Line &line : given) {
        for (const Piece &piece : line.pieces) {
            text += line.piece(piece);
            text += u'\n';
        }
    }
    setPlainText(text);
    QTextBlock block = document()->begin();
    for (const Line &line : given)
        block = line.label(block);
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
    const int first = cursor.blockNumber();
    const Line given(line);
    for (const Piece &piece : given.pieces) {
        if (piece.from != 0)
            cursor.insertBlock();
        const QStringView text = given.piece(piece);
        cursor.insertText(QString::fromRawData(text.data(), text.size())); // copied in by the document
    }
    cursor.insertBlock();
    cursor.endEditBlock();
    given.label(document()->findBlockByNumber(first));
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
