// Whole-buffer bzip2 compression and decompression through libbz2's one-call
// functions. Results are libbz2's return codes (0 = BZ_OK).
#pragma once

#include <QByteArray>
#include <cstdint>

namespace core {

inline constexpr int ResultsFileMaxLength = 2097152; // 2 MiB, the reader's limit

// libbz2's bound on the compressed size of n bytes: n + n * 0.01 + 600, halves to even.
int64_t CompressCapacity(int64_t n);

// Replaces bytes with their bzip2 stream. Block sizes above 9 become 9, below 0 become 1;
// 0 is passed on and refused by the library.
int CompressBuffer(QByteArray& bytes, int blockSize);

// Replaces bytes with the decompressed data, at most maxLength bytes; maxLength then holds
// the length produced. A stream that would give more returns BZ_OUTBUFF_FULL (a failure)
// with the first maxLength bytes in the array; any other failure leaves the array empty.
int DecompressBuffer(QByteArray& bytes, int& maxLength);

} // namespace core
