#pragma once

#include <QObject>
#include <QString>

// Picks the title file in the open dialog the moment it is shown, so creating the main window
// never waits for a timer; an error box is counted and closed the same way.
class DialogAnswerer : public QObject {
    Q_OBJECT
public:
    explicit DialogAnswerer(QString titlePath);
    ~DialogAnswerer() override;

    int errorBoxes() const { return m_errorBoxes; }

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    QString m_titlePath;
    int m_errorBoxes = 0;
};
