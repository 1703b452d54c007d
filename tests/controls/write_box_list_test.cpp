// WriteBoxList: the one drop-down list that the boxes of a window share: opening
// under a box, choosing with keys and the pointer, focus leaving, and a second box
// borrowing the list.
#include "controls/write_box.h"
#include "controls/write_box_list.h"
#include "support/control_fixture.h"
#include "support/qt_printers.h"

#include <QScrollBar>
#include <QSignalSpy>
#include <QTest>
#include <gtest/gtest.h>

using testing_support::ControlWorld;
using testing_support::ThemeColour;

namespace {

// The window's side of the list: container offsets by code, and a log of the calls.
class FakeWindow : public controls::WriteBoxListHost {
public:
    // Offsets are stored per box code. A code with no entry gets QPointF(), which puts the
    // container at the window's origin.
    std::map<QString, QPointF> containers;
    // Each call is logged as text, so tests can compare the exact order of calls and their
    // arguments.
    QStringList calls;

    QPointF DropDownParentPosition(const QString& code) override
    {
        const auto found = containers.find(code);
        return found == containers.end() ? QPointF() : found->second;
    }
    void ClearHighlights(int KeepKind) override
    {
        calls << QStringLiteral("ClearHighlights %1").arg(KeepKind);
    }
    void WriteBoxAction(int index) override { calls << QStringLiteral("WriteBoxAction %1").arg(index); }
    void WriteBox_KeyPressed(int index, int KeyCode, int Shift) override
    {
        calls << QStringLiteral("WriteBox_KeyPressed %1 %2 %3").arg(index).arg(KeyCode).arg(Shift);
    }
};

// One list serves both boxes. The number given to Serve becomes the list's Tag and the index in
// the host calls, so 0 stands for first and 1 for second.
class WriteBoxListTest : public ::testing::Test {
protected:
    ControlWorld world;
    FakeWindow host;
    QWidget window;
    QWidget panel { &window }; // the container of box 1, "cb5"
    controls::WriteBox first { world.Context(), &window };
    controls::WriteBox second { world.Context(), &panel };
    controls::WriteBoxList list { world.Context(), &host, &window };

