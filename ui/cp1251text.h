// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "quiz/cp1251.h"

#include <QString>
#include <string_view>

namespace ui {

// Test files hold Windows-1251 bytes; this is where they become text on screen.
// Straight to UTF-16: a question can be tens of megabytes, and it is shown at once.
inline QString fromTestText(std::string_view bytes)
{
    QString text(static_cast<qsizetype>(bytes.size()), Qt::Uninitialized);
    auto *out = reinterpret_cast<char16_t *>(text.data());
    for (const char byte : bytes)
        *out++ = quiz::Cp1251CodeUnits[static_cast<unsigned char>(byte)];
    return text;
}

} // namespace ui
