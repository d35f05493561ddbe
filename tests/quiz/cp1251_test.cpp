// SPDX-License-Identifier: GPL-3.0-or-later
#include "quiz/cp1251.h"
#include "quiz/utf8.h"

#include "tests/support/escaped_bytes.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace {

using namespace std::string_literals;

// Checks the conversion between windows-1251 and UTF-8 in both directions. Hand-written pairs pin
// single characters, a round trip covers all 256 bytes, and the encoder is compared with a slow
// search through the decoder's own table. That search makes the decoder the reference, so an error
// in the table itself shows only in the hand-written pairs. The last table covers input that has
// no byte in the code page or is not valid UTF-8.
struct CodePageCase {
    // May contain a zero byte. Such a row needs the s suffix on its literal, since a plain literal
    // would end at the zero.
    std::string cp1251;
    std::string utf8;
};

void PrintTo(const CodePageCase &c, std::ostream *os)
{
    *os << testsupport::escaped(c.cp1251);
}

class Cp1251Decode : public ::testing::TestWithParam<CodePageCase> {};

TEST_P(Cp1251Decode, DecodesAndEncodesBack)
{
    EXPECT_EQ(quiz::cp1251ToUtf8(GetParam().cp1251), GetParam().utf8);
    EXPECT_EQ(quiz::utf8ToCp1251(GetParam().utf8), GetParam().cp1251);
}

// The letters Ukrainian needs beyond the Russian alphabet sit apart from the А..я block.
INSTANTIATE_TEST_SUITE_P(
    Letters, Cp1251Decode,
    ::testing::Values(CodePageCase{"Kod 5: ok", "Kod 5: ok"}, CodePageCase{"\xC0\xC1\xDF\xE0\xFF", "АБЯая"},
                      CodePageCase{"\xA5\xB4\xAA\xBA\xB2\xB3\xAF\xBF", "ҐґЄєІіЇї"},
                      CodePageCase{"\xA8\xB8\xA1\xA2", "ЁёЎў"}, CodePageCase{"\x88\xB9\x96\x97\xAB\xBB\x85", "€№–—«»…"},
                      CodePageCase{"\x98", "\u0098"}, // unassigned: passed through as a C1 control
                      CodePageCase{"\xA0\xAD", "\u00A0\u00AD"}, CodePageCase{"\0\r\n\x1A\x7F"s, "\0\r\n\x1A\x7F"s}));

TEST(Cp1251, EveryByteSurvivesTheRoundTrip)
{
    std::string all;
    for (int b = 0; b < 256; ++b)
        all += static_cast<char>(b);
    // Holds only if no two bytes decode to the same character, which includes the unassigned 0x98.
    EXPECT_EQ(quiz::utf8ToCp1251(quiz::cp1251ToUtf8(all)), all);
}

// The byte of a character found the slow way: by looking through what each byte decodes to.
std::optional<char> searchedByte(char32_t cp)
{
    for (int b = 0; b < 256; ++b) {
        if (quiz::cp1251CodeUnit(static_cast<unsigned char>(b)) == cp)
            return static_cast<char>(b);
    }
    return std::nullopt;
}

TEST(Cp1251, EncoderAgreesWithASearchOfTheDecoder)
{
    // Every character below U+2200 (all that the code page holds lie there), and from there on
    // the edges of the BMP, the planes and past U+10FFFF.
    std::vector<char32_t> points;
    for (char32_t cp = 0; cp < 0x2200; ++cp)
        points.push_back(cp);
    // U+10404 catches a code point cut to 16 bits: it would become U+0404, the letter Є, which the
    // page has at 0xAA.
    for (const char32_t cp : {0x2200u, 0x22FFu, 0x2404u, 0x3004u, 0xD7FFu, 0xE000u, 0xFFFDu, 0xFFFFu, 0x10000u,
                              0x10404u, 0x1F600u, 0x10FFFFu, 0x110000u, 0xFFFFFFFFu})
        points.push_back(cp);
    int withForm = 0;
    for (const auto cp : points) {
        const auto expected = searchedByte(cp);
        withForm += expected ? 1 : 0;
        EXPECT_EQ(quiz::cp1251Byte(cp), expected) << std::hex << "U+" << static_cast<std::uint32_t>(cp);
        // Surrogates and values past U+10FFFF have no valid UTF-8 form, so for them only the
        // direct lookup above is checked.
        if (cp < 0x110000 && (cp < 0xD800 || cp > 0xDFFF)) {
            std::string utf8;
            quiz::appendUtf8(utf8, cp);
            // The letters on both sides show that one character gives exactly one byte and that
            // its neighbours survive.
            EXPECT_EQ(quiz::utf8ToCp1251("a" + utf8 + "b"), "a" + std::string(1, expected.value_or('?')) + "b")
                << std::hex << "U+" << static_cast<std::uint32_t>(cp);
        }
    }
    // The points are all different, so 256 hits mean that each byte has a character of its own and
    // that the list above reaches every one of them.
    EXPECT_EQ(withForm, 256);
}

struct EncodeCase {
    const char *what;
    std::string utf8;
    std::string cp1251;
};

void PrintTo(const EncodeCase &c, std::ostream *os)
{
    *os << c.what;
}

class Utf8Encode : public ::testing::TestWithParam<EncodeCase> {};

TEST_P(Utf8Encode, ReplacesWhatTheCodePageLacks)
{
    EXPECT_EQ(quiz::utf8ToCp1251(GetParam().utf8), GetParam().cp1251) << GetParam().what;
}

// The number of question marks follows how far a sequence was valid. E2 82 is a correct start that
// was cut short and gives one, while ED A0 80 fails at its second byte, so each of its three bytes
// gives one.
INSTANTIATE_TEST_SUITE_P(
    Unmappable, Utf8Encode,
    ::testing::Values(
        EncodeCase{"a letter of another script", "a中b", "a?b"}, EncodeCase{"a Latin-1 letter missing here", "é", "?"},
        EncodeCase{"outside the BMP", "\U0001F600", "?"}, EncodeCase{"truncated at the end", "a\xD0", "a?"},
        EncodeCase{"a cut sequence does not swallow the next letter", "\xE2\x82Z", "?Z"},
        EncodeCase{"a stray continuation byte",
                   "\x80"
                   "a",
                   "?a"},
        EncodeCase{"overlong form", "\xC0\xAF", "??"}, EncodeCase{"encoded surrogate", "\xED\xA0\x80", "???"},
        EncodeCase{"above U+10FFFF", "\xF4\x90\x80\x80", "????"}, EncodeCase{"invalid lead byte", "\xFF\xFE", "??"}));

} // namespace
