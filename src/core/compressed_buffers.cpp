// bzip2 buffer compression through libbz2's one-call functions. A buffer is
// compressed in parts on threads of their own, each part one block, and the
// blocks are joined into one stream, which any bzip2 reader reads as it reads
// the library's.
#include "core/compressed_buffers.h"

#include <bzlib.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <limits>
#include <system_error>
#include <thread>
#include <vector>

namespace core {

int64_t CompressCapacity(int64_t n)
{
    const double capacity = double(n) + double(n) * 0.01 + 600.0;
    return int64_t(std::nearbyint(capacity)); // default rounding: halves to even
}

namespace {

// A bzip2 stream is "BZh" and the block size digit, then its blocks, each
// opening with a 48-bit mark and the block's 32-bit check value and not aligned
// to bytes, then a 48-bit end mark, the stream's check value (every block's
// folded in turn) and zero bits to the next byte.
constexpr int HeaderBits = 32;
constexpr uint64_t BlockMark = 0x314159265359;
constexpr uint64_t EndMark = 0x177245385090;
constexpr int MarkBits = 48;
constexpr int CheckBits = 32;

uint64_t ReadBits(const QByteArray& bytes, int64_t first, int count)
{
    uint64_t value = 0;
    for (int i = 0; i < count; ++i) {
        const int64_t bit = first + i;
        value = value << 1 | ((uint8_t(bytes[qsizetype(bit / 8)]) >> (7 - bit % 8)) & 1u);
    }
    return value;
}

class BitWriter {
public:
    explicit BitWriter(QByteArray& out)
        : out(out)
    {
    }
    void Put(uint64_t value, int count)
    {
        for (int i = count - 1; i >= 0; --i)
            PutBit(unsigned(value >> i) & 1u);
    }
    // Bits first .. first + count - 1 of bytes, a byte at a time where it can.
    void Copy(const QByteArray& bytes, int64_t first, int64_t count)
    {
        while (count > 0 && first % 8 != 0) {
            PutBit(unsigned(ReadBits(bytes, first++, 1)));
            --count;
        }
        const auto* source = reinterpret_cast<const uint8_t*>(bytes.constData()) + first / 8;
        for (; count >= 8; count -= 8, first += 8)
            PutByte(*source++);
        while (count-- > 0)
            PutBit(unsigned(ReadBits(bytes, first++, 1)));
    }
    void Finish()
    {
        if (used > 0)
            out.append(char(pending << (8 - used)));
        pending = 0;
        used = 0;
    }

private:
    void PutByte(uint8_t byte)
    {
        if (used == 0) {
            out.append(char(byte));
            return;
        }
        out.append(char(uint8_t(pending << (8 - used)) | byte >> used));
        pending = uint8_t(byte & ((1u << used) - 1));
    }
    void PutBit(unsigned bit)
    {
        pending = uint8_t(pending << 1 | bit);
        if (++used == 8) {
            out.append(char(pending));
            pending = 0;
            used = 0;
        }
    }
    QByteArray& out;
    uint8_t pending = 0;
    int used = 0;
};

// A one-block stream's block: where its bits end and its check value. False
// when the stream holds more than one block (or is no stream of ours).
struct OneBlock {
    int64_t end = 0; // the first bit after the block
    uint32_t check = 0;
};

bool FindOneBlock(const QByteArray& stream, OneBlock& block)
{
    const int64_t bits = int64_t(stream.size()) * 8;
    if (bits < HeaderBits + MarkBits + CheckBits + MarkBits + CheckBits
        || ReadBits(stream, HeaderBits, MarkBits) != BlockMark)
        return false;
    const uint32_t check = uint32_t(ReadBits(stream, HeaderBits + MarkBits, CheckBits));
    // The end mark and the stream's check value close the stream, padded with
    // fewer than eight zero bits. With one block the stream's check value is
    // the block's own, which tells the end mark from bits that look like it.
    for (int padding = 0; padding < 8; ++padding) {
        const int64_t end = bits - padding - MarkBits - CheckBits;
        if (end <= HeaderBits + MarkBits + CheckBits)
            break;
        if (ReadBits(stream, bits - padding, padding) == 0 && ReadBits(stream, end, MarkBits) == EndMark
            && uint32_t(ReadBits(stream, end + MarkBits, CheckBits)) == check) {
            block = { end, check };
            return true;
        }
    }
    return false;
}

int CompressWhole(const char* data, qsizetype size, int blockSize, QByteArray& out)
{
    const int64_t capacity = CompressCapacity(size);
    if (capacity > std::numeric_limits<int>::max())
        return BZ_MEM_ERROR;
    out = QByteArray(qsizetype(capacity), Qt::Uninitialized);
    unsigned int outLength = unsigned(capacity);
    const int result = BZ2_bzBuffToBuffCompress(out.data(), &outLength, const_cast<char*>(data), unsigned(size),
        blockSize, 0, 0);
    if (result == BZ_OK)
        out.truncate(qsizetype(outLength));
    return result;
}

// The most bytes that always make one block: the library's block holds
// 100,000 x blockSize - 19 bytes after it has written each run of four to 255
// equal bytes as four and a count, which at worst grows the bytes by a quarter.
qsizetype OneBlockBytes(int blockSize)
{
    return (qsizetype(100000) * blockSize - 19 - 5) / 5 * 4;
}

// The smallest block size whose block holds `size` bytes, at most blockSize.
// A block's bits do not depend on the block size it was made under, only its
// bound on the bytes does, so a part made by the smallest compressor that holds
// it in one block is the same block. That compressor takes far less memory
// (about 1 MB for a part of 64 KiB against 7.5 MB at a block size of 9); freed
// memory as large as the latter goes back to the system, which maps and clears
// it anew for each part of every save.
int PartBlockSize(qsizetype size, int blockSize)
{
    int level = 1;
    while (level < blockSize && OneBlockBytes(level) < size)
        ++level;
    return level;
}

// Compressors at work at once: each holds up to about 8 x 100,000 x blockSize bytes.
constexpr qsizetype MaxThreads = 4;

// How many blocks a text is compressed in: as few as the block size allows,
// and for a text too short to need more than one, up to four of 64 KiB or more,
// so that a save also waits on several processors for a text of one block. The
// count follows from the text and the block size alone: a text always makes
// the same file.

qsizetype PartCount(qsizetype size, int blockSize)
{
    constexpr qsizetype MinPartBytes = 64 * 1024;
    const qsizetype needed = (size + OneBlockBytes(blockSize) - 1) / OneBlockBytes(blockSize);
    return std::max(needed, std::min(MaxThreads, size / MinPartBytes));
}

// A text compressed in parts at once on threads, each part one block, and the
// blocks joined into one stream. False when a part did not make exactly one
// block; the caller then compresses the text whole.
bool CompressInBlocks(const QByteArray& bytes, int blockSize, qsizetype parts, QByteArray& stream)
{
    // Even parts, so that the last block is not a short one.
    const qsizetype each = (bytes.size() + parts - 1) / parts;
    std::vector<QByteArray> streams(static_cast<size_t>(parts));
    std::vector<int> results(static_cast<size_t>(parts), BZ_OK);
    auto compressPart = [&](qsizetype part) {
        const qsizetype first = part * each;
        const qsizetype size = std::min(each, bytes.size() - first);
        const int partBlockSize = PartBlockSize(size, blockSize);
        results[size_t(part)]
            = CompressWhole(bytes.constData() + first, size, partBlockSize, streams[size_t(part)]);
    };
    // At most four threads, this one among them, each taking every fourth part.
    const qsizetype workers = std::min<qsizetype>(parts, MaxThreads);
    auto compressParts = [&](qsizetype worker) {
        for (qsizetype part = worker; part < parts; part += workers)
            compressPart(part);
    };
    std::vector<std::thread> threads;
    for (qsizetype worker = 1; worker < workers; ++worker) {
        // Where the system gives no thread, its parts are compressed here.
        try {
            threads.emplace_back(compressParts, worker);
        } catch (const std::system_error&) {
            compressParts(worker);
        }
    }
    compressParts(0);
    for (std::thread& thread : threads)
        thread.join();

    std::vector<OneBlock> blocks(static_cast<size_t>(parts));
    int64_t bits = 0;
    for (qsizetype part = 0; part < parts; ++part) {
        if (results[size_t(part)] != BZ_OK || !FindOneBlock(streams[size_t(part)], blocks[size_t(part)]))
            return false;
        bits += blocks[size_t(part)].end - HeaderBits;
    }
    stream.clear();
    stream.reserve(qsizetype((bits + HeaderBits + MarkBits + CheckBits) / 8 + 1));
    // The stream's header names the block size asked for, whatever its parts were made under.
    stream.append("BZh");
    stream.append(char('0' + blockSize));
    BitWriter writer(stream);
    uint32_t check = 0;
    for (qsizetype part = 0; part < parts; ++part) {
        const OneBlock& block = blocks[size_t(part)];
        writer.Copy(streams[size_t(part)], HeaderBits, block.end - HeaderBits);
        check = (check << 1 | check >> 31) ^ block.check;
    }
    writer.Put(EndMark, MarkBits);
    writer.Put(check, CheckBits);
    writer.Finish();
    return true;
}

} // namespace

int CompressBuffer(QByteArray& bytes, int blockSize)
{
    if (blockSize > 9)
        blockSize = 9;
    else if (blockSize < 0)
        blockSize = 1;
    QByteArray out;
    const qsizetype parts = blockSize >= 1 ? PartCount(bytes.size(), blockSize) : 1;
    if (parts > 1 && CompressInBlocks(bytes, blockSize, parts, out)) {
        bytes = std::move(out);
        return BZ_OK;
    }
    const int result = CompressWhole(bytes.constData(), bytes.size(), blockSize, out);
    if (result == BZ_OK)
        bytes = std::move(out);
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
