// SPDX-License-Identifier: GPL-3.0-or-later
#include "quiz/outofmemory.h"

namespace quiz {

// Builds the out-of-memory error, putting the file name into the message and keeping it
// separately.
OutOfMemory::OutOfMemory(const std::string &file)
    : Error("Недостатньо пам'яті, щоб прочитати файл " + file), file_(file)
{}

OutOfMemory outOfMemoryReading(const std::string &file)
{
    return OutOfMemory(file);
}

} // namespace quiz
