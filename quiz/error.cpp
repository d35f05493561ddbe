// SPDX-License-Identifier: GPL-3.0-or-later
#include "quiz/error.h"

namespace quiz {

std::string withFullStop(std::string message)
{
    // Compared as a byte: the last byte of a multibyte UTF-8 character is 0x80 or more, so a
    // message ending in a Cyrillic letter gets its stop like one ending in a Latin one.
    if (!message.empty() && static_cast<unsigned char>(message.back()) > '.')
        message += '.';
    return message;
}

} // namespace quiz
