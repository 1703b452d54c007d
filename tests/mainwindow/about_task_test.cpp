// The About panel and window title, the task dialog's list over a fake window
// system, and the unknown-processor question.
#include "core/shared_tables.h"
#include "mainwindow/about_info.h"
#include "mainwindow/task_dialog.h"
#include "manager_world.h"

#include <QList>
#include <gtest/gtest.h>

using platform::windows::StyleMinimize;
using platform::windows::StyleVisible;
using platform::windows::TopWindow;
using platform::windows::WindowHandle;
using testing_support::ManagerWorld;

namespace {

// Every draw gives the same value, so whatever ShowAboutInfo draws while making a new identity
// does not vary between runs.
class FixedRandom : public core::RandomSource {
public:
    double NextUnit() override { return 0.7; }
};

// Stands in for the window system: the dialog reads the listed windows and their styles from it,
// and each Restore, BringToFront or Close is written to calls as "verb handle" so a test can check
// which window was acted on and in what order.
class FakeWindows : public platform::windows::WindowSystem {
public:
    // The top-level windows the dialog sees; TaskList's SetUp fills it and a test may clear it.
    QList<TopWindow> windows;
    // One entry per Restore, BringToFront or Close, in call order; Repaint is not recorded.
    QStringList calls;

    QList<TopWindow> TopLevelWindows() override { return windows; }
    // Returns the style of the first listed window with this handle; a handle not in the list gets
    // 0, which is neither visible nor minimised.
    uint32_t Style(WindowHandle window) override
    {
        for (const TopWindow& w : windows) {
            if (w.handle == window)
                return w.style;
        }
        return 0;
    }
    void Restore(WindowHandle window) override { calls << QStringLiteral("restore %1").arg(window); }
    void BringToFront(WindowHandle window) override { calls << QStringLiteral("front %1").arg(window); }
    void Close(WindowHandle window) override { calls << QStringLiteral("close %1").arg(window); }
    void Repaint(WindowHandle) override { }
};

// Each test starts from fully reset shared tables, with a known version, login name and version
// word, so the expected captions can be spelled out.
class AboutInfo : public ::testing::Test {
protected:
    // With these values the version label reads the version word, a space, then the version text:
    // "Release" + " " + "1.4.2".
    void SetUp() override
    {
        core::ResetSharedTables(world.state.tables, core::FullReset);
        world.state.core.versionText = QStringLiteral("1.4.2");
        world.state.core.loginName = QStringLiteral("ann");
        world.state.texts.SetLanguageText(mainwindow::VersionWordText, QStringLiteral("Release"));
    }
    ManagerWorld world { 1024, 768 };
    FixedRandom random;
};

TEST_F(AboutInfo, FillsTheLabelsAndTheTitleAndMakesAMissingIdentity)
{
    world.state.tables.userTable.Cell(1, 0) = QStringLiteral("ABCDEFGH1"); // nine characters: damaged
    mainwindow::ShowAboutInfo(world.M(), random);
    const QString id = world.state.tables.userTable.Cell(1, 0);
    // The damaged value is replaced, not trimmed: the new identity has exactly PeerIdLength
    // characters and the shape IsPeerIdShaped checks.
    EXPECT_EQ(id.size(), core::PeerIdLength);
    EXPECT_TRUE(core::IsPeerIdShaped(id));
    EXPECT_EQ(world.M().FrameLabel[54]->Caption(), QStringLiteral("Release 1.4.2"));
    EXPECT_EQ(world.M().FrameLabel[50]->Caption(), QStringLiteral("ann"));
    EXPECT_EQ(world.M().FrameLabel[51]->Caption(), QStringLiteral("GUID: ") + id);
    EXPECT_EQ(world.state.window.WindowTitle, QStringLiteral("Brontal"));
    EXPECT_EQ(world.M().FormCaption[0]->Caption(), QStringLiteral("Brontal"));
}

TEST_F(AboutInfo, KeepsAnIdentityOfTheRightLength)
{
    // Ten characters, the length that is kept as it is, so the label shows the stored value
    // unchanged.
    world.state.tables.userTable.Cell(1, 0) = QStringLiteral("1234567ABC");
    mainwindow::ShowAboutInfo(world.M(), random);
    EXPECT_EQ(world.M().FrameLabel[51]->Caption(), QStringLiteral("GUID: 1234567ABC"));
}

TEST_F(AboutInfo, UnknownProcessorQuestionShowsTheDescription)
{
    std::vector<int> shown;
    // With a callback, the frame to show (17) is handed to it; the second call, without one, shows
    // ControllerBox[17] itself.
    mainwindow::ShowUnknownCpuDialog(
        world.M(), QStringLiteral("VendorCo Model 9"), [&shown](int frame) { shown.push_back(frame); });
    EXPECT_EQ(world.M().FrameLabel[39]->Caption(), QStringLiteral("VendorCo Model 9"));
    EXPECT_EQ(shown, std::vector<int> { 17 });

    mainwindow::ShowUnknownCpuDialog(world.M(), QStringLiteral("VendorCo Model 9"));
    EXPECT_TRUE(world.M().ControllerBox[17]->isVisible());
}

// The fake lists five windows: the main window, a visible titled one (101), a hidden one (102), a
// visible untitled one (103) and a visible minimised one (104).
class TaskList : public ::testing::Test {
protected:
    void SetUp() override
    {
        const auto main = WindowHandle(world.M().winId());
        fake.windows = {
            { main, StyleVisible, QStringLiteral("Brontal") },
            { 101, StyleVisible, QStringLiteral("Editor") },
            { 102, 0, QStringLiteral("Hidden tool") },
            { 103, StyleVisible, QString() },
            { 104, StyleVisible | StyleMinimize, QStringLiteral("Player") },
        };
        // The task list needs its columns set up before rows can be shown in it.
        world.M().FrameList[4]->Setup_Cols_Headers(
            testing_support::ColumnSpec({ { "Window", "5" }, { "Handle", "1" } }));
    }
    // The first column's caption, with one row per window joined by "\r".
    QString Shown() { return world.M().FrameList[4]->CxLColText[0]->Caption(); }
    // The window handle kept in column 1 of the task table for the given row.
    QString Handle(int row) { return dialog.Tasks().taskTable.Cell(1, row); }

