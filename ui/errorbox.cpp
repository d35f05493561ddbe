#include "errorbox.h"

#include "quiz/error.h"

#include <QCoreApplication>
#include <QMessageBox>

#include <cstdio>

namespace {

void showErrorBox(const QString &message)
{
    const QString text = QString::fromStdString(quiz::withFullStop(message.toStdString()));
    QMessageBox box(QMessageBox::Critical, QCoreApplication::applicationName(), text, QMessageBox::Ok);
    box.setObjectName(QStringLiteral("ErrorBox"));
    box.setTextFormat(Qt::PlainText);
    box.setWindowModality(Qt::ApplicationModal);
    box.exec();
}

} // namespace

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
