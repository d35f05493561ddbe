// SPDX-License-Identifier: GPL-3.0-or-later
#include "checker/utf8text.h"

#include "checker/linebreaks.h"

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
    if (c >= U'А' && c <= U'я')
        return true;
    constexpr std::array<char32_t, 24> Others = {
        U'Ё', U'ё', U'Є', U'є', U'І', U'і', U'Ї', U'ї', U'Ґ', U'ґ',      U'«', U'»',
        U'–', U'—', U'…', U'’', U'‘', U'“', U'”', U'„', U'№', U'\u00A0', U'°', U'ʼ',
    };
    return std::find(Others.begin(), Others.end(), c) != Others.end();
}

bool bytesReadAsUkrainian(std::string_view bytes)
{
    // Which bytes are Ukrainian text in Windows-1251, worked out once.
    static const auto Ukrainian = [] {
        std::array<bool, 256> table{};
        for (unsigned b = 0; b < 256; ++b)
            table[b] = isUkrainianText(quiz::cp1251CodeUnit(static_cast<unsigned char>(b)));
        return table;
    }();
    return std::all_of(bytes.begin(), bytes.end(), [](char c) { return Ukrainian[static_cast<unsigned char>(c)]; });
}

std::string_view readPart(std::string_view bytes)
{
    return bytes.substr(0, bytes.find(quiz::EndOfFile));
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

// A UTF-8 form that the strict decoder refuses (an overlong form, a surrogate, a value past
// U+10FFFF): a lead byte with all the continuation bytes it asks for. Windows-1251 text seldom
// looks so, since its letters are not followed by continuation bytes that often.
std::size_t formedLength(std::string_view bytes)
{
    const auto lead = static_cast<unsigned char>(bytes[0]);
    const std::size_t length = lead >= 0xC0 && lead <= 0xDF   ? 2
                               : lead >= 0xE0 && lead <= 0xEF ? 3
                               : lead >= 0xF0 && lead <= 0xF7 ? 4
                                                              : 0;
    if (length == 0 || bytes.size() < length)
        return 0;
    for (std::size_t i = 1; i < length; ++i) {
        if ((static_cast<unsigned char>(bytes[i]) & 0xC0) != 0x80)
            return 0;
    }
    return length;
}

// One step through a line: a character, or the bytes of one damaged spot.
struct Step {
    quiz::Decoded decoded;
    bool formed = false; // a damaged spot shaped as UTF-8 (see formedLength)
};

Step slowStep(std::string_view bytes)
{
    auto decoded = quiz::decodeUtf8(bytes);
    if (decoded.valid)
        return {decoded, false};
    if (const auto formed = formedLength(bytes); formed != 0)
        return {{0, formed, false}, true};
    return {decoded, false};
}

// ASCII, two-byte characters (Cyrillic) and a high byte with no continuation after it
// (Windows-1251 text) are told here, as they make most of a text.
inline Step stepOf(std::string_view bytes)
{
    const auto lead = static_cast<unsigned char>(bytes[0]);
    if (lead < 0x80)
        return {{lead, 1, true}, false};
    const bool continued = bytes.size() >= 2 && (static_cast<unsigned char>(bytes[1]) & 0xC0) == 0x80;
    if (!continued)
        return {{0, 1, false}, false};
    if (lead >= 0xC2 && lead <= 0xDF)
        return {
            {static_cast<char32_t>(((lead & 0x1Fu) << 6) | (static_cast<unsigned char>(bytes[1]) & 0x3Fu)), 2, true},
            false};
    return slowStep(bytes);
}

// What a line's characters above ASCII say of its encoding. Each votes for the reading in
// which it is Ukrainian text and the other is not. Windows-1251 passes as UTF-8 only in
// capitals followed by a sign ("Т–34", "Сі"), which decode to letters of other alphabets; "РІ"
// is "в" either way and votes for neither. Real UTF-8 reads in Windows-1251 as "Р" and "С"
// with odd signs after them.
struct Votes {
    std::size_t forUtf8 = 0;
    std::size_t forCp1251 = 0;
    std::size_t damaged = 0; // spots that are no UTF-8
    bool formed = false;     // one of them is shaped as UTF-8
};

Votes votesOf(std::string_view bytes)
{
    Votes votes;
    while (!bytes.empty()) {
        if (const auto run = quiz::asciiRun(bytes); run > 0) { // ASCII votes for neither
            bytes.remove_prefix(run);
            continue;
        }
        const auto step = stepOf(bytes);
        const auto length = step.decoded.length;
        if (!step.decoded.valid) {
            ++votes.damaged;
            votes.formed = votes.formed || step.formed;
        } else if (length > 1) {
            const bool asUtf8 = isUkrainianText(step.decoded.codePoint);
            const bool asCp1251 = bytesReadAsUkrainian(bytes.substr(0, length));
            votes.forUtf8 += asUtf8 && !asCp1251 ? 1 : 0;
            votes.forCp1251 += asCp1251 && !asUtf8 ? 1 : 0;
        }
        bytes.remove_prefix(length);
    }
    return votes;
}

// How a line reads on its own: Plain when it is ASCII, std::nullopt when only the file can
// tell. Damaged UTF-8 is told by the UTF-8 letters around the damage: Windows-1251 text makes
// them seldom, and never many.
std::optional<LineCoding> ownCoding(const Votes &votes)
{
    if (votes.damaged > 0)
        return votes.forUtf8 > 0 ? std::optional(LineCoding::DamagedUtf8) : std::nullopt;
    if (votes.forUtf8 != votes.forCp1251)
        return votes.forUtf8 > votes.forCp1251 ? LineCoding::Utf8 : LineCoding::Windows1251;
    return std::nullopt;
}

std::string_view withoutMark(std::string_view line, bool firstLine)
{
    if (firstLine && line.starts_with(ByteOrderMark))
        line.remove_prefix(ByteOrderMark.size());
    return line;
}

} // namespace

