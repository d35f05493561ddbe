// SPDX-License-Identifier: GPL-3.0-or-later
#include "checker/linebreaks.h"

#include "quiz/textfile.h"

namespace checker {

EditorLineReader::EditorLineReader(std::string_view bytes) : bytes_(bytes)
{
    if (const auto stop = bytes_.find(quiz::EndOfFile); stop != std::string_view::npos) {
        tail_ = bytes_.substr(stop);
        bytes_ = bytes_.substr(0, stop);
    }
}

EditorLine EditorLineReader::next()
{
    // Two memchr passes rather than find_first_of, which looks each byte up in the set.
    const auto lf = bytes_.find('\n', pos_);
    const auto cr = bytes_.substr(0, lf).find('\r', pos_);
    const auto end = cr != std::string_view::npos ? cr : lf;
    if (end == std::string_view::npos) {
        const EditorLine last{bytes_.substr(pos_), LineEnd::None};
        pos_ = bytes_.size();
        return last;
    }
    EditorLine line{bytes_.substr(pos_, end - pos_), LineEnd::Lf};
    pos_ = end + 1;
    if (bytes_[end] == '\r') {
        const bool pair = pos_ < bytes_.size() && bytes_[pos_] == '\n';
        line.end = pair ? LineEnd::CrLf : LineEnd::Cr;
        pos_ += pair ? 1 : 0;
    }
    return line;
}

} // namespace checker
