// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QElapsedTimer>
#include <QList>
#include <QObject>
#include <QPointer>

class QWindow;
class QWidget;

namespace ui {

// Follows which of the program's own windows last held the input focus. A window counts as
// entered only when the focus comes to it from another of these windows or from none: coming
// back from another program, from a minimised state or from an error box does not count, nor
// does a click on a disabled window.
// When the active one is hidden, the most recent other one that is shown and enabled takes over.
class WindowFocus : public QObject {
    Q_OBJECT
public:
    static WindowFocus &instance();

    void addWindow(QWidget *window);
    void clear();

    // Shows a window of the program modeless: nothing happens when it is already shown;
    // otherwise it appears where it was and becomes the active window.
    void showWindow(QWidget *window);

    // The focus of the application moved to this window (nullptr: to none of the program's).
    void focusMovedTo(QWindow *window);
    // The program's window that held the focus last, also while another program holds it.
    QWidget *lastWindow() const { return m_last; }

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

signals:
    void entered(QWidget *window);

private:
    WindowFocus();
    void enter(QWidget *window);
    void passFocusOn(QWidget *hidden);

    QList<QPointer<QWidget>> m_windows;
    QList<QPointer<QWidget>> m_recent; // most recently entered first
    QPointer<QWidget> m_last;          // the program's window that held the focus last
    QPointer<QWidget> m_passedTo;      // asked for the focus as the active window hid
    QElapsedTimer m_passedAt;
};

} // namespace ui