FileCoding::FileCoding(std::string_view bytes, TieGoesTo tie)
{
    bytes = readPart(bytes);
    marked_ = bytes.starts_with(ByteOrderMark);
    std::size_t utf8Lines = 0;
    std::size_t cp1251Lines = 0;
    bool first = true;
    for (EditorLineReader lines(bytes); !lines.atEnd(); first = false) {
        const auto line = withoutMark(lines.next().text, first);
        const auto votes = votesOf(line);
        const auto own = ownCoding(votes);
        if (own == LineCoding::Utf8 || own == LineCoding::DamagedUtf8)
            ++utf8Lines;
        else if (own == LineCoding::Windows1251 || (votes.damaged > 0 && !votes.formed))
            ++cp1251Lines;
    }
    utf8_ = marked_ || utf8Lines > cp1251Lines || (tie == TieGoesTo::Utf8 && utf8Lines == cp1251Lines);
}

FileCoding FileCoding::allUtf8()
{
    FileCoding coding;
    coding.utf8_ = true;
    coding.forced_ = true;
    return coding;
}

LineCoding FileCoding::of(std::string_view line, bool firstLine) const
{
    if (!lineNeedsRecoding(line, firstLine))
        return LineCoding::Plain;
    const auto votes = votesOf(withoutMark(line, firstLine));
    if (votes.damaged > 0) {
        // A marked file claims UTF-8 for every line, and so does a UTF-8 file for a spot shaped so.
        const bool damaged = forced_ || marked_ || votes.forUtf8 > 0 || (utf8_ && votes.formed);
        return damaged ? LineCoding::DamagedUtf8 : LineCoding::Windows1251;
    }
    if (forced_ || marked_)
        return LineCoding::Utf8;
    return ownCoding(votes).value_or(utf8_ ? LineCoding::Utf8 : LineCoding::Windows1251);
}

bool isUtf8File(std::string_view bytes)
{
    return FileCoding(bytes).utf8();
}

bool isMeantAsUtf8(std::string_view bytes)
{
    return FileCoding(bytes, TieGoesTo::Utf8).utf8();
}

