// SPDX-License-Identifier: GPL-3.0-or-later
#include "quiz/textfile.h"

#include "quiz/linescan.h"


namespace quiz {

namespace {

constexpr char LineFeed = '\n';

} // namespace

LineReader::LineReader(std::string_view bytes) : at_(bytes.data()), end_(bytes.data() + bytes.size())
{
    if (at_ != end_ && *at_ == EndOfFile)
        end_ = at_;
}

std::string_view LineReader::next()
{
    const char *const stop = lineEnd(at_, end_);
    const std::string_view line(at_, static_cast<std::size_t>(stop - at_));
    if (stop == end_ || *stop == EndOfFile) {
        at_ = end_ = stop;
        return line;
    }
    at_ = stop + 1;
    if (at_ != end_ && *at_ == LineFeed)
        ++at_;
    // A Ctrl-Z right after a line break ends the file there, not after one more empty line.
    if (at_ != end_ && *at_ == EndOfFile)
        end_ = at_;
    return line;
}

} // namespace quiz
