// SPDX-License-Identifier: GPL-3.0-or-later
#include "quiz/textfile.h"

#include "quiz/linescan.h"

namespace quiz {

namespace {

constexpr char LineFeed = '\n';

} // namespace

LineReader::LineReader(std::string_view bytes) : at_(bytes.data()), end_(bytes.data() + bytes.size()) {}

LineReader::LineReader(GrowingBytes &bytes) : source_(&bytes)
{
    const std::string_view got = bytes.got();
    at_ = got.data();
    end_ = got.data() + got.size();
}

bool LineReader::grow()
{
    if (!source_)
        return false;
    if (!source_->more()) {
        source_ = nullptr;
        return false;
    }
    const std::string_view got = source_->got();
    end_ = got.data() + got.size();
    return true;
}

bool LineReader::endReached()
{
    while (at_ == end_ && grow()) {
    }
    // A Ctrl-Z where a line would start ends the file there, not after one more empty line.
    if (at_ != end_ && *at_ == EndOfFile) {
        end_ = at_;
        source_ = nullptr;
    }
    return at_ == end_;
}

std::string_view LineReader::next()
{
    const char *stop = lineEnd(at_, end_);
    while (stop == end_ && grow())
        stop = lineEnd(stop, end_);
    const std::string_view line(at_, static_cast<std::size_t>(stop - at_));
    if (stop == end_ || *stop == EndOfFile) {
        at_ = end_ = stop;
        source_ = nullptr;
        return line;
    }
    at_ = stop + 1;
    if (at_ == end_)
        grow(); // the LF that belongs to the CR may be in the next piece
    if (at_ != end_ && *at_ == LineFeed)
        ++at_;
    return line;
}

} // namespace quiz
