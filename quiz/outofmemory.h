// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "quiz/error.h"

#include <new>
#include <string>
#include <utility>

namespace quiz {

// Memory ran out while a file was read: told like any failure to read it, naming the file as
// the caller named it. Whoever reports it in its own words finds the name in file().
class OutOfMemory : public Error {
public:
    explicit OutOfMemory(const std::string &file);
    const std::string &file() const { return file_; }

private:
    std::string file_;
};

// The same error, for whoever tells of it without having caught it.
OutOfMemory outOfMemoryReading(const std::string &file);

// Runs step, which reads the file at path; an allocation that fails on the way becomes
// OutOfMemory(path). By the time it is made, the step's buffers are gone, so the message fits.
template <typename Step>
decltype(auto) readingFile(const std::string &path, Step &&step)
{
    try {
        return std::forward<Step>(step)();
    } catch (const std::bad_alloc &) {
        throw OutOfMemory(path);
    }
}

} // namespace quiz
