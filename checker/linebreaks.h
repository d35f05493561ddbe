// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <string_view>

namespace checker {

// Line ends as an editor sees them, for rewriting a file: CR LF, a lone CR and a lone LF all
// end a line here (the program's reader keeps a lone LF inside the line).
enum class LineEnd { None, CrLf, Cr, Lf };

struct EditorLine {
    std::string_view text;
    LineEnd end = LineEnd::None; // None only on a last line without a break
};

// The lines one at a time, as views into bytes, up to the first Ctrl-Z; what follows it is the
// tail, which the program never reads and a rewrite keeps as it is.
class EditorLineReader {
public:
    explicit EditorLineReader(std::string_view bytes);
    bool atEnd() const { return pos_ >= bytes_.size(); }
    EditorLine next(); // only while !atEnd()
    std::string_view tail() const { return tail_; }

private:
    std::string_view bytes_;
    std::string_view tail_;
    std::size_t pos_ = 0;
    // Where the next LF and the next CR stand, each looked for again only once passed: a file
    // of lone CRs is not searched to its end for an LF at every line.
    std::size_t nextLf_ = 0;
    std::size_t nextCr_ = 0;
};

} // namespace checker
