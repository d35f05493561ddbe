// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// Where a line ends: the first CR or Ctrl-Z from a point on. Splitting a file needs both at
// once, since Ctrl-Z ends the file wherever it stands; one pass looking for both costs what a
// memchr for one of them does, where a memchr for the Ctrl-Z first and one per line for the CR
// took twice as long. The wide scans are held to the byte-by-byte one in the tests.

namespace quiz {

// Ctrl-Z: a file ends at its first one, whatever follows.
inline constexpr char EndOfFile = '\x1A';

using LineEnd = const char *(*)(const char *at, const char *end);

// The first CR or Ctrl-Z in [at, end), or end: a byte at a time.
const char *lineEndByByte(const char *at, const char *end);

#if defined(__x86_64__) || defined(__i386__)
// 16 bytes a compare (SSE2, always there).
const char *lineEnd16(const char *at, const char *end);
// 32 bytes a load and 128 a round; only where the processor has AVX2.
const char *lineEnd32(const char *at, const char *end);
bool hasAvx2();
#endif

// The widest of them this processor runs.
LineEnd widestLineEnd();

// Chosen once; inline, so that a caller pays one indirect call a line.
inline const char *lineEnd(const char *at, const char *end)
{
    static const LineEnd chosen = widestLineEnd();
    return chosen(at, end);
}

} // namespace quiz
