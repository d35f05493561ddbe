#pragma once

#include <QStringList>
#include <QTextEdit>

// A multi-line text box: sunken 2-pixel border, word wrap at the box's width, no scroll bars
// (the caret still reaches hidden lines), editable. Its lines are kept as given, so a line's
// trailing carriage return is still there when read back, though it shows nothing.
class Memo : public QTextEdit {
    Q_OBJECT
public:
    explicit Memo(QWidget *parent = nullptr);

    QStringList lines() const;
    void setLines(const QStringList &lines);
    void clearLines();                     // no line at all
    void appendLine(const QString &line);  // a new last line
    void setLinesCentred(bool centred);

protected:
    bool event(QEvent *event) override;
};
