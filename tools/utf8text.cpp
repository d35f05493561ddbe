#include "utf8text.h"

#include "quiz/cp1251.h"
#include "quiz/textfile.h"
#include "quiz/utf8.h"

#include <algorithm>
#include <array>

namespace checker {

namespace {


// What Ukrainian text is made of beyond ASCII: the letters of the Ukrainian and Russian
// alphabets and the punctuation that editors put in.
bool isUkrainianText(char32_t c)
{
    constexpr std::array<char32_t, 24> Others = {
        U'Ё', U'ё', U'Є', U'є', U'І', U'і', U'Ї', U'ї', U'Ґ', U'ґ', U'«', U'»',
        U'–', U'—', U'…', U'’', U'‘', U'“', U'”', U'„', U'№', U'\u00A0', U'°', U'ʼ',
    };
    return (c >= U'А' && c <= U'я') || std::find(Others.begin(), Others.end(), c) != Others.end();
}

bool bytesReadAsUkrainian(std::string_view bytes)
{
    const std::string utf8 = quiz::cp1251ToUtf8(bytes);
    for (std::string_view rest = utf8; !rest.empty();) {
        const auto decoded = quiz::decodeUtf8(rest);
        if (!isUkrainianText(decoded.codePoint))
            return false;
        rest.remove_prefix(decoded.length);
    }
    return true;
}

std::string_view readPart(std::string_view bytes)
{
    return bytes.substr(0, bytes.find(quiz::EndOfFile));
}

bool hasCp1251Form(char32_t c)
{
    // The converter writes '?' for what it cannot encode, so a '?' back means there is no form.
    std::string one;
    quiz::appendUtf8(one, c);
    return c == U'?' || quiz::utf8ToCp1251(one) != "?";
}

} // namespace

bool isValidUtf8(std::string_view text)
{
    while (!text.empty()) {
        const auto decoded = quiz::decodeUtf8(text);
        if (!decoded.valid)
            return false;
        text.remove_prefix(decoded.length);
    }
    return true;
}

namespace {

struct Votes {
    bool valid = true;
    std::size_t forUtf8 = 0;
    std::size_t forCp1251 = 0;
};

Votes votesOf(std::string_view bytes)
{
    // Each character above ASCII votes for the reading in which it is Ukrainian text and the
    // other is not. Windows-1251 passes as UTF-8 only in capitals followed by a sign ("Т–34",
    // "Сі"), which decode to letters of other alphabets; "РІ" is "в" either way and votes for
    // neither. Real UTF-8 reads in Windows-1251 as "Р" and "С" with odd signs after them.
    Votes votes;
    while (!bytes.empty()) {
        const auto decoded = quiz::decodeUtf8(bytes);
        if (!decoded.valid)
            return {false, 0, 0};
        if (decoded.length > 1) {
            const bool asUtf8 = isUkrainianText(decoded.codePoint);
            const bool asCp1251 = bytesReadAsUkrainian(bytes.substr(0, decoded.length));
            votes.forUtf8 += asUtf8 && !asCp1251 ? 1 : 0;
            votes.forCp1251 += asCp1251 && !asUtf8 ? 1 : 0;
        }
        bytes.remove_prefix(decoded.length);
    }
    return votes;
}

} // namespace

bool isUtf8File(std::string_view bytes)
{
    bytes = readPart(bytes);
    if (bytes.starts_with(ByteOrderMark))
        return true;
    const auto votes = votesOf(bytes);
    return votes.valid && votes.forUtf8 > votes.forCp1251;
}

bool isMeantAsUtf8(std::string_view bytes)
{
    bytes = readPart(bytes);
    if (bytes.starts_with(ByteOrderMark))
        return true;
    const auto votes = votesOf(bytes);
    return votes.valid && votes.forUtf8 >= votes.forCp1251;
}

bool lineNeedsRecoding(std::string_view line, bool firstLine)
{
    return (firstLine && line.starts_with(ByteOrderMark)) ||
           std::any_of(line.begin(), line.end(), [](char c) { return static_cast<unsigned char>(c) >= 0x80; });
}

Recoding recodeToCp1251(std::string_view utf8, bool firstLine)
{
    if (firstLine && utf8.starts_with(ByteOrderMark))
        utf8.remove_prefix(ByteOrderMark.size());
    std::size_t column = 1;
    for (std::string_view rest = utf8; !rest.empty(); ++column) {
        const auto decoded = quiz::decodeUtf8(rest);
        const std::string character(rest.substr(0, decoded.length));
        if (!decoded.valid)
            return {{}, Uncodable{column, 0, character, true}};
        if (!hasCp1251Form(decoded.codePoint))
            return {{}, Uncodable{column, decoded.codePoint, character, false}};
        rest.remove_prefix(decoded.length);
    }
    return {quiz::utf8ToCp1251(utf8), std::nullopt};
}

} // namespace checker
