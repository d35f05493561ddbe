#pragma once

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>

namespace checker {

// A line saved in UTF-8 instead of Windows-1251: valid UTF-8 throughout, with a Cyrillic
// letter in it or, on a file's first line, the byte order mark in front.
bool looksLikeUtf8(std::string_view line, bool firstLine);

struct Uncodable {
    std::size_t column = 0; // 1-based, counted in characters after the byte order mark
    char32_t codePoint = 0;
    std::string character;  // its UTF-8
};

// A UTF-8 line in Windows-1251, the byte order mark dropped; or the first character that
// Windows-1251 cannot hold (the core's converter would quietly make it a '?').
struct Recoding {
    std::string bytes;
    std::optional<Uncodable> uncodable;
};
Recoding recodeToCp1251(std::string_view utf8, bool firstLine);

} // namespace checker