    ManagerWorld world { 1024, 768 };
    FakeWindows fake;
    mainwindow::TaskDialog dialog { world.M(), fake };
};

TEST_F(TaskList, ListsTheVisibleTitledWindowsButTheMainWindow)
{
    // With OptionBox[16] off only visible windows pass, so 102 is dropped; 103 drops for its empty
    // title and the main window is always left out.
    world.M().OptionBox[16]->SetValue(false);
    dialog.RefreshTaskList();
    EXPECT_EQ(dialog.Tasks().windowStyleMask, StyleVisible);
    EXPECT_EQ(Shown(), QStringLiteral("Editor\rPlayer"));
    EXPECT_EQ(Handle(0), QStringLiteral("101"));
    EXPECT_EQ(Handle(1), QStringLiteral("104"));
}

TEST_F(TaskList, TheOptionListsHiddenWindowsToo)
{
    // With OptionBox[16] on the style mask is 0, so the hidden window 102 is listed as well; 103
    // still drops for its empty title.
    world.M().OptionBox[16]->SetValue(true);
    dialog.RefreshTaskList();
    EXPECT_EQ(dialog.Tasks().windowStyleMask, 0u);
    EXPECT_EQ(Shown(), QStringLiteral("Editor\rHidden tool\rPlayer"));
}

TEST_F(TaskList, NoQualifyingWindowShowsNoRow)
{
    fake.windows.clear();
    dialog.RefreshTaskList();
    // The table still holds one row when no window qualifies; choosing it and switching or closing
    // makes no call on the window system.
    EXPECT_EQ(dialog.Tasks().taskTable.Rows(), 1);
    EXPECT_EQ(Shown(), QString());
    world.M().FrameList[4]->SetListIndex(0);
    dialog.SwitchToTask();
    dialog.CloseTask();
    EXPECT_TRUE(fake.calls.isEmpty());
}

TEST_F(TaskList, AChosenMinimisedWindowIsRestoredBeforeItIsRaised)
{
    // Row 1 is window 104, which is minimised, so it is restored before it is brought to the
    // front; row 0 is 101, which is only closed.
    world.M().OptionBox[16]->SetValue(false);
    dialog.RefreshTaskList();
    world.M().FrameList[4]->SetListIndex(1);
    dialog.SwitchToTask();
    EXPECT_EQ(fake.calls, (QStringList { QStringLiteral("restore 104"), QStringLiteral("front 104") }));
    fake.calls.clear();
    world.M().FrameList[4]->SetListIndex(0);
    dialog.CloseTask();
    EXPECT_EQ(fake.calls, QStringList { QStringLiteral("close 101") });
}

} // namespace
