#pragma once

#include "quiz/cp1251.h"

#include <QString>
#include <string_view>

// Test files hold Windows-1251 bytes; this is where they become text on screen.
inline QString fromTestText(std::string_view bytes)
{
    return QString::fromStdString(quiz::cp1251ToUtf8(bytes));
}
