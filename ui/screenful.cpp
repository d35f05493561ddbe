// SPDX-License-Identifier: GPL-3.0-or-later
#include "ui/screenful.h"

#include "ui/widgets/drawing.h"

#include <QApplication>
#include <QFontMetrics>
#include <QScreen>

#include <algorithm>

namespace ui {

std::size_t screenfulBytes()
{
    const QFont font = QApplication::font();
    // At least one pixel, so that the division below never divides by zero.
    const qsizetype lineHeight = std::max(QFontMetrics(font).lineSpacing(), 1);
    qsizetype most = 0;
    for (const QScreen *screen : QGuiApplication::screens()) {
        const QSize size = screen->size();
        // The added line covers the partly visible one: 1080 pixels at 20 a line give 54 + 1 = 55
        // lines, each as wide as the screen.
        most = std::max(most, (size.height() / lineHeight + 1) * widgets::mostVisibleCharacters(font, size.width()));
    }
    // A character is up to four bytes. With no screen known, a large one.
    return 4 * static_cast<std::size_t>(most > 0 ? most : std::size_t{1} << 20);
}

std::string_view utf8Start(std::string_view text, std::size_t most)
{
    std::size_t cut = std::min(most, text.size());
    // A byte of the form 10xxxxxx continues a character. With "a" and a two-byte character, a
    // limit of 2 steps back to 1 and returns "a".
    while (cut < text.size() && cut > 0 && (static_cast<unsigned char>(text[cut]) & 0xC0) == 0x80)
        --cut;
    return text.substr(0, cut);
}

} // namespace ui
