#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace checker {

// Line ends as an editor sees them, for rewriting a file: CR LF, a lone CR and a lone LF all
// end a line here (the program's reader keeps a lone LF inside the line).
enum class LineEnd { None, CrLf, Cr, Lf };

struct EditorLine {
    std::string text;
    LineEnd end = LineEnd::None; // None only on a last line without a break
};

struct EditorText {
    std::vector<EditorLine> lines;
    std::string tail; // from the first Ctrl-Z on: the program never reads it, so it stays as it is
};

EditorText splitAtAnyLineEnd(std::string_view bytes);

// Every line end written as CR LF; a last line without a break stays without one.
std::string joinedWithCrLf(const EditorText &text);

} // namespace checker
