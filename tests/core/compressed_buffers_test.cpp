// bzip2 buffers: round trips, block-size clamping, the output limit and bad streams.
#include "core/compressed_buffers.h"

#include <QProcess>
#include <QRandomGenerator>
#include <QStandardPaths>
#include <bzlib.h>
#include <gtest/gtest.h>

using namespace core;

namespace {

QByteArray SampleText(int size)
{
    QByteArray text;
    while (text.size() < size)
        text += "Brontal results line " + QByteArray::number(text.size()) + "\r\n";
    text.truncate(size);
    return text;
}

// The block size is recorded in the stream header as "BZh" + digit.
char BlockDigit(const QByteArray& stream) { return stream.size() > 3 ? stream[3] : '?'; }

TEST(CompressedBuffers, Capacity)
{
    EXPECT_EQ(CompressCapacity(1000000), 1010600);
    EXPECT_EQ(CompressCapacity(0), 600);
    // Halves go to the even neighbour: 650.5 -> 650, 751.5 -> 752.
    EXPECT_EQ(CompressCapacity(50), 650);
    EXPECT_EQ(CompressCapacity(150), 752);
}

struct BlockCase {
    int given;
    char used;
};

class BlockSizeTest : public ::testing::TestWithParam<BlockCase> { };

TEST_P(BlockSizeTest, ClampsAndRoundTrips)
{
    const QByteArray original = SampleText(300000);
    QByteArray bytes = original;
    ASSERT_EQ(CompressBuffer(bytes, GetParam().given), BZ_OK);
    EXPECT_EQ(BlockDigit(bytes), GetParam().used);
    EXPECT_LT(bytes.size(), original.size());

    int length = ResultsFileMaxLength;
    ASSERT_EQ(DecompressBuffer(bytes, length), BZ_OK);
    EXPECT_EQ(length, original.size());
    EXPECT_EQ(bytes, original);
}

INSTANTIATE_TEST_SUITE_P(Cases, BlockSizeTest,
                         ::testing::Values(BlockCase{1, '1'}, BlockCase{9, '9'}, BlockCase{12, '9'},
                                           BlockCase{-3, '1'}, BlockCase{4, '4'}));

TEST(CompressedBuffers, BlockSizeZeroIsRefusedByTheLibrary)
{
    QByteArray bytes = SampleText(100);
    EXPECT_EQ(CompressBuffer(bytes, 0), BZ_PARAM_ERROR);
    EXPECT_EQ(bytes, SampleText(100));
}

TEST(CompressedBuffers, OutputOverTheLimitIsAFailureNotData)
{
    const QByteArray original = SampleText(3 * 1024 * 1024);
    QByteArray bytes = original;
    ASSERT_EQ(CompressBuffer(bytes, 9), BZ_OK);
    int length = ResultsFileMaxLength;
    EXPECT_EQ(DecompressBuffer(bytes, length), BZ_OUTBUFF_FULL);
    EXPECT_EQ(length, ResultsFileMaxLength);
    EXPECT_EQ(bytes, original.left(ResultsFileMaxLength));
}

TEST(CompressedBuffers, BadStreamsReportTheLibraryCode)
{
    QByteArray stream = SampleText(20000);
    ASSERT_EQ(CompressBuffer(stream, 9), BZ_OK);

    struct Case {
        const char* name;
        QByteArray bytes;
    };
    QByteArray crc = stream;
    crc[crc.size() / 2] = char(crc[crc.size() / 2] ^ 0x55);
    const Case cases[] = {
        {"not_bzip2", QByteArray("plain text, not compressed")},
        {"truncated", stream.left(stream.size() / 2)},
        {"corrupted_middle", crc},
        {"empty", QByteArray()},
    };
    for (const Case& c : cases) {
        QByteArray bytes = c.bytes;
        int length = ResultsFileMaxLength;
        const int result = DecompressBuffer(bytes, length);
        EXPECT_LT(result, 0) << c.name;
        EXPECT_NE(result, BZ_OUTBUFF_FULL) << c.name;
        EXPECT_TRUE(bytes.isEmpty()) << c.name;
        EXPECT_EQ(length, 0) << c.name;
    }
}

TEST(CompressedBuffers, IncompressibleDataFitsTheCapacity)
{
    QByteArray noise(200000, Qt::Uninitialized);
    QRandomGenerator generator(7);
    for (char& b : noise)
        b = char(generator.bounded(256));
    QByteArray bytes = noise;
    ASSERT_EQ(CompressBuffer(bytes, 9), BZ_OK);
    int length = 300000;
    ASSERT_EQ(DecompressBuffer(bytes, length), BZ_OK);
    EXPECT_EQ(bytes, noise);
}

// A text longer than one block is compressed block by block and the blocks are
// joined into one stream: the library's one-call reader (which stops at the
// end of the first stream) and the bzip2 program both give the text back
// whole, for texts that fill a block unevenly: very repetitive rows, varied
// bytes, and runs of four equal bytes, which the library writes as five.
struct BlocksCase {
    const char* name;
    int blockSize;
    int size;
    QByteArray (*text)(int size);
    int blocks; // the parts the text is compressed in, each one block
};

// The blocks of a stream: each opens with the 48-bit block mark, at any bit.
int BlockCount(const QByteArray& stream)
{
    constexpr uint64_t mark = 0x314159265359;
    constexpr uint64_t mask = (uint64_t(1) << 48) - 1;
    uint64_t window = 0;
    int blocks = 0;
    for (qsizetype bit = 0; bit < stream.size() * 8; ++bit) {
        window = (window << 1 | ((uint8_t(stream[bit / 8]) >> (7 - bit % 8)) & 1u)) & mask;
        blocks += bit >= 47 && window == mark;
    }
    return blocks;
}

QByteArray RepetitiveRows(int size)
{
    QByteArray text;
    for (int row = 0; text.size() < size; ++row)
        text += "Alice" + QByteArray(1, '\0') + QByteArray::number(1000 + row % 90) + " it/s" + QByteArray(1, '\0')
            + "80.25% (normal)" + QByteArray(1, '\0');
    return text.left(size);
}

QByteArray VariedBytes(int size)
{
    QByteArray text(size, Qt::Uninitialized);
    QRandomGenerator generator(11);
    for (char& b : text)
        b = char(generator.bounded(256));
    return text;
}

QByteArray RunsOfFour(int size)
{
    QByteArray text;
    for (int run = 0; text.size() < size; ++run)
        text += QByteArray(4, char('a' + run % 26));
    return text.left(size);
}

class SeveralBlocks : public ::testing::TestWithParam<BlocksCase> { };

TEST_P(SeveralBlocks, MakeOneStreamThatReadsBackWhole)
{
    const BlocksCase& param = GetParam();
    const QByteArray original = param.text(param.size);
    QByteArray bytes = original;
    ASSERT_EQ(CompressBuffer(bytes, param.blockSize), BZ_OK);
    EXPECT_EQ(BlockDigit(bytes), char('0' + param.blockSize));
    EXPECT_EQ(BlockCount(bytes), param.blocks);

    QByteArray read = bytes;
    int length = ResultsFileMaxLength;
    ASSERT_EQ(DecompressBuffer(read, length), BZ_OK);
    EXPECT_EQ(length, original.size());
    EXPECT_TRUE(read == original);

    const QString bzip2 = QStandardPaths::findExecutable(QStringLiteral("bzip2"));
    ASSERT_FALSE(bzip2.isEmpty()) << "the bzip2 program is part of the build's tools";
    QProcess process;
    process.start(bzip2, { QStringLiteral("-d"), QStringLiteral("-c") });
    ASSERT_TRUE(process.waitForStarted());
    process.write(bytes);
    process.closeWriteChannel();
    ASSERT_TRUE(process.waitForFinished(60000));
    EXPECT_EQ(process.exitCode(), 0) << process.readAllStandardError().toStdString();
    EXPECT_TRUE(process.readAllStandardOutput() == original);
}

INSTANTIATE_TEST_SUITE_P(Texts, SeveralBlocks,
    ::testing::Values(BlocksCase { "RepetitiveTwoMiB", 9, ResultsFileMaxLength, RepetitiveRows, 4 },
        BlocksCase { "VariedJustOverOneBlock", 9, 720001, VariedBytes, 4 },
        BlocksCase { "RunsOfFourAtBlockSizeOne", 1, 500000, RunsOfFour, 7 },
        BlocksCase { "VariedAtBlockSizeFour", 4, 1000000, VariedBytes, 4 },
        // Parts made by a smaller compressor than the stream names: four that
        // just fill the smallest block once their runs are written as five bytes,
        // four whose runs would overflow it, and two small ones.
        BlocksCase { "RunsOfFourFillingTheSmallestBlock", 9, 319920, RunsOfFour, 4 },
        BlocksCase { "RunsOfFourOverTheSmallestBlock", 9, 360000, RunsOfFour, 4 },
        BlocksCase { "RepetitiveInTwoSmallParts", 9, 131072, RepetitiveRows, 2 }),
    [](const auto& info) { return std::string(info.param.name); });

} // namespace
