// Which commands are available for a given window state, session, page, results
// and test selection, which entries the recomputation leaves alone, and how the
// window's buttons, disconnect button and jump list take the table.
#include "mainwindow/command_states.h"

#include "command_world.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

using mainwindow::CommandStateInputs;
using mainwindow::ComputeCommandStates;

namespace {

// The file, graph, test-group, run-preset, password and page commands that follow
// whether this machine takes part in an open session.
const std::vector<int> sessionCommands
    = { 12, 14, 15, 16, 17, 18, 20, 21, 22, 27, 40, 41, 42, 43, 44, 45, 46, 48, 49, 51, 53, 62, 71, 74, 144 };

// The expected outcome of one case, in field order; the cases fill it positionally, so the eleven
// booleans of each brace list must follow this order.
struct Expected {
    bool restore, maximise, hide; // 3, 4, 5
    bool session; // sessionCommands on, 76 off
    bool reopen; // 13
    bool webPage; // 26
    bool disconnect; // 36
    bool client; // 47
    bool run; // 50, 52
    bool connect; // 54
    bool results; // 72, 73
};

struct Case {
    std::string name;
    CommandStateInputs in;
    Expected out;
};

// Only the window state and the page are set; every other input keeps the value a
// default-constructed CommandStateInputs gives it.
CommandStateInputs Inputs(int windowState, int page)
{
    CommandStateInputs in;
    in.WindowState = windowState;
    in.CurrentPage = page;
    return in;
}

std::vector<Case> Cases()
{
    std::vector<Case> cases;
    {
        // Normal window (0): restore is off while maximise and hide are on. Without a session only
        // connect (54) and the session-off entry 76 come on.
        CommandStateInputs in = Inputs(0, 5);
        cases.push_back({ "normal window, no session, empty page", in,
            { false, true, true, false, false, false, false, false, false, true, false } });
    }
    {
        // Minimised (1): restore is on, maximise and hide are off. An offline session turns the
        // session group on but leaves disconnect and client off, and connect stays on.
        CommandStateInputs in = Inputs(1, 0);
        in.OfflineSession = true;
        in.testSelection[3] = true;
        in.HasResults = true;
        cases.push_back({ "minimised offline session with a selected test and results", in,
            { true, false, false, true, false, false, false, false, true, true, true } });
    }
    {
        // Maximised (2): restore and hide are on, maximise is off. Hosting turns on the session
        // group and disconnect but not client, and turns connect off. Page 4 is the only page that
        // turns 26 on, and a non-empty last opened file turns reopen on.
        CommandStateInputs in = Inputs(2, 4);
        in.Hosting = true;
        in.LastOpenedFile = "/home/ann/results.bdf";
        cases.push_back({ "maximised host on the web page after opening a file", in,
            { true, false, true, true, true, true, true, false, false, false, false } });
    }
    {
        // Test 23 is the last of the 24 selection slots. Joining is the only case here in which
        // client (47) comes on.
        CommandStateInputs in = Inputs(0, 1);
        in.Joined = true;
        in.testSelection[23] = true;
        in.HasResults = true;
        cases.push_back({ "joined client with the last test selected and results", in,
            { false, true, true, true, false, false, true, true, true, false, true } });
    }
    {
        // Hosting a dedicated server keeps the session group and the result entries off, even with
        // results, while disconnect and run still come on.
        CommandStateInputs in = Inputs(0, 0);
        in.Hosting = true;
        in.DedicatedServer = true;
        in.HasResults = true;
        in.testSelection[0] = true;
        in.LastOpenedFile = "r.bdf";
        cases.push_back({ "dedicated server host with results", in,
            { false, true, true, false, true, false, true, false, true, false, false } });
    }
    {
        // Without a session, a selected test still turns the run commands on, and results turn 72
        // and 73 on.
        CommandStateInputs in = Inputs(0, 3);
        in.testSelection[17] = true;
        in.LastOpenedFile = "r.bdf";
        in.HasResults = true;
        cases.push_back({ "no session: reopen, run and results follow their own state", in,
            { false, true, true, false, true, false, false, false, true, true, true } });
    }
    {
        // On page 5 the run commands stay off even with all 24 tests selected, and without results
        // 72 and 73 are off as well.
        CommandStateInputs in = Inputs(0, 5);
        in.OfflineSession = true;
        in.testSelection.fill(true);
        cases.push_back({ "empty page with every test selected", in,
            { false, true, true, true, false, false, false, false, false, true, false } });
    }
    {
        // The dedicated flag alone opens no session, so this case expects the same table as the
        // first one.
        CommandStateInputs in = Inputs(0, 2);
        in.DedicatedServer = true;
        cases.push_back({ "dedicated-server option with no session open", in,
            { false, true, true, false, false, false, false, false, false, true, false } });
    }
    return cases;
}

TEST(CommandStates, AvailabilityFollowsWindowSessionAndDocument)
{
    for (const Case& c : Cases()) {
        // SCOPED_TRACE adds the case name to every failure inside this loop iteration.
        SCOPED_TRACE(c.name);
        // The one-argument call starts from a table in which the entries no rule touches are on;
        // the test that passes an all-off table shows the difference.
        const std::vector<bool> e = ComputeCommandStates(c.in);
        const Expected& x = c.out;
        EXPECT_EQ(e[3], x.restore);
        EXPECT_EQ(e[4], x.maximise);
        EXPECT_EQ(e[5], x.hide);
        for (int command : sessionCommands)
            EXPECT_EQ(e[size_t(command)], x.session) << "command " << command;
        // Entry 76 always takes the opposite of the session group.
        EXPECT_EQ(e[76], !x.session);
        EXPECT_EQ(e[13], x.reopen);
        EXPECT_EQ(e[26], x.webPage);
        EXPECT_EQ(e[36], x.disconnect);
        EXPECT_EQ(e[47], x.client);
        EXPECT_EQ(e[50], x.run);
        EXPECT_EQ(e[52], x.run);
        EXPECT_EQ(e[54], x.connect);
        EXPECT_EQ(e[72], x.results);
        EXPECT_EQ(e[73], x.results);
        // Neither computed nor ever switched off: the theme commands, the web
        // page and every test item.
        EXPECT_TRUE(e[1]);
        EXPECT_TRUE(e[24]);
        EXPECT_TRUE(e[75]);
        // Entries 120 to 143 are the 24 test items.
        for (int command = 120; command <= 143; ++command)
            EXPECT_TRUE(e[size_t(command)]) << "test item " << command;
    }
}

// For a dedicated-server host, 71 and 74 belong to the session group and are off, 72 and 73 stay
// off despite HasResults, 75 is never recomputed and 76 is the inverse of the session group, so
// only 75 and 76 remain on.
TEST(CommandStates, DedicatedServerKeepsOnlyTheWebAndEmptyPages)
{
    CommandStateInputs in = Inputs(0, 0);
    in.Hosting = true;
    in.DedicatedServer = true;
    in.HasResults = true;
    const std::vector<bool> e = ComputeCommandStates(in);
    std::vector<int> pages;
    for (int command = 71; command <= 76; ++command)
        if (e[size_t(command)])
            pages.push_back(command);
    EXPECT_EQ(pages, (std::vector<int> { 75, 76 }));
}

TEST(CommandStates, AnySingleSelectedTestEnablesTheRunCommands)
{
    // Each test index on its own, on page 1 and without a session: one selected test is enough for
    // 50 and 52, while 51 belongs to the session group and stays off.
    for (size_t test = 0; test < 24; ++test) {
        CommandStateInputs in = Inputs(0, 1);
        in.testSelection[test] = true;
        const std::vector<bool> e = ComputeCommandStates(in);
        EXPECT_TRUE(e[50]) << "test " << test;
        EXPECT_TRUE(e[52]) << "test " << test;
        EXPECT_FALSE(e[51]) << "test " << test; // the preset run needs a session
    }
}

TEST(CommandStates, EntriesOutsideTheRulesKeepTheirValue)
{
    CommandStateInputs in = Inputs(0, 0);
    in.OfflineSession = true;
    // With an all-off previous table of 256 entries, everything the rules do not compute comes
    // back off, so the result is built from this table rather than from fresh defaults.
    std::vector<bool> previous(256, false);
    const std::vector<bool> e = ComputeCommandStates(in, previous);
    ASSERT_EQ(e.size(), size_t(256));
    EXPECT_FALSE(e[24]); // the second theme command shares the first one's state
    for (int command : { 0, 1, 2, 6, 19, 25, 60, 75, 85, 120, 143, 170, 195, 200, 255 })
        EXPECT_FALSE(e[size_t(command)]) << "command " << command;
    // Entries the rules do compute still come on: 12 from the offline session, and 54 because
    // nothing is hosted or joined.
    EXPECT_TRUE(e[12]);
    EXPECT_TRUE(e[54]);
}

TEST(CommandStates, EndingASessionTurnsTheSessionCommandsOffAgain)
{
    CommandStateInputs in = Inputs(0, 1);
    in.Joined = true;
    in.testSelection[5] = true;
    std::vector<bool> table = ComputeCommandStates(in);

    CommandStateInputs after = Inputs(0, 5);
    after.testSelection = in.testSelection;
    // UpdateCommandTable rewrites the table in place. Closing the session and moving to page 5
    // must clear the session group, 47 and 36, and the kept selection of test 5 still cannot hold
    // 50 and 52 on, as in the empty-page case.
    mainwindow::UpdateCommandTable(after, table);
    for (int command : sessionCommands)
        EXPECT_FALSE(table[size_t(command)]) << "command " << command;
    EXPECT_TRUE(table[76]);
    EXPECT_FALSE(table[47]);
    EXPECT_FALSE(table[36]);
    EXPECT_FALSE(table[50]);
    EXPECT_FALSE(table[52]);
}

} // namespace

