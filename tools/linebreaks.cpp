/*
 * Cuts a file's bytes into lines at CR LF, a lone CR or a lone LF, and joins them again with CR
 * LF; everything from the first Ctrl-Z on is set aside before the cutting and put back unchanged.
 */
#include "linebreaks.h"

namespace checker {

EditorText splitAtAnyLineEnd(std::string_view bytes)
{
    EditorText text;
    if (const auto stop = bytes.find('\x1A'); stop != std::string_view::npos) {
        text.tail = bytes.substr(stop);
        bytes = bytes.substr(0, stop);
    }
    std::size_t pos = 0;
    while (pos < bytes.size()) {
        const auto end = bytes.find_first_of("\r\n", pos);
        if (end == std::string_view::npos) {
            text.lines.push_back({std::string(bytes.substr(pos)), LineEnd::None});
            break;
        }
        EditorLine line{std::string(bytes.substr(pos, end - pos)), LineEnd::Lf};
        pos = end + 1;
        if (bytes[end] == '\r') {
            // CR LF has to count as one end: taken as two, "a\r\nb" would gain an empty line
            // between a and b.
            const bool pair = pos < bytes.size() && bytes[pos] == '\n';
            line.end = pair ? LineEnd::CrLf : LineEnd::Cr;
            pos += pair ? 1 : 0;
        }
        text.lines.push_back(std::move(line));
    }
    return text;
}

std::string joinedWithCrLf(const EditorText &text)
{
    std::string bytes;
    for (const auto &line : text.lines) {
        bytes += line.text;
        if (line.end != LineEnd::None)
            bytes += "\r\n";
    }
    return bytes + text.tail;
}

} // namespace checker
