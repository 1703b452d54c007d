// Byte-level work on ASCII help pages.
#include "help/ascii_scan.h"

#include <algorithm>
#include <cstring>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

namespace help {

namespace {

// The entity that the preparation turns into the word "and".
constexpr std::string_view Entity = "&amp;";

// One character of the preparation at in[i]: writes its replacement and returns
// how many input characters it took.
template <typename Char> qsizetype PrepareOne(const Char* in, qsizetype i, qsizetype size, Char*& write)
{
    const Char c = in[i];
    if (c == '&') {
        // "&amp;" writes three characters for five read. A lone "&" is doubled, so the output can
        // be up to twice the input and out must have room for that.
        if (size - i >= qsizetype(Entity.size()) && std::equal(Entity.begin(), Entity.end(), in + i)) {
            *write++ = 'a';
            *write++ = 'n';
            *write++ = 'd';
            return qsizetype(Entity.size());
        }
        *write++ = '&';
        *write++ = '&';
        return 1;
    }
    // A "=" directly followed by CR LF is removed with its line break, writing nothing.
    // "A&amp;B=\r\nC&D" gives "aandbc&&d".
    if (c == '=' && i + 2 < size && in[i + 1] == '\r' && in[i + 2] == '\n')
        return 3;
    *write++ = AsciiLower(c);
    return 1;
}

} // namespace

qsizetype PrepareAsciiBytes(const char* in, qsizetype size, char* out)
{
    char* write = out;
    qsizetype i = 0;
#if defined(__SSE2__)
    // Blocks without "&" or "=" only change letter case: sixteen bytes at once.
    const __m128i amp = _mm_set1_epi8('&');
    const __m128i equals = _mm_set1_epi8('=');
    const __m128i beforeA = _mm_set1_epi8('A' - 1);
    const __m128i afterZ = _mm_set1_epi8('Z' + 1);
    const __m128i caseBit = _mm_set1_epi8(0x20);
    while (i < size) {
        if (size - i >= 16) {
            const __m128i block = _mm_loadu_si128(reinterpret_cast<const __m128i*>(in + i));
            const __m128i special = _mm_or_si128(_mm_cmpeq_epi8(block, amp), _mm_cmpeq_epi8(block, equals));
            if (_mm_movemask_epi8(special) == 0) {
                // The signed compare treats bytes of 0x80 and above as negative, so only ASCII
                // capitals gain the case bit and other bytes pass through unchanged.
                const __m128i upper = _mm_and_si128(_mm_cmpgt_epi8(block, beforeA), _mm_cmplt_epi8(block, afterZ));
                _mm_storeu_si128(reinterpret_cast<__m128i*>(write),
                    _mm_or_si128(block, _mm_and_si128(upper, caseBit)));
                write += 16;
                i += 16;
                continue;
            }
        }
        // A block holding "&" or "=", or a tail shorter than 16, advances by one character; the
        // fast block is tried again from the next position.
        i += PrepareOne(in, i, size, write);
    }
#else
    while (i < size)
        i += PrepareOne(in, i, size, write);
#endif
    // The number of characters written, which can be more or fewer than size.
    return write - out;
}

qsizetype PrepareAsciiText(const char16_t* in, qsizetype size, char16_t* out)
{
    char16_t* write = out;
    // Has no SIMD path; it gives the same result as the byte version for 16-bit characters.
    for (qsizetype i = 0; i < size;)
        i += PrepareOne(in, i, size, write);
    return write - out;
}

qint64 CountOccurrences(std::string_view text, std::string_view word)
{
    const size_t n = word.size();
    // An empty word, or one longer than the text, counts nothing.
    if (n == 0 || n > text.size())
        return 0;
    qint64 hits = 0;
    size_t at = 0;
    const size_t lastStart = text.size() - n; // the last place a hit may start
#if defined(__SSE2__)
    // Places whose first and last characters match the word's, sixteen at a
    // time; only those are compared in full.
    const __m128i first = _mm_set1_epi8(word.front());
    const __m128i last = _mm_set1_epi8(word.back());
    // The bound keeps the second load, which starts n - 1 later, inside the text: its last byte is
    // at most text.size() - 1.
    for (; at + 15 <= lastStart; at += 16) {
        const __m128i firsts = _mm_loadu_si128(reinterpret_cast<const __m128i*>(text.data() + at));
        const __m128i lasts = _mm_loadu_si128(reinterpret_cast<const __m128i*>(text.data() + at + n - 1));
        unsigned mask = unsigned(
            _mm_movemask_epi8(_mm_and_si128(_mm_cmpeq_epi8(firsts, first), _mm_cmpeq_epi8(lasts, last))));
        while (mask != 0) {
            const unsigned offset = unsigned(__builtin_ctz(mask));
            // A match of first and last characters is a hit by itself for words of one or two
            // characters; longer words compare the middle.
            if (n <= 2 || std::memcmp(text.data() + at + offset + 1, word.data() + 1, n - 2) == 0)
                ++hits;
            mask &= mask - 1;
        }
    }
#endif
    // Counts the starts the blocks did not cover. Starting each search at at + 1 counts
    // overlapping hits, so "aa" occurs 3 times in "aaaa".
    for (at = text.find(word, at); at != std::string_view::npos; at = text.find(word, at + 1))
        ++hits;
    return hits;
}

} // namespace help
