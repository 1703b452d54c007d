// Fuzz target: the bzip2 decompressor on arbitrary bytes, with a small limit.
#include "core/compressed_buffers.h"

#include <bzlib.h>
#include <cstdint>
#include <cstdlib>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    QByteArray bytes(reinterpret_cast<const char*>(data), qsizetype(size));
    int length = 65536;
    const int result = core::DecompressBuffer(bytes, length);
    if (result == BZ_OK && bytes.size() != length)
        std::abort();
    if (result != BZ_OK && result != BZ_OUTBUFF_FULL && !bytes.isEmpty())
        std::abort();
    if (bytes.size() > 65536)
        std::abort();
    return 0;
}
