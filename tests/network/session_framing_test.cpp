// The wire format of peer messages: escape and end mark, cutting a stream into
// messages, the bound on one message, and splitting into tag, identity and payload.
#include "network/framing.h"

#include <gtest/gtest.h>

#include <algorithm>

namespace network {
namespace {

// The code point the wire uses as its end mark; inside a message it travels escaped as four bytes
// of value 30, as the separatorInside case shows.
const QString Rs = QString(QChar(31));
// Four code points of value 30 encode to the same four bytes as Rs, so they are read back as Rs
// and do not come back as they were sent.
const QString Esc4 = QString(4, QChar(30));

struct FrameCase {
    const char* name;
    QString text;
    // The wire form always ends in one 0x1f end mark, which the reader drops from the message it
    // returns.
    QByteArray wire;
    QString received; // what the other side reads back
};

// Runs EncodesAndDecodes once for each FrameCase listed in the instantiation below.
class FramingTable : public ::testing::TestWithParam<FrameCase> { };

TEST_P(FramingTable, EncodesAndDecodes)
{
    const FrameCase& c = GetParam();
    EXPECT_EQ(EncodeNetMessage(c.text), c.wire);
    MessageCutter cutter;
    // The whole frame in one Append must give exactly one message and leave no byte pending, since
    // it ends with its mark.
    const std::vector<QString> messages = cutter.Append(c.wire);
    ASSERT_EQ(messages.size(), 1u);
    EXPECT_EQ(messages[0], c.received);
    EXPECT_EQ(cutter.Pending(), 0);
}

// Each case's name becomes its test name, so names must be unique; threeThirtiesStay shows that
// fewer than four 30s pass through unchanged.
INSTANTIATE_TEST_SUITE_P(Session, FramingTable,
    ::testing::Values(FrameCase { "plain", "syalABCDEFGHIJhello", "syalABCDEFGHIJhello\x1f", "syalABCDEFGHIJhello" },
        FrameCase { "empty", "", "\x1f", "" },
        FrameCase { "separatorInside", "a" + Rs + "b", "a\x1e\x1e\x1e\x1e" "b\x1f", "a" + Rs + "b" },
        FrameCase { "fourThirtiesBecomeSeparator", "a" + Esc4 + "b", "a\x1e\x1e\x1e\x1e" "b\x1f", "a" + Rs + "b" },
        FrameCase { "threeThirtiesStay", "a" + QString(3, QChar(30)), "a\x1e\x1e\x1e\x1f", "a" + QString(3, QChar(30)) },
        FrameCase { "nulTravelsAsZeroByte", QString("1") + QChar(0) + "x" + QChar(0),
            QByteArray("1\0x\0\x1f", 5), QString("1") + QChar(0) + "x" + QChar(0) },
        FrameCase { "utf8", QString::fromUtf8("Ærø 日本"), QByteArray("\xc3\x86r\xc3\xb8 \xe6\x97\xa5\xe6\x9c\xac\x1f"),
            QString::fromUtf8("Ærø 日本") }),
    [](const auto& info) { return std::string(info.param.name); });

TEST(SessionFraming, OneAndAHalfMessagesKeepTheHalf)
{
    MessageCutter cutter;
    std::vector<QString> first = cutter.Append("pingAAAAAAAAAA\x1fsyalAAAA");
    ASSERT_EQ(first.size(), 1u);
    EXPECT_EQ(first[0], "pingAAAAAAAAAA");
    // Pending counts bytes held after the last end mark: "syalAAAA" is 8 bytes.
    EXPECT_EQ(cutter.Pending(), 8);
    std::vector<QString> rest = cutter.Append("AAAAAAhi\x1fimdnAAAAAAAAAA\x1f");
    ASSERT_EQ(rest.size(), 2u);
    EXPECT_EQ(rest[0], "syalAAAAAAAAAAhi");
    EXPECT_EQ(rest[1], "imdnAAAAAAAAAA");
}

TEST(SessionFraming, AMultiByteCharacterSplitAcrossArrivalsSurvives)
{
    MessageCutter cutter;
    const QByteArray wire = EncodeNetMessage(QString::fromUtf8("syalAAAAAAAAAA日"));
    // Holding back the last two bytes (the third byte of the character and the end mark) gives no
    // message; the split character is decoded whole once the rest arrives.
    EXPECT_TRUE(cutter.Append(wire.left(wire.size() - 2)).empty());
    const std::vector<QString> messages = cutter.Append(wire.right(2));
    ASSERT_EQ(messages.size(), 1u);
    EXPECT_EQ(messages[0], QString::fromUtf8("syalAAAAAAAAAA日"));
}

TEST(SessionFraming, AMessageLongerThanTheBoundOverflows)
{
    // Bound of 16 bytes in the default mode: 10 then 7 more makes 17, which overflows even though
    // the end mark comes in the same Append.
    MessageCutter cutter(16);
    EXPECT_TRUE(cutter.Append(QByteArray(10, 'a')).empty());
    EXPECT_FALSE(cutter.Overflowed());
    EXPECT_TRUE(cutter.Append(QByteArray(7, 'a') + "\x1f").empty());
    EXPECT_TRUE(cutter.Overflowed());
    // Once overflowed, the cutter gives no more messages: "ok" is not read.
    EXPECT_TRUE(cutter.Append("ok\x1f").empty());
}

TEST(SessionFraming, AMessageAtTheBoundPasses)
{
    MessageCutter cutter(16);
    // Exactly 16 bytes pass, so the bound does not count the end mark.
    const std::vector<QString> messages = cutter.Append(QByteArray(16, 'a') + "\x1f");
    ASSERT_EQ(messages.size(), 1u);
    EXPECT_FALSE(cutter.Overflowed());
}

// A member's message past the host's bound is refused whole, at the bound's
// edge, without the connection being given up or the bytes being kept, and the
// next message is read as usual; also when the long one comes in pieces.
TEST(SessionFraming, AMessageOverTheMembersBoundIsRefusedAndTheNextRead)
{
    struct Case {
        const char* name;
        qsizetype length;
        bool passes;
    };
    for (const Case& c : { Case { "at the bound", 16, true }, Case { "one past", 17, false },
             Case { "far past", 100000, false } }) {
        SCOPED_TRACE(c.name);
        // One million sends the whole wire in a single Append; 5 spreads it over many, so the
        // refusal must hold across arrivals.
        for (const qsizetype piece : { qsizetype(1000000), qsizetype(5) }) {
            // In Refuse mode a message over the bound is dropped and the next one read, rather
            // than the cutter overflowing.
            MessageCutter cutter(16, MessageCutter::TooLong::Refuse);
            const QByteArray wire = QByteArray(c.length, 'a') + "\x1f" + "next\x1f";
            std::vector<QString> messages;
            qsizetype most = 0;
            for (qsizetype at = 0; at < wire.size(); at += piece) {
                for (QString& message : cutter.Append(wire.mid(at, piece)))
                    messages.push_back(message);
                most = std::max(most, cutter.Pending());
            }
            EXPECT_FALSE(cutter.Overflowed());
            // Pending never rises above the bound, so a refused message's bytes are not buffered.
            EXPECT_LE(most, 16);
            ASSERT_EQ(messages.size(), c.passes ? 2u : 1u);
            EXPECT_EQ(messages.back(), "next");
            // TakeRefused returns the count and resets it, so the second call gives 0.
            EXPECT_EQ(cutter.TakeRefused(), c.passes ? 0 : 1);
            EXPECT_EQ(cutter.TakeRefused(), 0);
        }
    }
}

// A refused message's bytes are counted as dropped; one that goes on past the
// point where the reader gives up gives the connection up, also in pieces.
TEST(SessionFraming, ARefusedMessageThatGoesOnPastTheGiveUpPointOverflows)
{
    struct Case {
        const char* name;
        qsizetype length;
        bool ended;
        bool overflows;
    };
    for (const Case& c : { Case { "ends at the give-up point", 64, true, false },
             Case { "goes on without end up to it", 64, false, false },
             Case { "goes on without end past it", 65, false, true } }) {
        SCOPED_TRACE(c.name);
        for (const qsizetype piece : { qsizetype(1000), qsizetype(5) }) {
            // The third argument, 64, is the give-up point: an unended message running past it
            // overflows even in Refuse mode.
            MessageCutter cutter(16, MessageCutter::TooLong::Refuse, 64);
            const QByteArray wire = QByteArray(c.length, 'a') + (c.ended ? "\x1fnext\x1f" : "");
            std::vector<QString> messages;
            qsizetype discarded = 0;
            for (qsizetype at = 0; at < wire.size(); at += piece) {
                for (QString& message : cutter.Append(wire.mid(at, piece)))
                    messages.push_back(message);
                // TakeDiscarded is drained after each Append, so the sum counts every dropped byte
                // once.
                discarded += cutter.TakeDiscarded();
            }
            EXPECT_EQ(cutter.Overflowed(), c.overflows);
            // Dropped bytes equal the message's length, without its end mark.
            EXPECT_EQ(discarded, c.length);
            EXPECT_EQ(cutter.TakeRefused(), 1);
            EXPECT_EQ(messages.size(), c.ended ? 1u : 0u);
        }
    }
}

TEST(SessionFraming, SplitsTagIdentityAndPayload)
{
    // Tag is the first 4 characters, identity the next 10, payload the rest.
    const auto message = SplitNetMessage("syalABCDEFGHIJhello there");
    ASSERT_TRUE(message);
    EXPECT_EQ(message->tag, "syal");
    EXPECT_EQ(message->identity, "ABCDEFGHIJ");
    EXPECT_EQ(message->payload, "hello there");
    // An empty payload is allowed; 13 characters, one short of tag and identity, are refused.
    EXPECT_TRUE(SplitNetMessage("urinABCDEFGHIJ"));
    EXPECT_FALSE(SplitNetMessage("urinABCDEFGHI"));
    EXPECT_FALSE(SplitNetMessage(""));
}

} // namespace
} // namespace network