    void SetUp() override
    {
        window.resize(400, 300);
        panel.setGeometry(0, 150, 400, 150);
        // 2250 twips is 150 pixels, the panel's top in the window. The list places itself from the
        // host's offset for a box's code.
        host.containers[QStringLiteral("cb5")] = QPointF(0, 2250);
        first.MoveTwips(300, 300, 3000, 270); // 20, 20 px, 200 px wide
        second.MoveTwips(600, 300, 2250, 270); // 40, 20 px in the panel: 40, 170 px in the window
        for (controls::WriteBox* box : { &first, &second })
            box->ResetControl();
        // "fh2" has no entry in containers, so its offset is zero, which fits a box placed
        // straight in the window. "cb5" finds the panel's offset.
        first.WriteProperty(QStringLiteral("fh2"), true, false, false);
        second.WriteProperty(QStringLiteral("cb5"), true, false, false);
        for (const char* entry : { "Fast", "Normal", "Slow" })
            first.DDList_Add(QString::fromUtf8(entry), QString::fromUtf8(entry).toLower());
        for (const char* entry : { "LAN", "Europe", "Asia", "<b>Mars</b> & Co" })
            second.DDList_Add(QString::fromUtf8(entry), QString::fromUtf8(entry).left(2));
        list.ResetControl();
        list.Serve(first, 0);
        list.Serve(second, 1);
        window.show();
        QApplication::setActiveWindow(&window);
    }
    // Rounds the list's line height in twips to whole pixels, at 15 twips per pixel.
    int LinePx() const { return int(list.LineHeight() / 15 + 0.5); }
    void ClickArrow(controls::WriteBox& box)
    {
        // The click lands 5 pixels in from the box's right edge and 9 pixels down, where the drop
        // arrow is.
        QTest::mouseClick(&box, Qt::LeftButton, {}, QPoint(box.width() - 5, 9));
    }
    void MoveOverRow(int row)
    {
        // The pointer is placed in the middle of the row, in viewport pixels.
        const QPoint at(30, row * LinePx() + LinePx() / 2);
        testing_support::MouseMove(*list.viewport(), at);
    }
};

TEST_F(WriteBoxListTest, OpensUnderTheBoxWithItsEntriesAndFocus)
{
    first.SwitchToIndex(1);
    EXPECT_FALSE(list.isVisible());
    ClickArrow(first);
    ASSERT_TRUE(list.isVisible());
    EXPECT_EQ(list.Tag(), 0);
    EXPECT_EQ(list.ServedBox(), &first);
    // The box is at (20, 20) pixels and 270 twips, or 18 pixels, tall, so the list opens at y 38.
    // It is as wide as the box, and its height is 2 pixels plus 3 rows.
    EXPECT_EQ(list.geometry(), QRect(20, 38, 200, 2 + 3 * LinePx()));
    ASSERT_EQ(list.count(), 3);
    EXPECT_EQ(list.item(2)->text(), QStringLiteral("Slow"));
    // The list opens on the box's current entry, set to 1 above.
    EXPECT_EQ(list.currentRow(), 1);
    EXPECT_TRUE(list.hasFocus());
}

TEST_F(WriteBoxListTest, KeysChooseAndGiveTheBoxBackItsFocus)
{
    ClickArrow(first);
    QTest::keyClick(&list, Qt::Key_Down);
    QTest::keyClick(&list, Qt::Key_Down);
    QTest::keyClick(&list, Qt::Key_Return);
    EXPECT_EQ(first.Text(), QStringLiteral("Slow"));
    EXPECT_EQ(first.ClickTag(), QStringLiteral("slow"));
    EXPECT_EQ(first.ListIndex(), 2);
    // From row 0, two Down keys reach "Slow". Return writes its text, tag and index into the box
    // and reports only WriteBoxAction for box 0.
    EXPECT_EQ(host.calls, QStringList({ QStringLiteral("WriteBoxAction 0") }));
    EXPECT_TRUE(first.WrBText.hasFocus());
    EXPECT_FALSE(list.isVisible()); // the focus left it

    // Reopening selects the chosen row 2, so Up then Space picks "Normal".
    ClickArrow(first);
    QTest::keyClick(&list, Qt::Key_Up);
    QTest::keyClick(&list, Qt::Key_Space);
    EXPECT_EQ(first.ClickTag(), QStringLiteral("normal"));
}

TEST_F(WriteBoxListTest, EscapeKeepsTheEntryAndClosesTheList)
{
    ClickArrow(first);
    QTest::keyClick(&list, Qt::Key_Down);
    QTest::keyClick(&list, Qt::Key_Escape);
    EXPECT_EQ(first.ClickTag(), QStringLiteral("fast"));
    // Escape makes no host call at all.
    EXPECT_TRUE(host.calls.isEmpty());
    EXPECT_TRUE(first.WrBText.hasFocus());
    EXPECT_FALSE(list.isVisible());
}

TEST_F(WriteBoxListTest, AnotherBoxBorrowsTheListAndThePointerChooses)
{
    ClickArrow(first);
    ClickArrow(second); // the click moves the focus off the list first
    ASSERT_TRUE(list.isVisible());
    EXPECT_EQ(list.Tag(), 1);
    // The panel's 150 pixels plus the box's 20 pixels plus its 18-pixel height give y 188. The
    // width is 2250 / 15 = 150 pixels.
    EXPECT_EQ(list.geometry(), QRect(40, 188, 150, 2 + 4 * LinePx()));
    ASSERT_EQ(list.count(), 4);
    EXPECT_EQ(list.item(3)->text(), QStringLiteral("<b>Mars</b> & Co")); // plain text
    host.calls.clear();
    MoveOverRow(2);
    EXPECT_EQ(list.currentRow(), 2);
    // Moving the pointer over a row selects it and asks the host to clear highlights with 0.
    EXPECT_EQ(host.calls, QStringList({ QStringLiteral("ClearHighlights 0") }));
    host.calls.clear();
    QTest::mouseRelease(list.viewport(), Qt::LeftButton, {}, QPoint(30, 2 * LinePx() + LinePx() / 2));
    EXPECT_EQ(second.Text(), QStringLiteral("Asia"));
    EXPECT_EQ(second.ClickTag(), QStringLiteral("As"));
    // Choosing with the pointer reports WriteBoxAction and then key code 32 with shift 0 for box
    // 1.
    EXPECT_EQ(host.calls,
        QStringList({ QStringLiteral("WriteBoxAction 1"), QStringLiteral("WriteBox_KeyPressed 1 32 0") }));
    EXPECT_TRUE(second.WrBText.hasFocus());
    EXPECT_FALSE(list.isVisible());
    // The first box kept its own entry.
    EXPECT_EQ(first.ClickTag(), QStringLiteral("fast"));
}

TEST_F(WriteBoxListTest, FocusLeavingHidesTheListAndClosingPopupsToo)
{
    ClickArrow(first);
    // When the focus moves to another box the list hides without choosing. ClosePopup hides it as
    // well.
    second.setFocus();
    EXPECT_FALSE(list.isVisible());
    EXPECT_EQ(first.ClickTag(), QStringLiteral("fast"));
    ClickArrow(first);
    list.ClosePopup();
    EXPECT_FALSE(list.isVisible());
}

TEST_F(WriteBoxListTest, ALongListStopsAtTheWindowsBottomAndScrolls)
{
    second.DDList_Clear();
    for (int i = 0; i < 30; ++i)
        second.DDList_Add(QStringLiteral("Entry %1").arg(i), QString::number(i));
    ClickArrow(second);
    // Thirty rows do not fit under the second box, so the list is cut off at the window's last
    // pixel row, 299, and scrolls instead.
    EXPECT_EQ(list.geometry().bottom(), window.height() - 1);
    EXPECT_EQ(list.count(), 30);
    QTest::keyClick(&list, Qt::Key_End);
    EXPECT_GT(list.verticalScrollBar()->value(), 0);
    // The pointer row counts from the top row shown.
    MoveOverRow(0);
    EXPECT_EQ(list.currentRow(), list.verticalScrollBar()->value());
}

TEST_F(WriteBoxListTest, AnInvalidSelectedIndexSelectsNothing)
{
    // Index 7 is past the three entries, so the list opens with no current row.
    list.Open(0, first.DropDownList(), 7);
    EXPECT_TRUE(list.isVisible());
    EXPECT_EQ(list.currentRow(), -1);
    // Choosing with nothing selected leaves the box's entry alone.
    QTest::keyClick(&list, Qt::Key_Return);
    EXPECT_EQ(first.ClickTag(), QStringLiteral("fast"));
    EXPECT_EQ(first.ListIndex(), 0);
}

TEST_F(WriteBoxListTest, LooksInThemeColours)
{
    ClickArrow(first); // row 0 selected
    const QImage image = list.grab().toImage();
    // Three pixels in from the right edge lies past every entry's text, so the sample shows only
    // the row's background.
    const int right = list.width() - 3; // right of every entry's text
    EXPECT_EQ(image.pixelColor(right, 1 + LinePx() / 2), ThemeColour(world.theme.theme_high));
    // The selected row is drawn in theme_high, and other rows in theme_light.
    EXPECT_EQ(image.pixelColor(right, 1 + 2 * LinePx() + LinePx() / 2), ThemeColour(world.theme.theme_light));
    EXPECT_EQ(list.palette().color(QPalette::Text), ThemeColour(world.theme.theme_pitch));
    EXPECT_EQ(list.font().family(), world.theme.theme_text);
}

} // namespace
