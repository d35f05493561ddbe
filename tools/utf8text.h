#pragma once

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>

namespace checker {

// Marks a file as UTF-8 when it comes first; a recoded copy goes without it.
inline constexpr std::string_view ByteOrderMark = "\xEF\xBB\xBF";

// Whether a file was saved in UTF-8 instead of Windows-1251, judged on the whole of what the
// program reads (up to a Ctrl-Z): a byte order mark in front, or valid UTF-8 throughout whose
// characters read as Ukrainian text in UTF-8 more often than its bytes do in Windows-1251.
// A tie is Windows-1251: a file that could be either is never converted.
bool isUtf8File(std::string_view bytes);

// For a file meant to be UTF-8 (one made for a learning platform): valid UTF-8 throughout and
// reading as Ukrainian text no less in UTF-8 than in Windows-1251, so a tie is UTF-8 here.
bool isMeantAsUtf8(std::string_view bytes);

// A line of a UTF-8 file that the program shows wrong: anything above ASCII in it, or the
// byte order mark on the first line.
bool lineNeedsRecoding(std::string_view line, bool firstLine);

bool isValidUtf8(std::string_view text);

struct Uncodable {
    std::size_t column = 0; // 1-based, counted in characters after the byte order mark
    char32_t codePoint = 0;
    std::string character;  // its UTF-8, or the bytes that are not UTF-8 at all
    bool malformed = false; // the bytes are no UTF-8 character (a marked file with stray bytes)
};

// A UTF-8 line in Windows-1251, the byte order mark dropped; or the first character that
// Windows-1251 cannot hold (the core's converter would quietly make it a '?').
struct Recoding {
    std::string bytes;
    std::optional<Uncodable> uncodable;
};
Recoding recodeToCp1251(std::string_view utf8, bool firstLine);

} // namespace checker