bool lineNeedsRecoding(std::string_view line, bool firstLine)
{
    return (firstLine && line.starts_with(ByteOrderMark)) ||
           std::any_of(line.begin(), line.end(), [](char c) { return static_cast<unsigned char>(c) >= 0x80; });
}

FileText::FileText(std::string_view bytes, TieGoesTo tie)
    : raw_(bytes), order_(utf16Order(bytes)), decoded_(order_ ? utf16ToUtf8(bytes, *order_) : std::string()),
      coding_(order_ ? FileCoding::allUtf8() : FileCoding(bytes, tie))
{}

bool holdsUtf8Lines(std::string_view bytes)
{
    const FileCoding coding(bytes);
    bool first = true;
    for (quiz::LineReader lines(bytes); !lines.atEnd(); first = false) {
        if (const auto reading = readLine(coding, lines.next(), first); reading.utf8 || reading.damage)
            return true;
    }
    return false;
}

namespace {

// A unit of Ukrainian text: ASCII and Latin-1 but for their control characters other than the
// tab and line ends, Cyrillic, and general punctuation (dashes, quotes, №).
bool isTextUnit(char32_t unit)
{
    const auto high = unit >> 8;
    if (high == 0x00)
        return (unit >= 0x20 && unit < 0x7F) || unit >= 0xA0 || unit == U'\t' || unit == U'\r' || unit == U'\n';
    return high == 0x04 || high == 0x20 || high == 0x21;
}

char32_t unitAt(std::string_view bytes, std::size_t i, ByteOrder order)
{
    const auto a = static_cast<unsigned char>(bytes[i]);
    const auto b = static_cast<unsigned char>(bytes[i + 1]);
    return static_cast<char32_t>(order == ByteOrder::LittleEndian ? a | (b << 8) : (a << 8) | b);
}

// Every unit is text and a line end comes before anything else (a Ctrl-Z above all): the
// fixer's own copies are never taken for UTF-16, since their line ends are CR LF bytes, which
// are no text units, and only a Ctrl-Z's tail could hold more.
bool readsAsUtf16(std::string_view units, ByteOrder order)
{
    if (units.empty() || units.size() % 2 != 0)
        return false;
    bool lineEnd = false;
    for (std::size_t i = 0; i < units.size(); i += 2) {
        const auto unit = unitAt(units, i, order);
        if (!isTextUnit(unit))
            return false;
        lineEnd = lineEnd || unit == U'\n';
    }
    return lineEnd;
}

} // namespace

std::optional<ByteOrder> utf16Order(std::string_view bytes)
{
    // With the mark, or without it: then its line ends and blanks bring NULs, which text in
    // Windows-1251 never holds.
    for (const auto order : {ByteOrder::LittleEndian, ByteOrder::BigEndian}) {
        const std::string_view mark = order == ByteOrder::LittleEndian ? "\xFF\xFE" : "\xFE\xFF";
        if (bytes.starts_with(mark) ? readsAsUtf16(bytes.substr(2), order)
                                    : bytes.find('\0') != std::string_view::npos && readsAsUtf16(bytes, order))
            return order;
    }
    return std::nullopt;
}

std::string utf16ToUtf8(std::string_view bytes, ByteOrder order)
{
    std::string text;
    text.reserve(bytes.size());
    for (std::size_t i = bytes.starts_with("\xFF\xFE") || bytes.starts_with("\xFE\xFF") ? 2 : 0; i + 1 < bytes.size();
         i += 2)
        quiz::appendUtf8(text, unitAt(bytes, i, order));
    return text;
}

std::optional<Uncodable> firstDamage(std::string_view utf8, bool firstLine)
{
    utf8 = withoutMark(utf8, firstLine);
    std::size_t column = 1;
    for (std::string_view rest = utf8; !rest.empty(); ++column) {
        const auto step = stepOf(rest);
        if (!step.decoded.valid)
            return Uncodable{column, 0, std::string(rest.substr(0, step.decoded.length)), true};
        rest.remove_prefix(step.decoded.length);
    }
    return std::nullopt;
}

