// bzip2 buffer compression through libbz2's one-call functions.
#include "core/compressed_buffers.h"

#include <bzlib.h>

#include <cmath>
#include <limits>

namespace core {

int64_t CompressCapacity(int64_t n)
{
    const double capacity = double(n) + double(n) * 0.01 + 600.0;
    return int64_t(std::nearbyint(capacity)); // default rounding: halves to even
}

int CompressBuffer(QByteArray& bytes, int blockSize)
{
    if (blockSize > 9)
        blockSize = 9;
    else if (blockSize < 0)
        blockSize = 1;
    const int64_t capacity = CompressCapacity(bytes.size());
    if (capacity > std::numeric_limits<int>::max())
        return BZ_MEM_ERROR;
    QByteArray out(qsizetype(capacity), Qt::Uninitialized);
    unsigned int outLength = unsigned(capacity);
    const int result = BZ2_bzBuffToBuffCompress(out.data(), &outLength, const_cast<char*>(bytes.constData()),
                                                unsigned(bytes.size()), blockSize, 0, 0);
    if (result == BZ_OK) {
        out.truncate(qsizetype(outLength));
        bytes = std::move(out);
    }
    return result;
}

int DecompressBuffer(QByteArray& bytes, int& maxLength)
{
    if (maxLength <= 0 || bytes.isEmpty()) {
        bytes.clear();
        maxLength = 0;
        return BZ_PARAM_ERROR;
    }
    QByteArray out(maxLength, Qt::Uninitialized);
    unsigned int outLength = unsigned(maxLength);
    const int result = BZ2_bzBuffToBuffDecompress(out.data(), &outLength, const_cast<char*>(bytes.constData()),
                                                  unsigned(bytes.size()), 0, 0);
    if (result == BZ_OK) {
        out.truncate(qsizetype(outLength));
        maxLength = int(outLength);
        bytes = std::move(out);
    } else if (result == BZ_OUTBUFF_FULL) {
        // The output holds the first maxLength bytes; the caller decides what a cut means.
        bytes = std::move(out);
    } else {
        bytes.clear();
        maxLength = 0;
    }
    return result;
}

} // namespace core
