// SPDX-License-Identifier: GPL-3.0-or-later
#include "ui/errorbox.h"

#include "quiz/error.h"

#include "ui/screenful.h"
#include "ui/startmemory.h"

#include <QApplication>
#include <QMessageBox>

#include <cstdio>
#include <string_view>

namespace ui {

namespace {

// More than the box, its fonts and its text take.
constexpr std::size_t BoxNeed = std::size_t{32} << 20;

void showErrorBox(std::string_view message)
{
    const QString text = QString::fromStdString(quiz::withFullStop(std::string(utf8Start(message, screenfulBytes()))));
    QMessageBox box(QMessageBox::Critical, QCoreApplication::applicationName(), text, QMessageBox::Ok);
    box.setObjectName(QStringLiteral("ErrorBox"));
    box.setTextFormat(Qt::PlainText);
    box.setWindowModality(Qt::ApplicationModal);
    box.exec();
}

} // namespace

void reportError(const char *message) noexcept
{
    // The fonts under a box crash rather than fail where an allocation fails, so a box is made
    // only with room for it.
    if (qobject_cast<QApplication *>(QCoreApplication::instance()) && addressSpaceLeft(BoxNeed)) {
        try {
            showErrorBox(message);
            return;
        } catch (...) {
        }
    }
    // Nothing here allocates: stderr is unbuffered.
    std::fputs(message, stderr);
    std::fputc('\n', stderr);
}

int outOfMemoryAtStart() noexcept
{
    reportError(OutOfMemoryAtStartMessage);
    return 1;
}

} // namespace ui
