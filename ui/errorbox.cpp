#include "errorbox.h"

#include "quiz/error.h"

#include "startmemory.h"
#include "widgets/drawing.h"

#include <QApplication>
#include <QFontMetrics>
#include <QMessageBox>
#include <QScreen>

#include <cstdio>
#include <string_view>

namespace {

// More than the box, its fonts and its text take.
constexpr std::size_t BoxNeed = std::size_t{32} << 20;

// At most as much of message as the box could show on the largest screen, cut where a UTF-8
// character starts; the message as given where no screen is known.
std::string_view shownPart(std::string_view message)
{
    qsizetype most = qsizetype(message.size());
    for (const QScreen *screen : QGuiApplication::screens()) {
        const QSize size = screen->size();
        const qsizetype lines = size.height() / std::max(QFontMetrics(QApplication::font()).lineSpacing(), 1) + 1;
        most = std::min(most, lines * mostVisibleCharacters(QApplication::font(), size.width()));
    }
    auto cut = static_cast<std::size_t>(most);
    while (cut < message.size() && (static_cast<unsigned char>(message[cut]) & 0xC0) == 0x80)
        --cut;
    return message.substr(0, cut);
}

void showErrorBox(std::string_view message)
{
    const QString text = QString::fromStdString(quiz::withFullStop(std::string(shownPart(message))));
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
