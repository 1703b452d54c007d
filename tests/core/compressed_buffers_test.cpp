// bzip2 buffers: round trips, block-size clamping, the output limit and bad streams.
#include "core/compressed_buffers.h"

#include <QRandomGenerator>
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

} // namespace
