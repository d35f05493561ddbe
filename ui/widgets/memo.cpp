#include "memo.h"

#include "drawing.h"

#include <QPainter>
#include <QTextBlock>
#include <QTextCursor>
#include <QTextDocument>

// QTextDocument turns every CR and LF into a paragraph break, so a line is shown without
// them and the line as given rides along in its paragraph's user data; lines() gives it back
// while the paragraph still shows that text (a paragraph the user has edited reads as typed).
// A line break follows every line, so the last, empty paragraph is the place after the last
// break and no line of its own (an empty document holds no line at all).

namespace {

QString shown(QString line)
{
    return line.remove(u'\r').remove(u'\n');
}

class GivenLine : public QTextBlockUserData {
public:
    explicit GivenLine(const QString &line)
        : text(line)
        , display(shown(line))
    {
    }
    const QString text;
    const QString display;
};

} // namespace

Memo::Memo(QWidget *parent)
    : QTextEdit(parent)
{
    setAcceptRichText(false);
    setFrameStyle(QFrame::WinPanel | QFrame::Sunken); // a 2-pixel frame, painted in event()
    setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    setLineWrapMode(QTextEdit::WidgetWidth);
    setWordWrapMode(QTextOption::WrapAtWordBoundaryOrAnywhere);
    setTabChangesFocus(true);
    setFocusPolicy(Qt::StrongFocus);
    document()->setDocumentMargin(1);
    setLines({QString()});
}

QStringList Memo::lines() const
{
    QStringList result;
    for (QTextBlock block = document()->begin(); block.isValid(); block = block.next()) {
        if (!block.next().isValid() && block.text().isEmpty())
            break;
        const auto *given = static_cast<const GivenLine *>(block.userData());
        result.append(given && given->display == block.text() ? given->text : block.text());
    }
    return result;
}

void Memo::setLines(const QStringList &lines)
{
    QString text;
    for (const QString &line : lines)
        text += shown(line) + u'\n';
    setPlainText(text);
    QTextBlock block = document()->begin();
    for (const QString &line : lines) {
        block.setUserData(new GivenLine(line));
        block = block.next();
    }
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
    cursor.insertText(shown(line));
    cursor.insertBlock();
    cursor.endEditBlock();
    cursor.block().previous().setUserData(new GivenLine(line));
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
        return QTextEdit::event(event);
    // The frame only; the viewport paints the text.
    QPainter painter(this);
    drawSunkenEdge(painter, rect(), palette());
    return true;
}
