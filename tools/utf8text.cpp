#include "utf8text.h"

#include "quiz/cp1251.h"
#include "quiz/utf8.h"

namespace checker {

namespace {

constexpr std::string_view ByteOrderMark = "\xEF\xBB\xBF";

bool isCyrillic(char32_t c)
{
    return c >= 0x0400 && c <= 0x052F;
}

bool hasCp1251Form(char32_t c)
{
    // The converter writes '?' for what it cannot encode, so a '?' back means there is no form.
    std::string one;
    quiz::appendUtf8(one, c);
    return c == U'?' || quiz::utf8ToCp1251(one) != "?";
}

} // namespace

bool looksLikeUtf8(std::string_view line, bool firstLine)
{
    // Windows-1251 text nearly never passes as a whole: its small letters are UTF-8 lead bytes
    // that need continuation bytes after them, and those are rare letters and punctuation.
    const bool marked = firstLine && line.starts_with(ByteOrderMark);
    bool cyrillic = false;
    while (!line.empty()) {
        const auto decoded = quiz::decodeUtf8(line);
        if (!decoded.valid)
            return false;
        cyrillic = cyrillic || isCyrillic(decoded.codePoint);
        line.remove_prefix(decoded.length);
    }
    return marked || cyrillic;
}

Recoding recodeToCp1251(std::string_view utf8, bool firstLine)
{
    if (firstLine && utf8.starts_with(ByteOrderMark))
        utf8.remove_prefix(ByteOrderMark.size());
    std::size_t column = 1;
    for (std::string_view rest = utf8; !rest.empty(); ++column) {
        const auto decoded = quiz::decodeUtf8(rest);
        if (!hasCp1251Form(decoded.codePoint))
            return {{}, Uncodable{column, decoded.codePoint, std::string(rest.substr(0, decoded.length))}};
        rest.remove_prefix(decoded.length);
    }
    return {quiz::utf8ToCp1251(utf8), std::nullopt};
}

} // namespace checker
