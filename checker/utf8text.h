// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>

namespace checker {

// Marks a file as UTF-8 when it comes first; a recoded copy goes without it.
inline constexpr std::string_view ByteOrderMark = "\xEF\xBB\xBF";

// Whether a file was saved in UTF-8 instead of Windows-1251, judged on what the program reads
// (up to a Ctrl-Z): a byte order mark in front, or more of its lines read as Ukrainian text in
// UTF-8 than in Windows-1251. A tie is Windows-1251: a file that could be either is never
// converted.
bool isUtf8File(std::string_view bytes);

// For a file meant to be UTF-8 (one made for a learning platform): the same, but a tie is UTF-8.
bool isMeantAsUtf8(std::string_view bytes);

// A line of a UTF-8 file that the program shows wrong: anything above ASCII in it, or the
// byte order mark on the first line.
bool lineNeedsRecoding(std::string_view line, bool firstLine);

// How one line is written. Lines are judged one by one, since editors that append to a file
// keep their own encoding: a file may hold lines of both.
enum class LineCoding {
    Plain, // nothing above ASCII: the same in either encoding
    Windows1251,
    Utf8,
    DamagedUtf8, // UTF-8 but for bytes that are no UTF-8 character
};

enum class TieGoesTo { Windows1251, Utf8 };

// The file's own encoding, weighed on all its lines, and each line's as it stands among them.
class FileCoding {
public:
    explicit FileCoding(std::string_view bytes, TieGoesTo tie = TieGoesTo::Windows1251);
    static FileCoding allUtf8(); // text known to be UTF-8 (made from UTF-16)

    bool utf8() const { return utf8_; }
    LineCoding of(std::string_view line, bool firstLine) const;

private:
    FileCoding() = default;
    bool utf8_ = false;
    bool marked_ = false;
    bool forced_ = false;
};

enum class ByteOrder { LittleEndian, BigEndian };

// A file saved as UTF-16 ("Unicode" in Notepad), with or without its byte order mark: text of
// ASCII, Cyrillic and punctuation throughout, in lines (a file of one line without its end is
// not told from Windows-1251).
std::optional<ByteOrder> utf16Order(std::string_view bytes);

// A file that utf16Order accepts, in UTF-8, the byte order mark dropped.
std::string utf16ToUtf8(std::string_view bytes, ByteOrder order);

// A file's text as it is judged and recoded: UTF-16 is made UTF-8 first, all of it UTF-8 then.
class FileText {
public:
    FileText(std::string_view bytes, TieGoesTo tie);
    FileText(const FileText &) = delete;
    FileText &operator=(const FileText &) = delete;

    std::string_view bytes() const { return order_ ? std::string_view(decoded_) : raw_; }
    const FileCoding &coding() const { return coding_; }
    bool fromUtf16() const { return order_.has_value(); }

private:
    std::string_view raw_;
    std::optional<ByteOrder> order_;
    std::string decoded_;
    FileCoding coding_;
};

// Whether any line of the file reads as UTF-8 (damaged or not), as the check judges it.
bool holdsUtf8Lines(std::string_view bytes);

bool isValidUtf8(std::string_view text);

struct Uncodable {
    std::size_t column = 0; // 1-based, counted in characters after the byte order mark
    char32_t codePoint = 0;
    std::string character;  // its UTF-8, or the bytes that are not UTF-8 at all
    bool malformed = false; // the bytes are no UTF-8 character (damaged UTF-8)
};

// The first bytes of a line that are no UTF-8 character, if any. An overlong form or a
// surrogate is told whole, as the sequence it was meant to be.
std::optional<Uncodable> firstDamage(std::string_view utf8, bool firstLine);

// A byte that the program's window shows as a box or not at all: a control character other than
// the tab and the line feed (which has a finding of its own), or 0x98, which Windows-1251 lacks.
struct UnshownByte {
    std::size_t column = 0; // 1-based, in characters of the line's own encoding
    unsigned char byte = 0;
};
std::optional<UnshownByte> firstUnshownByte(std::string_view line, LineCoding coding);

// A line as the program reads it, which lone line feeds may split into pieces that an editor
// shows as lines of their own, each written in its own encoding: the encodings of the pieces,
// and the first damage and the first byte not shown, their columns counted over the line.
struct LineReading {
    bool utf8 = false;        // a piece in UTF-8
    bool windows1251 = false; // a piece in Windows-1251 beyond ASCII
    std::optional<Uncodable> damage;
    std::optional<UnshownByte> unshown;
};
LineReading readLine(const FileCoding &coding, std::string_view line, bool firstLine);

// A UTF-8 line in Windows-1251, the byte order mark dropped; or the first character that
// Windows-1251 cannot hold (the core's converter would quietly make it a '?').
struct Recoding {
    std::string bytes;
    std::optional<Uncodable> uncodable;
};
Recoding recodeToCp1251(std::string_view utf8, bool firstLine);

// A line of a file as its writer meant it, in UTF-8, each piece between lone line feeds in its
// own encoding; bytes that are no UTF-8 character in a UTF-8 piece become U+FFFD.
std::string utf8OfLine(const FileCoding &coding, std::string_view line, bool firstLine);

} // namespace checker
