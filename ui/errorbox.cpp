#include "errorbox.h"

#include "quiz/error.h"

#include <QMessageBox>

#include <cstdio>

namespace {
QString &title()
{
    static QString value;
    return value;
}
} // namespace

QString applicationTitle()
{
    return title();
}

void setApplicationTitle(const QString &newTitle)
{
    title() = newTitle;
}

void showErrorBox(const QString &message)
{
    const QString text = QString::fromStdString(quiz::withFullStop(message.toStdString()));
    QMessageBox box(QMessageBox::Critical, applicationTitle(), text, QMessageBox::Ok);
    box.setObjectName(QStringLiteral("ErrorBox"));
    box.setTextFormat(Qt::PlainText);
    box.setWindowModality(Qt::ApplicationModal);
    box.exec();
}

void reportError(const char *message) noexcept
{
    try {
        showErrorBox(QString::fromUtf8(message));
    } catch (...) {
        // Nothing here allocates: stderr is unbuffered.
        std::fputs(message, stderr);
        std::fputc('\n', stderr);
    }
}
