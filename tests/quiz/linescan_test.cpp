// SPDX-License-Identifier: GPL-3.0-or-later
#include "quiz/linescan.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

using namespace std::string_literals;

struct Scan {
    const char *name;
    quiz::LineEnd scan;
};

// Every wide scan this processor runs, and the one the reader uses.
std::vector<Scan> wideScans()
{
    // The chosen scan may be the same function as one added below; it is then checked twice, which
    // does no harm.
    std::vector<Scan> scans{{"chosen", quiz::widestLineEnd()}};
#if defined(__x86_64__) || defined(__i386__)
    scans.push_back({"16 bytes", quiz::lineEnd16});
    // Checked at run time, because AVX2 instructions end the process on a processor that lacks
    // them.
    if (quiz::hasAvx2())
        scans.push_back({"32 bytes", quiz::lineEnd32});
#endif
    return scans;
}

// Each scan from every start in bytes, the bytes shifted by pad from where their storage starts
// and ending where it ends, so that a read past either end is one the sanitizer sees.
void expectAsByByte(const std::string &bytes, const std::string &what)
{
    // Shifts of 0 to 31 put the start at each offset within a 32-byte block, so the unaligned head
    // and tail of a wide scan take every length.
    for (std::size_t pad = 0; pad < 32; ++pad) {
        std::vector<char> storage(pad + bytes.size());
        std::copy(bytes.begin(), bytes.end(), storage.begin() + std::ptrdiff_t(pad));
        const char *const begin = storage.data() + pad;
        const char *const end = begin + bytes.size();
        // Goes up to end itself: an empty range has to give back end without reading a byte.
        for (const char *at = begin; at <= end; ++at) {
            const char *const expected = quiz::lineEndByByte(at, end);
            for (const Scan &scan : wideScans()) {
                // Compares offsets and not pointers, because GoogleTest prints a const char
                // pointer as a C string and these bytes need not end in a NUL.
                ASSERT_EQ(scan.scan(at, end) - begin, expected - begin)
                    << scan.name << ", " << what << ", pad " << pad << ", from " << at - begin;
            }
        }
    }
}

struct ScanCase {
    const char *what;
    std::string bytes;
};

void PrintTo(const ScanCase &c, std::ostream *os)
{
    *os << c.what;
}

std::string allBytes()
{
    std::string bytes;
    for (int b = 0; b < 256; ++b)
        bytes += char(b);
    return bytes;
}

class LineScan : public ::testing::TestWithParam<ScanCase> {};

TEST_P(LineScan, FindsWhatAByteByByteScanFinds)
{
    expectAsByByte(GetParam().bytes, GetParam().what);
}

// The lengths sit on and around block borders at 16, 32 and 64 bytes. Among the bytes sharing a
// half, 0x1D joins Ctrl-Z's high half to CR's low half and 0x0A does the reverse, so a scan that
// matched the halves separately would stop at them wrongly.
INSTANTIATE_TEST_SUITE_P(
    Bytes, LineScan,
    ::testing::Values(
        ScanCase{"no bytes", ""}, ScanCase{"15 bytes, no line end", std::string(15, 'a')},
        ScanCase{"16 bytes, no line end", std::string(16, 'a')},
        ScanCase{"33 bytes, no line end", std::string(33, 'a')},
        ScanCase{"300 bytes, no line end", std::string(300, 'a')},
        ScanCase{"CR as the 16th byte", std::string(15, 'a') + "\r"},
        ScanCase{"CR LF across the 16th and 17th byte", std::string(15, 'a') + "\r\n" + std::string(15, 'a')},
        ScanCase{"CR LF across the 32nd and 33rd byte", std::string(31, 'a') + "\r\n" + std::string(31, 'a')},
        ScanCase{"CR LF across the 64th and 65th byte", std::string(63, 'a') + "\r\n" + std::string(63, 'a')},
        ScanCase{"Ctrl-Z as the 64th byte", std::string(63, 'a') + "\x1A"},
        ScanCase{"CR past the first 128 bytes", std::string(200, 'a') + "\r" + std::string(100, 'a')},
        ScanCase{"Ctrl-Z in the second aligned round", std::string(300, 'a') + "\x1A" + std::string(40, 'a')},
        ScanCase{"LF alone ends nothing", std::string(40, '\n') + "\n\n"},
        ScanCase{"NUL bytes", std::string(100, '\0') + "\r"s + std::string(20, '\0')},
        ScanCase{"bytes that share a low half with CR or Ctrl-Z",
                 std::string(50, '\x1D') + "\x2A\x8D\x9A\xFD\xEA\x0A\x1D"},
        ScanCase{"high bytes", std::string(70, '\xC0') + std::string(70, '\xFF') + "\r" + std::string(20, '\x80')},
        ScanCase{"every byte value in turn", allBytes() + allBytes()}));

// One CR or Ctrl-Z at each place in lines of every length up to past two aligned rounds.
TEST(LineScan, FindsOneLineEndWhereverItStands)
{
    for (const char end : {'\r', '\x1A'}) {
        // Lengths go up by 1 to 70, then by 23: 93, 116 and so on to exactly 300. Short lines are
        // covered in full, long ones sampled to keep the test quick.
        for (std::size_t length = 1; length <= 300; length += length < 70 ? 1 : 23) {
            for (std::size_t at = 0; at < length; ++at) {
                std::string bytes(length, 'x');
                bytes[at] = end;
                for (const Scan &scan : wideScans()) {
                    const char *const begin = bytes.data();
                    // The single line end makes its own index the answer, so this check does not
                    // depend on the byte-by-byte scan being right.
                    ASSERT_EQ(scan.scan(begin, begin + length) - begin, std::ptrdiff_t(at))
                        << scan.name << ", " << length << " bytes, line end at " << at;
                }
            }
        }
    }
}

} // namespace
