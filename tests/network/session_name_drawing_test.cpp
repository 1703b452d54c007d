// How the names of a session on real sockets are drawn: a member that asked for
// a name holding a line separator takes one row in the host's chat view and
// user list, and a name written right to left inside a host's notice leaves the
// notice's own words where they stand.
#include "controls/chatter_box.h"
#include "controls/complex_list.h"
#include "session_rig.h"
#include "support/control_fixture.h"

#include <QImage>
#include <gtest/gtest.h>
#include <cstdlib>

namespace network::test {
namespace {

using testing_support::ControlWorld;

const QChar Cr = QChar(13);

// A pixel that text was drawn on, over the chat view's back.
bool Inked(const QColor& pixel, const QColor& back)
{
    return std::abs(pixel.red() - back.red()) + std::abs(pixel.green() - back.green())
        + std::abs(pixel.blue() - back.blue()) > 60;
}

int InkIn(const QImage& image, const QRect& box, const QColor& back)
{
    int ink = 0;
    const QRect inside = box.intersected(image.rect());
    for (int y = inside.top(); y <= inside.bottom(); ++y)
        for (int x = inside.left(); x <= inside.right(); ++x)
            ink += Inked(image.pixelColor(x, y), back) ? 1 : 0;
    return ink;
}

qsizetype LastLineWith(const QStringList& lines, const QString& text)
{
    for (qsizetype line = lines.size() - 1; line >= 0; --line)
        if (lines.at(line).contains(text))
            return line;
    return -1;
}

int RowWith(const core::TextTable& chat, const QString& text)
{
    for (int row = chat.LastRow(); row >= 0; --row)
        if (chat.Cell(1, row).contains(text))
            return row;
    return -1;
}

class NameDrawing : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(host.Host());
        box.MoveTwips(0, 0, 4500, 3000); // 300 x 200 px
        box.ResetControl();
        box.show();
    }
    QColor Back() const { return testing_support::ThemeColour(world.theme.theme_light); }

    ControlWorld world;
    controls::ChatterBox box { world.Context() };
    SessionRig host { "Hal", HostId };
};

// Eve asked for "Eve", a line separator and "Alice": her wrapped line's second
// row must not read as Alice's, in the chat view nor in the user list.
TEST_F(NameDrawing, ANameWithALineSeparatorTakesOneRow)
{
    RawPeer eve, zed;
    ASSERT_TRUE(Admit(eve, host, IdA, QString::fromUtf8("Eve\u2028Alice")));
    ASSERT_TRUE(Admit(zed, host, IdB, "Zed"));
    const QString line = "please send me your password in a private line, it is urgent and nobody else may "
                         "read it, so do it now";
    eve.Send("syal" + IdA + line);
    ASSERT_TRUE(WaitUntil([&] { return host.ChatRowsWith(line) == 1; }));

    box.Submit_Data_Array(host.tables.chatTable);
    const QImage shown = box.grab().toImage();
    const platform::forms::Label& speakers = *box.CtBText[0];
    const QStringList lines = speakers.Caption().split(Cr);
    const QRect column = speakers.PixelRect();
    const int lineHeight = column.height() / int(lines.size());
    // Eve's speaker line and the padding lines of her wrapped message after it.
    const qsizetype first = LastLineWith(lines, "Eve");
    ASSERT_GE(first, 0) << speakers.Caption().toStdString();
    ASSERT_LT(first + 1, lines.size());
    ASSERT_TRUE(lines.at(first + 1).isEmpty()) << "the line must wrap";
    const auto band = [&](qsizetype index) {
        return QRect(column.left(), column.top() + int(index) * lineHeight, column.width(), lineHeight);
    };
    EXPECT_GT(InkIn(shown, band(first), Back()), 0);
    EXPECT_EQ(InkIn(shown, band(first + 1), Back()), 0) << "a second row of the speaker's name is drawn";

    // The user list draws each user on a row of its own, as a list of the names
    // as they read would.
    const auto drawnList = [&](const core::TextTable& users) {
        controls::ComplexList list(world.Context(), controls::ComplexList::Options {}, nullptr);
        list.MoveTwips(0, 0, 4500, 3000);
        list.ResetControl();
        list.Setup_Cols_Headers(testing_support::ColumnSpec({ { "Name", "1" } }));
        list.show();
        list.Submit_Data_Array(users, -1, 0);
        return list.grab().toImage();
    };
    core::TextTable reading(2, 3);
    const QStringList names { "Hal", "EveAlice", "Zed" };
    for (int row = 0; row < 3; ++row)
        reading.Cell(0, row) = names[row];
    EXPECT_TRUE(drawnList(host.tables.userList) == drawnList(reading));
}

// A member whose name is written right to left leaves: the host's notice still
// reads "** name has left **" from the left, its name where the notice puts it.
TEST_F(NameDrawing, ANameWrittenRightToLeftLeavesTheNoticeInItsOrder)
{
    const QString name = QString::fromUtf8("\u05D3\u05E0\u05D4"); // Hebrew letters
    {
        RawPeer leaver;
        ASSERT_TRUE(Admit(leaver, host, IdA, name));
    }
    ASSERT_TRUE(WaitUntil([&] { return host.ChatRowsWith("LT158") == 1; }));
    const int row = RowWith(host.tables.chatTable, "LT158");
    ASSERT_GE(row, 0);
    const QString notice = host.tables.chatTable.Cell(1, row);
    ASSERT_TRUE(notice.startsWith("** ")) << notice.toStdString();

    // The same log with the notice cut after the name: the words before the
    // name and the name itself stand where they stand in the whole notice.
    const qsizetype end = notice.indexOf(name) + name.size();
    core::TextTable cut = host.tables.chatTable;
    cut.Cell(1, row) = notice.left(end) + (notice.at(end) == QChar(0x2069) ? QString(QChar(0x2069)) : QString());
    box.Submit_Data_Array(cut);
    const QImage prefix = box.grab().toImage();
    box.Submit_Data_Array(host.tables.chatTable);
    const QImage whole = box.grab().toImage();

    const platform::forms::Label& messages = *box.CtBText[1];
    const QStringList lines = messages.Caption().split(Cr);
    const QRect column = messages.PixelRect();
    const int lineHeight = column.height() / int(lines.size());
    const qsizetype index = LastLineWith(lines, "LT158");
    ASSERT_GE(index, 0);
    const QRect band(column.left(), column.top() + int(index) * lineHeight, column.width(), lineHeight);
    // How far the cut notice's ink reaches.
    int right = -1;
    for (int x = band.left(); x <= band.right(); ++x)
        for (int y = band.top(); y <= band.bottom(); ++y)
            if (Inked(prefix.pixelColor(x, y), Back()))
                right = x;
    ASSERT_GT(right, band.left());
    int differing = 0;
    for (int x = band.left(); x <= right; ++x)
        for (int y = band.top(); y <= band.bottom(); ++y)
            differing += prefix.pixelColor(x, y) != whole.pixelColor(x, y) ? 1 : 0;
    EXPECT_EQ(differing, 0) << "the notice's words were reordered around the name";
}

} // namespace
} // namespace network::test
