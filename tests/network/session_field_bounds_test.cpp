// The length each field a member sends may have: counted in code points, cut at
// the bound's exact edge and never inside a character a reader sees, for every
// field a host passes on (names, system rows, comments, chat lines, result cells).
#include "network/field_bounds.h"

#include "network/framing.h"

#include "core/shared_tables.h"
#include "core/string_tables.h"

#include <gtest/gtest.h>

namespace network {
namespace {

const QString Smile = QString::fromUtf8("\xF0\x9F\x98\x80"); // one code point, two UTF-16 units
const QString EAcute = QString::fromUtf8("e\xCC\x81"); // a letter and its mark: two code points, one character

struct CutCase {
    const char* name;
    QString text;
    int limit;
    QString expected;
};

TEST(FieldBounds, CutsAtTheBoundInCodePointsAndNeverInsideACharacter)
{
    const CutCase cases[] = {
        { "at the bound", QString(8, 'a'), 8, QString(8, 'a') },
        { "one past", QString(9, 'a'), 8, QString(8, 'a') },
        { "wide characters count once", Smile.repeated(8), 8, Smile.repeated(8) },
        { "wide characters one past", Smile.repeated(9), 8, Smile.repeated(8) },
        { "a mark is not cut from its letter", QString(7, 'a') + EAcute, 8, QString(7, 'a') },
        { "a letter with its mark at the bound", QString(6, 'a') + EAcute, 8, QString(6, 'a') + EAcute },
        // One character longer than the bound keeps what fits of it: a name is never cut to nothing.
        { "half a million marks", QString("a") + QString(500000, QChar(0x0301)), 8, QString("a") + QString(7, QChar(0x0301)) },
        { "a name of one letter with 300 marks", QString("b") + QString(300, QChar(0x0301)), NameLength,
            QString("b") + QString(NameLength - 1, QChar(0x0301)) },
        { "empty", QString(), 8, QString() },
    };
    for (const CutCase& c : cases) {
        SCOPED_TRACE(c.name);
        QString text = c.text;
        const bool cut = CutField(text, c.limit);
        EXPECT_EQ(text, c.expected);
        EXPECT_EQ(cut, c.text != c.expected);
        EXPECT_LE(text.toUcs4().size(), c.limit);
    }
}

TEST(FieldBounds, EveryFieldAMemberSendsHasItsBound)
{
    struct Bound {
        const char* tag;
        int length;
    };
    for (const Bound& b : { Bound { "name", NameLength }, Bound { "opsy", SystemFieldLength },
             Bound { "cput", SystemFieldLength }, Bound { "cpus", FigureFieldLength },
             Bound { "memi", FigureFieldLength }, Bound { "come", CommentLength }, Bound { "amin", PasswordLength },
             Bound { "syal", ChatLineLength }, Bound { "syto", ChatLineLength } }) {
        SCOPED_TRACE(b.tag);
        const QString head = QString::fromLatin1(b.tag) + "AAAAAAAAAA";
        EXPECT_EQ(BoundMessageText(head + QString(b.length, 'x')), head + QString(b.length, 'x'));
        EXPECT_EQ(BoundMessageText(head + QString(b.length + 1, 'x')), head + QString(b.length, 'x'));
    }
    // Messages without a field of their own pass as they are.
    EXPECT_EQ(BoundMessageText("urlaHHHHHHHHHH" + QString(5000, 'u')).size(), 14 + 5000);
}

TEST(FieldBounds, AScoreRowKeepsItsSixCellsEachCutToItsBound)
{
    const QChar nul(0);
    QString payload = QString(NameLength + 1, 'n') + nul + QString(ScoreCellLength, 's') + nul
        + QString(500000, 'c') + nul + "3" + nul + "4" + nul + "5" + nul + "seventh" + nul;
    EXPECT_EQ(CutScoreCells(payload), 2);
    core::TextList cells;
    ASSERT_TRUE(core::SplitList(payload, cells));
    ASSERT_EQ(cells.size(), core::ScoreFields);
    EXPECT_EQ(cells[0], QString(NameLength, 'n'));
    EXPECT_EQ(cells[1], QString(ScoreCellLength, 's'));
    EXPECT_EQ(cells[2], QString(ScoreCellLength, 'c'));
    EXPECT_EQ(cells[5], "5");
    // Sent by this program: the message's score row is cut the same way.
    const QString sent = BoundMessageText("bmuaAAAAAAAAAA" + QString(1000, 'x') + nul + "1" + nul);
    EXPECT_EQ(sent, "bmuaAAAAAAAAAA" + QString(NameLength, 'x') + nul + "1" + nul);
    // A row of eight short cells, none of them cut, still goes with six.
    QString eight;
    for (int cell = 0; cell < 8; ++cell)
        eight += QString::number(cell) + nul;
    EXPECT_EQ(BoundMessageText("bmuaAAAAAAAAAA" + eight), "bmuaAAAAAAAAAA" + eight.left(12));
}

// A host cuts what a member sent on its bytes before it decodes it: what it then
// reads is what the whole message, decoded and cut to its bounds, would give.
TEST(FieldBounds, CuttingTheBytesFirstKeepsWhatTheBoundsKeep)
{
    const QChar nul(0);
    const QString marks = QString("a") + QString(300, QChar(0x0301));
    const QString separator(QChar(31)); // escaped as four bytes on the wire
    struct Case {
        const char* name;
        QString text;
    };
    const Case cases[] = {
        { "a 60,000-byte chat line", "syalAAAAAAAAAA" + QString(59986, 'w') },
        { "a chat line of wide characters", "syalAAAAAAAAAA" + Smile.repeated(20000) },
        { "a chat line of record separators", "syalAAAAAAAAAA" + separator.repeated(9000) },
        { "a chat line with a long character at the bound", "syalAAAAAAAAAA" + QString(ChatLineLength - 2, 'x') + marks },
        { "a long name of one character", "nameAAAAAAAAAA" + marks },
        { "a long comment", "comeAAAAAAAAAA" + EAcute.repeated(5000) },
        { "a short chat line", "syalAAAAAAAAAA" + QString("hello") },
        { "a ping with a test text", "pingAAAAAAAAAA" + QString(60000, 't') },
        { "a guid", "guidAAAAAAAAAA" + QString("AAAAAAAAAA") },
        { "a long guid", "guidAAAAAAAAAA" + QString(5000, 'A') },
        { "a score with a long cell", "bmuaAAAAAAAAAA" + QString("n") + nul + QString(500000, 'c') + nul + "2" + nul
                + Smile.repeated(300) + nul + "4" + nul + "5" + nul },
        { "a score with ten cells", "bmuaAAAAAAAAAA" + QString("0") + nul + "1" + nul + "2" + nul + "3" + nul + "4" + nul
                + "5" + nul + "6" + nul + "7" + nul + "8" + nul + "9" + nul },
        { "a score without its ends", "bmuaAAAAAAAAAA" + QString(90000, 's') },
        { "a tag of wide characters", Smile.repeated(3) + QString(60000, 'z') },
        { "shorter than its head", "syalAAA" },
    };
    // What a host reads of a message: its fields cut to their bounds.
    const auto bounded = [](const QString& text) {
        QString tag = text.left(4);
        QString payload = text.mid(14);
        if (tag.startsWith("bmu"))
            CutScoreCells(payload);
        else if (const int length = PayloadLength(tag); length > 0)
            CutField(payload, length);
        else if (tag == "ping" || tag == "busy" || tag == "imdn")
            payload.clear();
        else if (tag == "guid")
            CutField(payload, IdentityLength + 1);
        else
            payload.clear();
        return text.left(14) + payload;
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        QByteArray frame = EncodeNetMessage(c.text);
        frame.chop(1); // the end mark
        const QByteArray kept = CutReceivedBytes(frame);
        EXPECT_LE(kept.size(), 20000);
        EXPECT_EQ(bounded(DecodeNetMessage(kept)), bounded(c.text));
    }
}

} // namespace
} // namespace network
