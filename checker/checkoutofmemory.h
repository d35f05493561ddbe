// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "quiz/outofmemory.h"

#include <exception>
#include <string>
#include <utility>

namespace checker {

// Memory ran out while the checker held one of the test's files: the check cannot go on, and
// the teacher is told which file it was. Not a quiz::OutOfMemory, which is one read's error:
// this one ends the whole check (messages::checkOutOfMemory).
class CheckOutOfMemory : public std::exception {
public:
    explicit CheckOutOfMemory(std::string file) : file_(std::move(file)) {}
    const char *what() const noexcept override { return "out of memory"; }
    const std::string &file() const { return file_; }

private:
    std::string file_;
};

// Runs a pass over one file; an allocation failing inside it becomes CheckOutOfMemory naming
// the file. By the time it is caught the pass's buffers are gone, so the name fits again.
template <class Pass>
decltype(auto) passOverFile(const std::string &file, Pass &&pass)
{
    try {
        return quiz::readingFile(file, std::forward<Pass>(pass));
    } catch (const quiz::OutOfMemory &) {
        throw CheckOutOfMemory(file);
    }
}

} // namespace checker
