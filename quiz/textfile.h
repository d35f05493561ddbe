// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "quiz/linescan.h" // EndOfFile

#include <string_view>

namespace quiz {

// Bytes that come a piece at a time, each after the ones before in the same block: more() adds
// the next piece and gives false once there is none.
class GrowingBytes {
public:
    virtual std::string_view got() const = 0;
    virtual bool more() = 0;

protected:
    ~GrowingBytes() = default;
};

// Splits a whole file's bytes into lines, one at a time. A CR ends a line and one LF right after
// it belongs to that line end; a lone LF stays in the text; 0x1A ends the file. A final line
// break adds no empty line, and empty input has no lines. Lines keep their bytes unchanged: they
// are views into bytes, valid while bytes are. One at a time, so that a reader keeps only what
// it needs: a file of millions of empty lines then costs no more than its bytes.
class LineReader {
public:
    explicit LineReader(std::string_view bytes);
    // The bytes of a file as they come: each line is read only once it is asked for, so a reader
    // that stops early stops the reading there.
    explicit LineReader(GrowingBytes &bytes);
    bool atEnd() { return (at_ == end_ || *at_ == EndOfFile) && endReached(); }
    std::string_view next(); // only while !atEnd()

private:
    bool grow();
    bool endReached();

    const char *at_ = nullptr;
    const char *end_ = nullptr;      // the end of the bytes so far, or the Ctrl-Z once it is found
    GrowingBytes *source_ = nullptr; // none once it has ended
};

} // namespace quiz
