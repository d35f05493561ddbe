// SPDX-License-Identifier: GPL-3.0-or-later
#include "quiz/linescan.h"

#include <bit>
#include <cstdint>

#if defined(__x86_64__) || defined(__i386__)
#include <immintrin.h>
#define KVARTOL_X86_VECTORS
#endif

namespace quiz {

namespace {

constexpr char CarriageReturn = '\r';

} // namespace

// Elsewhere than on x86 (no build of ours yet), for the last few bytes, and the measure of the
// wide scans.
const char *lineEndByByte(const char *at, const char *const end)
{
    while (at != end && *at != CarriageReturn && *at != EndOfFile)
        ++at;
    return at;
}

#if defined(KVARTOL_X86_VECTORS)

namespace {

// Bit i set where byte i of the 16 at p is a CR or a Ctrl-Z.
inline std::uint32_t hits16(const char *p)
{
    const __m128i bytes = _mm_loadu_si128(reinterpret_cast<const __m128i *>(p));
    const __m128i hit = _mm_or_si128(_mm_cmpeq_epi8(bytes, _mm_set1_epi8(CarriageReturn)),
                                     _mm_cmpeq_epi8(bytes, _mm_set1_epi8(EndOfFile)));
    return static_cast<std::uint32_t>(_mm_movemask_epi8(hit));
}

// One shuffle and one compare a load: each low nibble looks up the one byte it could be, CR
// (0x0D) for D, Ctrl-Z (0x1A) for A, and for any other nibble a byte that ends in another one.
// Bytes from 0x80 up look up 0 and never match either.
__attribute__((target("avx2"))) inline __m256i hits32(const char *p)
{
    const __m256i wanted = _mm256_setr_epi8(1, 0, 0, 0, 0, 0, 0, 0, 0, 0, EndOfFile, 0, 0, CarriageReturn, 0, 0, 1, 0,
                                            0, 0, 0, 0, 0, 0, 0, 0, EndOfFile, 0, 0, CarriageReturn, 0, 0);
    const __m256i bytes = _mm256_loadu_si256(reinterpret_cast<const __m256i *>(p));
    return _mm256_cmpeq_epi8(_mm256_shuffle_epi8(wanted, bytes), bytes);
}

__attribute__((target("avx2"))) inline std::uint64_t bits32(__m256i hit)
{
    return static_cast<std::uint32_t>(_mm256_movemask_epi8(hit));
}

// From at to end, fewer than 32 bytes: the last 32 bytes, overlapping some already looked at.
__attribute__((target("avx2"))) inline const char *lineEndInLast32(const char *at, const char *const end)
{
    const char *const last = end - 32;
    const auto found = bits32(hits32(last)) >> (at - last);
    return found != 0 ? at + std::countr_zero(found) : end;
}

} // namespace

// Lines shorter than one wide step, and whatever runs without AVX2.
const char *lineEnd16(const char *at, const char *const end)
{
    if (end - at < 16)
        return lineEndByByte(at, end);
    const char *const last = end - 16;
    for (; at < last; at += 16) {
        if (const auto found = hits16(at); found != 0)
            return at + std::countr_zero(found);
    }
    // The last 16 bytes, overlapping what was looked at already.
    const auto found = hits16(last) >> (at - last);
    return found != 0 ? at + std::countr_zero(found) : end;
}

// As wide as glibc's own memchr goes here: 32 bytes a load, 128 a round.
__attribute__((target("avx2"))) const char *lineEnd32(const char *at, const char *const end)
{
    if (end - at < 32)
        return lineEnd16(at, end);
    const char *const last = end - 32;
    // The first 128 bytes a load at a time from where the line starts, so that lines of about
    // the same length end in the same branch every time.
    for (int k = 0; k < 4; ++k, at += 32) {
        if (at >= last)
            return lineEndInLast32(at, end);
        if (const auto found = bits32(hits32(at)); found != 0)
            return at + std::countr_zero(found);
    }
    // Then aligned, four loads a round.
    at -= reinterpret_cast<std::uintptr_t>(at) % 32;
    for (; end - at >= 128; at += 128) {
        const __m256i a = hits32(at);
        const __m256i b = hits32(at + 32);
        const __m256i c = hits32(at + 64);
        const __m256i d = hits32(at + 96);
        const __m256i any = _mm256_or_si256(_mm256_or_si256(a, b), _mm256_or_si256(c, d));
        if (_mm256_testz_si256(any, any) == 0) {
            const std::uint64_t low = bits32(a) | bits32(b) << 32;
            if (low != 0)
                return at + std::countr_zero(low);
            return at + 64 + std::countr_zero(bits32(c) | bits32(d) << 32);
        }
    }
    for (; at < last; at += 32) {
        if (const auto found = bits32(hits32(at)); found != 0)
            return at + std::countr_zero(found);
    }
    return at < end ? lineEndInLast32(at, end) : end;
}

bool hasAvx2()
{
    return __builtin_cpu_supports("avx2");
}

LineEnd widestLineEnd()
{
    return hasAvx2() ? lineEnd32 : lineEnd16;
}

#else

LineEnd widestLineEnd()
{
    return lineEndByByte;
}

#endif

} // namespace quiz
