// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QPlainTextEdit>
#include <QStringList>

class QTextBlock;

namespace widgets {

// A multi-line text box: sunken 2-pixel border, word wrap at the box's width, no scroll bars
// (the caret still reaches hidden lines), editable. Its lines are kept as given, so a line's
// trailing carriage return is still there when read back, though it shows nothing.
//
// Only the paragraphs in view and the caret's are laid out, so a line of any length shows at
// once. A line longer than MaxParagraph characters is held as several paragraphs, each break
// standing where a space was (the break shows the space, as a wrap would) or, in a run without
// spaces, between two characters; lines() joins them again. Of such a line the box holds no
// more than LoadedParagraphs paragraphs at first and brings in as many again whenever the caret
// or the view reaches the last it holds; going to the end (Ctrl+End), selecting all and copying
// a selection that reaches the end bring in the whole line. lines() has the rest all along.
class Memo : public QPlainTextEdit {
    Q_OBJECT
public:
    explicit Memo(QWidget *parent = nullptr);

    static constexpr qsizetype MaxParagraph = 16 * 1024;
    static constexpr int LoadedParagraphs = 8;

    QStringList lines() const;
    void setLines(const QStringList &lines);
    void clearLines();                    // no line at all
    void appendLine(const QString &line); // a new last line
    void setLinesCentred(bool centred);

protected:
    bool event(QEvent *event) override;
    void keyPressEvent(QKeyEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;

private:
    void loadAtCaret();
    void loadInView();
    void loadAll();
    void loadAfter(const QTextBlock &last, qsizetype paragraphs);
    void queueLoadInView();

    bool m_loading = false;
    bool m_viewCheckQueued = false;
};

} // namespace widgets
