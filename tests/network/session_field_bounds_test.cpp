// The length each field a member sends may have: counted in code points, cut at
// the bound's exact edge and never inside a character a reader sees, for every
// field a host passes on (names, system rows, comments, chat lines, result cells).
#include "network/field_bounds.h"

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
        { "half a million marks", QString("a") + QString(500000, QChar(0x0301)), 8, QString() },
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
}

} // namespace
} // namespace network
