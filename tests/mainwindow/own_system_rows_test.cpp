// This machine's own rows: in the real window they fill the platform page and the
// chat page's user list from the start, New measures the speed they show, and
// User Details OK shows a new name even without a session; and what the address
// box reads after New on each page.
#include "mainwindow/command_states.h"
#include "mainwindow/file_chooser.h"
#include "mainwindow/manager_world.h"
#include "mainwindow/network_services.h"
#include "mainwindow/program_commands.h"
#include "mainwindow/recording_startup_window.h"
#include "mainwindow/window_session.h"
#include "mainwindow/settings_store.h"

#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace mainwindow {
namespace {

struct NoFiles : FileChooser {
    QString Choose(int, const QString&, const QString&, const QString&) override { return {}; }
};

// The real window over the offline session and network, a settings store in a
// temporary registry and a processor whose speed is 2000.
class OwnRows : public ::testing::Test {
protected:
    OwnRows()
    {
        world.state.texts.SetLanguageText(0, QStringLiteral("Unknown"));
        world.state.texts.SetLanguageText(19, QStringLiteral(" MHz"));
        world.state.settings.userName = QStringLiteral("Ada");
        network.SetSession(world.session.get());
        m.SetNetwork(&network);
        m.SetSettingsStore(&store);
        m.SetCommandSink(&commands);
        // The columns a language gives the two lists.
        m.PlatInfoCplxList[0]->Setup_Cols_Headers(testing_support::ColumnSpec({ { "User", "1" }, { "System", "1" },
            { "Processor", "1" }, { "Speed", "1" }, { "Memory", "1" }, { "Comment", "1" } }));
        m.FrameList[1]->Setup_Cols_Headers(testing_support::ColumnSpec({ { "User", "1" } }));
    }

    // What a list shows in column c, one row a line.
    static QString Shown(const controls::ComplexList& list, int c) { return list.CxLColText[size_t(c)]->Caption(); }

    testing_support::ManagerWorld world { testing_support::ManagerWorld::WithSession {} };
    WindowSession& session = *world.session;
    Manager& m = world.M();
    OfflineNetworkServices network { world.state.network };
    QTemporaryDir folder;
    core::Registry registry { folder.filePath(QStringLiteral("registry.ini")) };
    testing::FixedCpu cpu;
    SettingsStore store { world.state, registry, m, cpu, [] { return platform::sysinfo::MemoryStatus {}; } };
    NoFiles noFiles;
    ProgramCommands commands { m, noFiles };
};

TEST_F(OwnRows, StartUpShowsThisMachineOnThePlatformPageAndInTheUserList)
{
    world.state.core.startingUp = true;
    store.DescribeOwnSystem();
    m.Network().SendUserLists(); // the start-up's last step but one
    world.state.core.startingUp = false;

    m.ShowPage(3);
    QApplication::processEvents();
    const controls::ComplexList& platforms = *m.PlatInfoCplxList[0];
    EXPECT_EQ(Shown(platforms, 0), QStringLiteral("Ada"));
    EXPECT_EQ(Shown(platforms, 3), QStringLiteral("Unknown")); // not measured during the start-up
    m.ShowPage(0);
    QApplication::processEvents();
    EXPECT_EQ(Shown(*m.FrameList[1], 0), QStringLiteral("Ada"));
}

TEST_F(OwnRows, NewMeasuresTheSpeedAndShowsTheRowInReportsAndLists)
{
    world.state.core.startingUp = true;
    store.DescribeOwnSystem();
    world.state.core.startingUp = false;
    EXPECT_EQ(world.state.tables.hardwareTable.Cell(3, 0), QStringLiteral("Unknown"));

    m.RunCommand(-1, 0, 10); // New
    EXPECT_TRUE(session.OfflineSession());
    EXPECT_EQ(world.state.tables.hardwareTable.Cell(3, 0), QStringLiteral("2000 MHz"));
    EXPECT_EQ(world.state.tables.platformList.Cell(3, 0), QStringLiteral("2000 MHz"));
    m.ShowPage(3);
    QApplication::processEvents();
    EXPECT_EQ(Shown(*m.PlatInfoCplxList[0], 3), QStringLiteral("2000 MHz"));
}

TEST_F(OwnRows, UserDetailsOkWithoutASessionShowsTheNewName)
{
    m.ShowPage(3);
    m.WriteBox[6]->SetText(QStringLiteral("Grace"));
    m.DialogButton(17);
    QApplication::processEvents();
    EXPECT_FALSE(session.SessionOpen());
    EXPECT_EQ(Shown(*m.PlatInfoCplxList[0], 0), QStringLiteral("Grace"));
    EXPECT_EQ(world.state.tables.userList.Cell(0, 0), QStringLiteral("Grace"));
}

// The address box shows the first entry of the current page's jump list: after
// New that is the chat page's "Go to Chat", which the platform page's list starts
// with too. The web page's box names the page it shows (none here) with no entry
// chosen, never its first command. The result pages have no entries to offer
// until results exist, and no jump reaches them.
TEST_F(OwnRows, AfterNewTheAddressBoxReadsThePagesFirstJump)
{
    for (int n = 1; n <= 7; ++n)
        world.state.texts.SetLanguageText(n, QStringList { "Chat", "Score Lists", "Graphs", "Platform Information",
            "Web Page", "Empty Page", "Go to" }[n - 1]);
    world.state.texts.SetLanguageText(21, QStringLiteral("Start Page"));
    world.state.texts.SetLanguageText(25, QStringLiteral("New Document"));
    controls::WriteBox& box = *m.WriteBox[0];
    m.ShowPage(3);
    m.RunCommand(-1, 0, 10); // New
    EXPECT_EQ(world.state.window.CurrentPage, 0);
    EXPECT_EQ(box.Text(), QStringLiteral("Go to Chat"));
    EXPECT_FALSE(world.state.window.CommandEnabled[72]);
    EXPECT_FALSE(world.state.window.CommandEnabled[73]);

    struct Case {
        int page;
        const char* shown;
        const char* tag;
    };
    for (const Case& c : { Case { 3, "Go to Chat", "0" }, Case { 4, "", "" },
             Case { 0, "Go to Chat", "0" } }) {
        m.ShowPage(c.page);
        EXPECT_EQ(box.Text(), QString::fromLatin1(c.shown)) << "page " << c.page;
        EXPECT_EQ(box.ClickTag(), QString::fromLatin1(c.tag)) << "page " << c.page;
    }
    // Close leaves page 5, whose first entry is New again.
    m.RunCommand(-1, 0, 12);
    EXPECT_EQ(world.state.window.CurrentPage, 5);
    EXPECT_EQ(box.Text(), QStringLiteral("New Document"));
}

} // namespace
} // namespace mainwindow