// --- The table pushed into the window ------------------------------------------

namespace {

// Every button of the three bars shows the entry of its command; the disconnect
// button shows entry 36.
void ExpectButtonsFollowTheTable(mainwindow::Manager& m)
{
    // A reference to the table the window holds, read after the caller's UpdateCommandStates.
    const std::vector<bool>& e = m.State().window.CommandEnabled;
    // The disconnect button is CommandButton 37 but mirrors entry 36.
    EXPECT_EQ(m.CommandButton[37]->Enabled(), bool(e[36]));
    int checked = 0;
    for (controls::ToolButton* b : m.ToolButton) {
        EXPECT_EQ(b->Enabled(), bool(e[size_t(b->Command())])) << "tool " << b->Command();
        ++checked;
    }
    for (controls::ToolButton* b : m.OtherTool) {
        EXPECT_EQ(b->Enabled(), bool(e[size_t(b->Command())])) << "other tool " << b->Command();
        ++checked;
    }
    for (controls::ExplorerButton* b : m.ExplorerButton) {
        EXPECT_EQ(b->Enabled(), bool(e[size_t(b->Command())])) << "explorer " << b->Command();
        ++checked;
    }
    // 12 tool buttons, 8 other tools and 33 explorer buttons; any other count fails here.
    EXPECT_EQ(checked, 12 + 8 + 33);
}

QStringList JumpTags(mainwindow::Manager& m)
{
    QStringList tags;
    // The jump list is the drop-down of WriteBox 0. Rows whose first column is empty are skipped,
    // and the second column of each remaining row gives its tag.
    const core::TextTable& list = m.WriteBox[0]->DropDownList();
    for (int row = 0; row < list.Rows(); ++row)
        if (!list.CellOr(0, row).isEmpty())
            tags << list.CellOr(1, row);
    return tags;
}

TEST(CommandStatesInTheWindow, ButtonsDisconnectButtonAndJumpListFollowTheSession)
{
    commandtest::CommandWorld w;
    mainwindow::Manager& m = w.M();
    m.ShowPage(0);

    // No session: the session commands are off everywhere.
    m.UpdateCommandStates();
    EXPECT_FALSE(w.State().window.CommandEnabled[14]);
    EXPECT_FALSE(m.CommandButton[37]->Enabled());
    ExpectButtonsFollowTheTable(m);
    EXPECT_EQ(JumpTags(m), QStringList { "4" }); // the web page only

    // A joined client: the session commands come on, and with them the pages.
    w.session.joined = true;
    w.State().testSelection[2] = true;
    w.world->GiveResults({ 4 });
    m.UpdateCommandStates();
    EXPECT_TRUE(w.State().window.CommandEnabled[14]);
    EXPECT_TRUE(w.State().window.CommandEnabled[47]);
    EXPECT_TRUE(w.State().window.CommandEnabled[50]);
    EXPECT_TRUE(m.CommandButton[37]->Enabled());
    ExpectButtonsFollowTheTable(m);
    EXPECT_EQ(JumpTags(m), (QStringList { "0", "1", "2", "3", "4" }));

    // A dedicated server: results exist but the result pages stay off.
    w.session.joined = false;
    w.session.hosting = true;
    w.session.dedicated = true;
    m.UpdateCommandStates();
    EXPECT_FALSE(w.State().window.CommandEnabled[72]);
    EXPECT_TRUE(m.CommandButton[37]->Enabled());
    ExpectButtonsFollowTheTable(m);
    EXPECT_EQ(JumpTags(m), QStringList { "4" });
}

TEST(CommandStatesInTheWindow, WindowStateAndReopenComeFromTheWindow)
{
    commandtest::CommandWorld w;
    mainwindow::Manager& m = w.M();
    m.setWindowState(Qt::WindowMaximized);
    m.UpdateCommandStates();
    // e refers to the window's table itself, so the later checks see each recomputation.
    const std::vector<bool>& e = w.State().window.CommandEnabled;
    EXPECT_TRUE(e[3]);
    EXPECT_FALSE(e[4]);
    EXPECT_TRUE(e[5]);
    // Minimising keeps restore on and turns hide off.
    m.setWindowState(Qt::WindowMinimized);
    m.UpdateCommandStates();
    EXPECT_TRUE(e[3]);
    EXPECT_FALSE(e[4]);
    EXPECT_FALSE(e[5]);

    EXPECT_FALSE(e[13]);
    // Setting the window's last opened file is what turns reopen on at the next recomputation.
    w.State().window.LastOpenedFile = "/home/ann/r.bnt";
    m.UpdateCommandStates();
    EXPECT_TRUE(e[13]);
}

TEST(CommandStatesInTheWindow, ResultsAreTheNewestRowOfAnyTest)
{
    // 24 tests, 6 columns and 3 rows per test. A value in row 1 alone does not count; only column
    // 0 of row 0 does, and a default-constructed table has no results.
    core::TextTable3D scores(24, 6, 3);
    EXPECT_FALSE(mainwindow::HasResults(scores));
    scores.Cell(23, 0, 1) = "older row";
    EXPECT_FALSE(mainwindow::HasResults(scores));
    scores.Cell(23, 0, 0) = "Eve";
    EXPECT_TRUE(mainwindow::HasResults(scores));
    EXPECT_FALSE(mainwindow::HasResults(core::TextTable3D()));
}

} // namespace
