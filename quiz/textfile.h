#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace quiz {

// Splits a whole file's bytes into lines. A CR ends a line and one LF right after it belongs
// to that line end; a lone LF stays in the text; 0x1A ends the file. A final line break adds
// no empty line, and empty input has no lines. Lines keep their bytes unchanged: they are views
// into bytes, valid while bytes are.
std::vector<std::string_view> readLines(std::string_view bytes);

// The same lines one at a time, as views into bytes, for a reader that keeps only some of them:
// a file of millions of empty lines then costs no more than its bytes.
class LineReader {
public:
    explicit LineReader(std::string_view bytes);
    bool atEnd() const { return pos_ >= bytes_.size(); }
    std::string_view next(); // only while !atEnd()

private:
    std::string_view bytes_;
    std::size_t pos_ = 0;
};

// Converts a key line: leading spaces only, then a decimal number with an optional sign in the
// 32-bit range, or a hexadecimal one ("$", "x", "X", "0x", "0X" and 1 to 8 digits) taken as a
// 32-bit pattern. Nothing may follow. Anything else gives no value.
std::optional<std::int32_t> toInteger(std::string_view text);

} // namespace quiz