std::optional<UnshownByte> firstUnshownByte(std::string_view line, LineCoding coding)
{
    const bool utf8 = coding == LineCoding::Utf8 || coding == LineCoding::DamagedUtf8;
    std::size_t column = 1;
    for (std::string_view rest = line; !rest.empty(); ++column) {
        const auto b = static_cast<unsigned char>(rest[0]);
        if ((b < 0x20 && b != '\t' && b != '\n') || b == 0x7F || (b == 0x98 && !utf8))
            return UnshownByte{column, b};
        rest.remove_prefix(utf8 ? stepOf(rest).decoded.length : 1);
    }
    return std::nullopt;
}

LineReading readLine(const FileCoding &coding, std::string_view line, bool firstLine)
{
    LineReading reading;
    std::size_t before = 0; // characters of the pieces before, and their line feeds
    for (std::size_t start = 0;;) {
        const auto end = line.find('\n', start);
        const auto piece = line.substr(start, end == std::string_view::npos ? end : end - start);
        const bool first = firstLine && start == 0;
        const auto pieceCoding = coding.of(piece, first);
        reading.utf8 = reading.utf8 || pieceCoding == LineCoding::Utf8;
        reading.windows1251 = reading.windows1251 || pieceCoding == LineCoding::Windows1251;
        if (pieceCoding == LineCoding::DamagedUtf8 && !reading.damage) {
            reading.damage = firstDamage(piece, first);
            reading.damage->column += before;
        }
        if (const auto unshown = reading.unshown ? std::nullopt : firstUnshownByte(piece, pieceCoding)) {
            reading.unshown = unshown;
            reading.unshown->column += before;
        }
        if (end == std::string_view::npos)
            return reading;
        const bool utf8 = pieceCoding == LineCoding::Utf8 || pieceCoding == LineCoding::DamagedUtf8;
        for (std::string_view rest = withoutMark(piece, first); !rest.empty(); ++before)
            rest.remove_prefix(utf8 ? stepOf(rest).decoded.length : 1);
        before += 1;
        start = end + 1;
    }
}

Recoding recodeToCp1251(std::string_view utf8, bool firstLine)
{
    Recoding recoding;
    recoding.bytes.reserve(utf8.size());
    std::size_t column = 1;
    for (std::string_view rest = withoutMark(utf8, firstLine); !rest.empty(); ++column) {
        if (const auto run = quiz::asciiRun(rest); run > 0) {
            recoding.bytes += rest.substr(0, run);
            rest.remove_prefix(run);
            column += run - 1;
            continue;
        }
        const auto decoded = stepOf(rest).decoded;
        const auto byte = decoded.valid ? quiz::cp1251Byte(decoded.codePoint) : std::nullopt;
        if (!byte) {
            const std::string character(rest.substr(0, decoded.length));
            return {{}, Uncodable{column, decoded.valid ? decoded.codePoint : 0, character, !decoded.valid}};
        }
        recoding.bytes += *byte;
        rest.remove_prefix(decoded.length);
    }
    return recoding;
}

std::string utf8OfLine(const FileCoding &coding, std::string_view line, bool firstLine)
{
    std::string text;
    for (std::size_t start = 0;;) {
        const auto end = line.find('\n', start);
        const auto piece = line.substr(start, end == std::string_view::npos ? end : end - start);
        const bool first = firstLine && start == 0;
        const auto pieceCoding = coding.of(piece, first);
        if (pieceCoding == LineCoding::Utf8 || pieceCoding == LineCoding::DamagedUtf8) {
            for (std::string_view rest = withoutMark(piece, first); !rest.empty();) {
                const auto length = stepOf(rest).decoded.length;
                const bool valid = quiz::decodeUtf8(rest).valid;
                text += valid ? rest.substr(0, length) : std::string_view("\uFFFD");
                rest.remove_prefix(length);
            }
        } else {
            text += quiz::cp1251ToUtf8(piece);
        }
        if (end == std::string_view::npos)
            return text;
        text += '\n';
        start = end + 1;
    }
}

} // namespace checker
