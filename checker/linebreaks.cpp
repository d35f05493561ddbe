// SPDX-License-Identifier: GPL-3.0-or-later
#include "checker/linebreaks.h"

#include "quiz/textfile.h"

#include <algorithm>

namespace checker {

EditorLineReader::EditorLineReader(std::string_view bytes) : bytes_(bytes)
{
    if (const auto stop = bytes_.find(quiz::EndOfFile); stop != std::string_view::npos) {
        // The tail starts with the Ctrl-Z itself, so adding it after the lines restores the mark
        // too.
        tail_ = bytes_.substr(stop);
        bytes_ = bytes_.substr(0, stop);
    }
    nextLf_ = bytes_.find('\n');
    nextCr_ = bytes_.find('\r');
}

EditorLine EditorLineReader::next()
{
    // Two memchr passes rather than find_first_of, which looks each byte up in the set.
    if (nextLf_ < pos_)
        nextLf_ = bytes_.find('\n', pos_);
    // npos is the largest value, so a break not found is never searched for again, and min picks
    // the other.
    if (nextCr_ < pos_)
        nextCr_ = bytes_.find('\r', pos_);
    const auto end = std::min(nextLf_, nextCr_);
    if (end == std::string_view::npos) {
        const EditorLine last{bytes_.substr(pos_), LineEnd::None};
        pos_ = bytes_.size();
        return last;
    }
    EditorLine line{bytes_.substr(pos_, end - pos_), LineEnd::Lf};
    pos_ = end + 1;
    if (bytes_[end] == '\r') {
        // In "a\r\nb" the CR at 1 comes first, the LF at 2 pairs with it, and the next line starts
        // at 3.
        const bool pair = pos_ < bytes_.size() && bytes_[pos_] == '\n';
        line.end = pair ? LineEnd::CrLf : LineEnd::Cr;
        pos_ += pair ? 1 : 0;
    }
    return line;
}

} // namespace checker
