// Byte-level work on the ASCII help pages that the index and the search read:
// the search's preparation (list-safe replacements and lower case in one pass)
// and the count of a word's overlapping occurrences, sixteen bytes at a time
// where the processor offers it. Each gives exactly what the plain loop gives.
#pragma once

#include <QtGlobal>
#include <string_view>

namespace help {

// "A" to "Z" become "a" to "z"; every other code stays. Without a branch: pages
// mix both cases too freely for a guess to pay.
template <typename Char> Char AsciiLower(Char c)
{
    return Char(c | (unsigned(c - 'A') < 26u ? 0x20 : 0));
}

// MakeTitleListSafe followed by lower-casing, over an ASCII text: "&amp;"
// becomes "and", every other "&" "&&", "=" + CR LF goes, letters become lower
// case. out has room for twice the input (every "&" may double); returns the
// length written.
qsizetype PrepareAsciiBytes(const char* in, qsizetype size, char* out);
qsizetype PrepareAsciiText(const char16_t* in, qsizetype size, char16_t* out);

// Occurrences of word in text, overlapping ones included; 0 for an empty word.
qint64 CountOccurrences(std::string_view text, std::string_view word);

} // namespace help
