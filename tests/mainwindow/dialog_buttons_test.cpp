// The dialog buttons: a table from button number to what it does with the
// session, online side, engine and commands faked; the user details; the run
// dialog's details expander; the repeated runs with cancel and refusal; saving
// and reloading every setting; the server directory's web page.
#include "mainwindow/about_info.h"
#include "mainwindow/dialog_buttons.h"
#include "mainwindow/exit_sequence.h"
#include "mainwindow/file_chooser.h"
#include "mainwindow/manager_world.h"
#include "mainwindow/options_presets.h"
#include "mainwindow/program_commands.h"
#include "mainwindow/recording_services.h"
#include "mainwindow/recording_startup_window.h"
#include "mainwindow/settings_bindings.h"
#include "mainwindow/settings_store.h"
#include "mainwindow/text_fields.h"
#include "support/qt_printers.h"
#include "support/settings_view.h"

#include "core/registry_access.h"
#include "core/shared_tables.h"

#include <QApplication>
#include <QTest>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>
#include <functional>
#include <map>
#include <gtest/gtest.h>

using namespace mainwindow;
using namespace mainwindow::testing;
using testing_support::ManagerWorld;

namespace {

platform::sysinfo::MemoryStatus FixedMemory()
{
    // A value-initialised status, so the settings store is handed the same memory figures in every
    // test.
    return {};
}

// The real window with every outside service recording into one log, and a
// settings store over a registry in a temporary folder.
class Buttons : public ::testing::Test {
protected:
    // Called from the initializer of world. That works only because session, commands and windows
    // are declared above world and are therefore already constructed when their addresses are
    // taken.
    Manager::Services Services()
    {
        Manager::Services services;
        services.session = &session;
        services.commands = &commands;
        services.windows = &windows;
        return services;
    }

    // Wiring happens in the body because m is usable only once world has been built.
    Buttons()
    {
        m.SetNetwork(&online);
        m.SetEngine(&engine);
        m.SetSettingsStore(&store);
        // Gives the recording engine the window's own run state, so it and the window share one
        // set of run flags.
        engine.run = &world.state.run;
        // The temporary registry starts empty. Without this key the settings reads and writes in
        // the settings tests would have nowhere to go.
        core::CreateSettingsKey(registry, core::SettingsKey);
        core::ResetSharedTables(world.state.tables, core::FullReset);
        // An identifier in column 1 of the user table's row 0. The joined user-details test
        // expects it inside each net message, as in "nameABCDE12345Bob".
        world.state.tables.userTable.Cell(1, 0) = QStringLiteral("ABCDE12345");
        // Setup calls made while building the window must not count toward any test's expected
        // log.
        log.clear();
    }

    // isHidden reads only the frame's own hidden flag, so the answer does not depend on whether
    // the main window itself is on screen.
    bool Shown(int frame) { return !m.ControllerBox[size_t(frame)]->isHidden(); }
    // Emitting Click runs the connected handler without a mouse event. A greyed button therefore
    // does not block it, and the Return tests below use real key clicks for that reason.
    void Press(int n) { emit m.CommandButton[size_t(n)]->Click(); }

    // Each recorder appends one line per call, such as "JoinServer 0". Tests compare the whole
    // list in order.
    QStringList log;
    RecordingSession session { log };
    RecordingCommands commands { log };
    RecordingWindows windows { log };
    NetworkValues networkValues;
    RecordingOnline online { log, networkValues };
    RecordingEngine engine { log };
    // The registry file lives here, so each test starts from an empty registry and leaves no file
    // behind.
    QTemporaryDir folder;
    core::Registry registry { folder.filePath(QStringLiteral("registry.ini")) };
    ManagerWorld world { 1024, 768, Services() };
    Manager& m = world.M();
    FixedCpu cpu;
    // FixedMemory is passed as a function, and the store calls it whenever it needs memory
    // figures.
    SettingsStore store { world.state, registry, m, cpu, FixedMemory };
};

struct ButtonCase {
    const char* name;
    int button;
    // The frame is opened before setup runs, so handlers that close their own frame have something
    // to close.
    int openFrame; // shown before the press; -1 none
    // Runs after the frame opens and before the log is cleared. Calls it makes, such as
    // RefreshTaskList, are therefore left out of the expectation.
    std::function<void(Buttons&, Manager&)> setup;
    // The exact calls the press must make, in order. An empty list means the press must call
    // nothing.
    QStringList log;
    int hiddenAfter; // a frame hidden after the press; -1 none
};

class ButtonTable : public Buttons, public ::testing::WithParamInterface<ButtonCase> { };

TEST_P(ButtonTable, DoesWhatItsNumberSays)
{
    const ButtonCase& c = GetParam();
    // A negative frame means the button is pressed with no dialog opened first.
    if (c.openFrame >= 0)
        m.Frames().ShowFrame(c.openFrame);
    if (c.setup)
        c.setup(*this, m);
    // Only the calls caused by the press itself remain to be compared.
    log.clear();
    Press(c.button);
    EXPECT_EQ(log, c.log);
    // The frame check is skipped for buttons whose dialog stays open or that have none.
    if (c.hiddenAfter >= 0) {
        EXPECT_FALSE(Shown(c.hiddenAfter));
    }
}

// Each row is traced the same way. For example, JoinFound opens frame 4, presses button 11,
// expects exactly "JoinServer 0" and frame 4 hidden. TaskListCloseStopsItsRefresh expects no call
// at all and frame 10 hidden. The name lambda turns each row's name into the test name, so names
// must be unique identifiers.
INSTANTIATE_TEST_SUITE_P(Numbers, ButtonTable,
    ::testing::Values(ButtonCase { "HostShowsTheChatPage", 8, 3, {}, { "HostServer" }, 3 },
        ButtonCase { "Search", 10, 4, {}, { "SearchServers" }, -1 },
        ButtonCase { "JoinFound", 11, 4, {}, { "JoinServer 0" }, 4 },
        ButtonCase { "JoinByAddress", 20, 7, {}, { "JoinServer -1" }, 7 },
        ButtonCase { "JoinFromDirectory", 63, 23, {}, { "JoinServer 1" }, -1 },
        ButtonCase { "ServerPicture", 62, 23, {}, { "ShowServerPicture" }, -1 },
        ButtonCase { "RunAgainInTheLastMode", 24, 9,
            [](Buttons&, Manager& m) { m.State().run.LastRunMode = -1; }, { "RunBenchmarks -1" }, -1 },
        ButtonCase { "LeaveTheSession", 37, 12, {}, { "RunCommand -1 0 36" }, -1 },
        ButtonCase {
            "CheckForAnUpdate", 43, 14, {}, { "ShowWebProgress 5", "GoOnline 0", "RunOnlineUpdate -1" }, -1 },
        ButtonCase { "UnknownProcessorLooksForAnUpdate", 46, 17, {},
            { "ShowWebProgress 5", "GoOnline 0", "RunOnlineUpdate -1" }, -1 },
        ButtonCase { "MailTheProcessor", 47, 17, {}, { "MailCpuInfo" }, 17 },
        ButtonCase { "AddALink", 35, 11,
            [](Buttons&, Manager& m) { m.WriteBox[15]->SetText(QStringLiteral("http://bench.example/")); },
            { "AddSharedLink http://bench.example/", "SendLinkList -1", "CheckSharedLinks" }, 11 },
        ButtonCase { "SwitchToTheChosenWindow", 32, 10, [](Buttons&, Manager& m) { m.RefreshTaskList(); },
            { "BringToFront 11" }, -1 },
        ButtonCase { "CloseTheChosenWindow", 33, 10, [](Buttons&, Manager& m) { m.RefreshTaskList(); },
            { "Close 11" }, -1 },
        ButtonCase { "TaskListCloseStopsItsRefresh", 34, 10, {}, {}, 10 },
        ButtonCase { "ANumberWithoutAnActionDoesNothing", 58, -1, {}, {}, -1 }),
    [](const auto& info) { return std::string(info.param.name); });

// --- Return on a greyed default button ------------------------------------------------

// Every dialog whose default button (the one Return presses) can be greyed: with it
// greyed, Return does nothing, neither where the focus is when the dialog opens
// nor in any field the user types in.
struct GreyedDefault {
    const char* name;
    int frame;
    int button;
    // Must leave the button disabled. The assertion in the test stops at once if it does not.
    std::function<void(Buttons&, Manager&)> grey; // greys the button as the program does
    // Empty when the frame has no text fields. Then only the focus the frame gets on opening is
    // tried.
    std::vector<int> fields; // the fields of the frame where Return is pressed
};

class GreyedDefaults : public Buttons, public ::testing::WithParamInterface<GreyedDefault> { };

TEST_P(GreyedDefaults, ReturnDoesNothing)
{
    const GreyedDefault& c = GetParam();
    // Key clicks and focusWidget act on the active window, so m must be active for Return to reach
    // its controls.
    QApplication::setActiveWindow(&m);
    c.grey(*this, m);
    // Without this precondition a passing test would show nothing about a greyed button.
    ASSERT_FALSE(m.CommandButton[size_t(c.button)]->isEnabled());
    // Opened from the menu: its title had the focus.
    m.FocusControl(1, 2);
    m.Frames().ShowFrame(c.frame);
    log.clear();
    // When nothing holds the focus, the key goes to the main window itself, so Return is still
    // pressed somewhere.
    auto returnIn = [this](QWidget* control) {
        QTest::keyClick(control ? control : static_cast<QWidget*>(&m), Qt::Key_Return);
    };
    returnIn(QApplication::focusWidget());
    // Opening the frame has to move the focus into it, or the first Return would land outside the
    // dialog being tested.
    EXPECT_TRUE(m.ControllerBox[size_t(c.frame)]->isAncestorOf(QApplication::focusWidget())
        || QApplication::focusWidget() == m.ControllerBox[size_t(c.frame)]);
    for (int field : c.fields) {
        m.FocusControl(3, field);
        // The key must reach the text editor inside the field, not the field's outer widget, for
        // the field's own Return handling to run.
        ASSERT_EQ(QApplication::focusWidget(), &m.WriteBox[size_t(field)]->WrBText) << field;
        returnIn(QApplication::focusWidget());
    }
    // Joining the log into the failure message shows which call a Return caused.
    EXPECT_TRUE(log.isEmpty()) << log.join(", ").toStdString();
    EXPECT_TRUE(Shown(c.frame));
    // Return must also not leave menu box 0 open, after the focus started in the menu's title.
    EXPECT_FALSE(m.MenuBox[0]->isVisible());
    // Return must not have re-enabled the button either.
    EXPECT_FALSE(m.CommandButton[size_t(c.button)]->isEnabled());
}

INSTANTIATE_TEST_SUITE_P(EveryOne, GreyedDefaults,
    ::testing::Values(
        GreyedDefault { "JoinByAddressWithoutAnAddress", 7, 20,
            [](Buttons&, Manager& m) { m.WriteBox[8]->SetText(QStringLiteral(" ")); }, { 8, 9 } },
        GreyedDefault { "UserDetailsWithoutAName", 6, 17,
            [](Buttons&, Manager& m) {
                m.WriteBox[6]->SetText(QString());
                m.WriteBox_KeyPressed(6, 8, 0); // the Backspace that emptied it
            },
            { 6, 7 } },
        GreyedDefault { "AddALinkWithoutAnAddress", 11, 35,
            [](Buttons&, Manager& m) {
                // Going through a non-empty text makes the final empty text a real change, so the
                // field reacts to it.
                m.WriteBox[15]->SetText(QStringLiteral("x"));
                m.WriteBox[15]->SetText(QString());
            },
            { 15 } },
        GreyedDefault { "PasswordsThatDiffer", 18, 29,
            [](Buttons&, Manager& m) {
                m.WriteBox[13]->SetText(QStringLiteral("one"));
                m.WriteBox[26]->SetText(QStringLiteral("two"));
                // The button's state is recomputed from the two differing fields, here "one"
                // against "two".
                UpdatePasswordButtons(m);
            },
            { 13, 26 } },
        GreyedDefault { "SearchWhileASearchRuns", FoundServersFrame, 10,
            [](Buttons&, Manager& m) { m.CommandButton[10]->SetEnabled(false); }, {} },
        GreyedDefault { "RepeatedRunWithNoTestsChosen", 20, 53,
            [](Buttons&, Manager& m) {
                for (int option = 20; option <= 22; ++option)
                    m.OptionBox[size_t(option)]->SetValueDesc(false);
                // With all three test options off there is nothing to run, and the recomputed run
                // button greys.
                UpdateRunButton(m);
            },
            {} },
        GreyedDefault { "ServerDirectoryWithoutServers", 23, 63,
            [](Buttons&, Manager& m) {
                // One blank row of six columns stands for a directory with no servers listed.
                m.State().tables.publicServers = core::TextTable(6, 1);
                UpdateListButtons(m);
            },
            {} }),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(Buttons, ADedicatedServerShowsTheConnectionStatusInsteadOfTheChat)
{
    // A dedicated host also logs RunCommand and stays on page 2. Without it, the next press
    // switches to the chat page.
    session.dedicated = true;
    m.ShowPage(2);
    Press(8);
    EXPECT_EQ(log, QStringList({ "HostServer", "RunCommand -1 0 30" }));
    EXPECT_EQ(world.state.window.CurrentPage, 2);
    session.dedicated = false;
    log.clear();
    Press(8);
    EXPECT_EQ(world.state.window.CurrentPage, ChatPage);
}

TEST_F(Buttons, AFoundServerDoubleClickedJoinsOnlyWhileJoinIsOn)
{
    m.Frames().ShowFrame(FoundServersFrame);
    // The double-click goes through the join button's enabled state. With it off, nothing is
    // logged and the frame stays.
    m.CommandButton[JoinFoundButton]->SetEnabled(false);
    emit m.FrameList[0]->DoubleClick(0);
    EXPECT_TRUE(log.isEmpty());
    EXPECT_TRUE(Shown(FoundServersFrame));
    m.CommandButton[JoinFoundButton]->SetEnabled(true);
    emit m.FrameList[0]->DoubleClick(0);
    EXPECT_EQ(log, QStringList { "JoinServer 0" });
    EXPECT_FALSE(Shown(FoundServersFrame));
}

TEST_F(Buttons, AWindowDoubleClickedInTheTaskListComesToTheFront)
{
    // The task list must be filled first, so that its row 0 is the window the recorder reports as
    // 11.
    m.RefreshTaskList();
    log.clear();
    emit m.FrameList[4]->DoubleClick(0);
    EXPECT_EQ(log, QStringList { "BringToFront 11" });
}

TEST_F(Buttons, FrameButtonsMoveBetweenDialogs)
{
    m.Frames().ShowFrame(4);
    // Button 12 carries this port into field 9 of frame 7. Field 9 starts empty so the copy can be
    // seen.
    m.WriteBox[2]->SetText(QStringLiteral("27961"));
    m.WriteBox[9]->SetText(QString());
    Press(12);
    EXPECT_FALSE(Shown(4));
    EXPECT_TRUE(Shown(7));
    EXPECT_EQ(m.WriteBox[9]->Text(), QStringLiteral("27961")); // the port setting
    Press(26);
    EXPECT_TRUE(Shown(11));
}

TEST_F(Buttons, DefaultsButtonsFillTheirDialogs)
{
    m.WriteBox[2]->SetText(QStringLiteral("1"));
    m.WriteBox[9]->SetText(QStringLiteral("2"));
    for (int option = 8; option <= 11; ++option)
        m.OptionBox[size_t(option)]->SetValueDesc(false);
    // Buttons 7, 14 and 19 each refill their own dialog. Together they put 27960 in both port
    // fields and turn options 8 to 11 back on.
    Press(7);
    Press(14);
    Press(19);
    EXPECT_EQ(m.WriteBox[2]->Text(), QStringLiteral("27960"));
    EXPECT_EQ(m.WriteBox[9]->Text(), QStringLiteral("27960"));
    for (int option = 8; option <= 11; ++option)
        EXPECT_TRUE(m.OptionBox[size_t(option)]->Value()) << option;
}

TEST_F(Buttons, PasswordIsSetInLowerCaseAndRemoved)
{
    m.Frames().ShowFrame(18);
    // Mixed case with a space, to show that button 29 lowers the case and keeps the space.
    m.WriteBox[13]->SetText(QStringLiteral("SeCret Word"));
    Press(29);
    EXPECT_EQ(world.state.tables.documentPassword, QStringLiteral("secret word"));
    EXPECT_FALSE(Shown(18));
    m.Frames().ShowFrame(18);
    // Button 49 removes the password and closes the frame as well.
    Press(49);
    EXPECT_TRUE(world.state.tables.documentPassword.isEmpty());
    EXPECT_FALSE(Shown(18));
}

TEST_F(Buttons, RunCancelStopsARunningRunAndClosesOtherwise)
{
    m.Frames().ShowFrame(RunFrame);
    // The cancel is pressed from inside the run, while the run is active.
    engine.duringRun = [this](int) { Press(25); };
    Press(24);
    EXPECT_TRUE(world.state.run.CancelRequested);
    EXPECT_TRUE(Shown(RunFrame));
    // Between runs the same button closes the dialog.
    Press(25);
    EXPECT_FALSE(Shown(RunFrame));
}

TEST_F(Buttons, RefreshShowsTheDriveFigures)
{
    // Texts 13, 14 and 15 give the labels their words. The free figure must fall between the
    // second and third, so its length must exceed "Free:  KB".
    world.state.texts.SetLanguageText(13, QStringLiteral("No disc"));
    world.state.texts.SetLanguageText(14, QStringLiteral("Free:"));
    world.state.texts.SetLanguageText(15, QStringLiteral("KB"));
    m.WriteBox[11]->DDList_Add(QStringLiteral("scratch"), folder.path());
    // A path that does not exist, so label 7 takes the "No disc" text and its tag.
    m.WriteBox[12]->DDList_Add(QStringLiteral("drive"), folder.filePath(QStringLiteral("no-such-drive")));
    Press(6);
    const QString free = m.LightLabel[0]->Caption();
    EXPECT_TRUE(free.startsWith(QStringLiteral("Free: "))) << free.toStdString();
    EXPECT_TRUE(free.endsWith(QStringLiteral(" KB")));
    EXPECT_GT(free.size(), QStringLiteral("Free:  KB").size());
    EXPECT_EQ(m.LightLabel[7]->Caption(), QStringLiteral("No disc"));
    EXPECT_EQ(m.LightLabel[7]->Tag(), QStringLiteral("\u00A1"));
}

TEST_F(Buttons, RemovingALinkSendsTheListAndTheLastLeavesABlankRow)
{
    core::TextTable& links = world.state.tables.linkList;
    // Two columns by two rows. Column 0 holds each address and column 1 a status, so Cell takes
    // the column first.
    links.Reset(2, 2);
    links.Cell(0, 0) = QStringLiteral("http://a.example/");
    links.Cell(0, 1) = QStringLiteral("http://b.example/");
    m.FrameList[2]->Submit_Data_Array(links, -1, 1);
    // Removing row 1 keeps row 0 and leaves nothing in row 1. The list is then sent again to
    // everyone.
    m.FrameList[2]->SetListIndex(1);
    Press(27);
    EXPECT_EQ(links.CellOr(0, 0), QStringLiteral("http://a.example/"));
    EXPECT_TRUE(links.CellOr(0, 1).isEmpty());
    EXPECT_EQ(log, QStringList({ "UpdateLinkButtons", "SendLinkList -1" }));

    // Removing the only row left still leaves one blank row rather than an empty table.
    m.FrameList[2]->SetListIndex(0);
    Press(27);
    EXPECT_EQ(links.Rows(), 1);
    EXPECT_TRUE(links.CellOr(0, 0).isEmpty());
}

TEST_F(Buttons, CheckingLinksMarksEveryLinkFirst)
{
    world.state.texts.SetLanguageText(199, QStringLiteral("checking"));
    core::TextTable& links = world.state.tables.linkList;
    links.Reset(2, 2);
    links.Cell(0, 0) = QStringLiteral("http://a.example/");
    // A status from an earlier check. It must be overwritten with text 199 for every row before
    // CheckSharedLinks is called.
    links.Cell(1, 0) = QStringLiteral("reachable");
    links.Cell(0, 1) = QStringLiteral("http://b.example/");
    Press(28);
    EXPECT_EQ(links.Cell(1, 0), QStringLiteral("checking"));
    EXPECT_EQ(links.Cell(1, 1), QStringLiteral("checking"));
    EXPECT_EQ(log, QStringList { "CheckSharedLinks" });
}

// --- The server directory's web page ------------------------------------------------

struct AddressCase {
    const char* name;
    const char* address;
    bool opens;
};

class ServerPage : public Buttons, public ::testing::WithParamInterface<AddressCase> { };

TEST_P(ServerPage, OnlyWebAddressesAreOpened)
{
    core::TextTable& servers = world.state.tables.publicServers;
    servers.Reset(6, 1);
    servers.Cell(0, 0) = QStringLiteral("A server");
    // Column 3 holds the server's address and column 5 its web page. Only the web page is ever
    // opened.
    servers.Cell(3, 0) = QStringLiteral("10.0.0.1");
    servers.Cell(5, 0) = QString::fromUtf8(GetParam().address);
    // The test starts on page 1, so a refused address can be seen leaving the current page
    // unchanged.
    m.ShowPage(1);
    Press(ServerPageButton);
    if (GetParam().opens) {
        EXPECT_EQ(
            log, QStringList { QStringLiteral("OpenWebPage -3 ") + QString::fromUtf8(GetParam().address) });
        EXPECT_EQ(world.state.window.CurrentPage, WebPage);
    } else {
        EXPECT_TRUE(log.isEmpty()) << log.join(QLatin1Char('|')).toStdString();
        EXPECT_EQ(world.state.window.CurrentPage, 1);
    }
}

// Only http or https with a host opens, and the scheme is matched regardless of case. Empty text,
// other schemes, a bare scheme without a host and an address without a scheme are all refused.
INSTANTIATE_TEST_SUITE_P(Addresses, ServerPage,
    ::testing::Values(AddressCase { "Http", "http://server.example/page", true },
        AddressCase { "Https", "HTTPS://server.example/", true }, AddressCase { "Empty", "", false },
        AddressCase { "LocalFile", "file:///etc/passwd", false },
        AddressCase { "Script", "javascript:alert(1)", false },
        AddressCase { "OtherScheme", "ftp://server.example/", false },
        AddressCase { "NoHost", "http://", false }, AddressCase { "Plain", "server.example", false }),
    [](const auto& info) { return std::string(info.param.name); });

// --- User details --------------------------------------------------------------------

TEST_F(Buttons, UserDetailsRebuildTheOwnRowsOffline)
{
    m.Frames().ShowFrame(UserDetailsFrame);
    m.WriteBox[6]->SetText(QStringLiteral("Alice"));
    m.WriteBox[7]->SetText(QStringLiteral("fast box"));
    // With no session flag set the user is offline. Only the own rows change: the name goes in the
    // user table and the comment in column 5 of the hardware table. No call is made.
    Press(UserDetailsOkButton);
    EXPECT_EQ(world.state.tables.userTable.Cell(0, 0), QStringLiteral("Alice"));
    EXPECT_EQ(world.state.tables.hardwareTable.Cell(5, 0), QStringLiteral("fast box"));
    EXPECT_TRUE(log.isEmpty());
    EXPECT_FALSE(Shown(UserDetailsFrame));
}

TEST_F(Buttons, TheDefaultServerNameIsTheUserNameOfUserDetails)
{
    world.state.core.loginName = QStringLiteral("root");
    // The host name is the user name with its first letter raised, followed by this text. For
    // example, "hana" gives "Hana's Server".
    world.state.texts.SetLanguageText(mainwindow::ServerNameSuffixText, QStringLiteral("'s Server"));
    world.state.settings.userName = QStringLiteral("hana");
    mainwindow::ApplyPageDefaults(m, mainwindow::HostFrame);
    EXPECT_EQ(m.WriteBox[1]->Text(), QStringLiteral("Hana's Server"));

    // A new user name: the server name still at its default follows it ...
    m.WriteBox[6]->SetText(QStringLiteral("Arlo"));
    // The server name still equals the old default, so OK replaces it with the default for the new
    // name.
    Press(UserDetailsOkButton);
    EXPECT_EQ(m.WriteBox[1]->Text(), QStringLiteral("Arlo's Server"));
    // ... but one the user typed stays.
    m.WriteBox[1]->SetText(QStringLiteral("Benchmark night"));
    m.WriteBox[6]->SetText(QStringLiteral("Bea"));
    Press(UserDetailsOkButton);
    EXPECT_EQ(m.WriteBox[1]->Text(), QStringLiteral("Benchmark night"));

    // Without any user name the login stands in.
    world.state.settings.userName.clear();
    mainwindow::ApplyPageDefaults(m, mainwindow::HostFrame);
    EXPECT_EQ(m.WriteBox[1]->Text(), QStringLiteral("Root's Server"));
}

TEST_F(Buttons, UserDetailsSendTheListsWhileHostingOrOffline)
{
    // Each flag is set alone and cleared again afterwards, so the two roles are checked
    // separately.
    for (bool* role : { &session.hosting, &session.offline }) {
        *role = true;
        m.WriteBox[6]->SetText(QStringLiteral("Alice"));
        Press(UserDetailsOkButton);
        EXPECT_EQ(log, QStringList { "SendUserLists" });
        *role = false;
        log.clear();
    }
}

TEST_F(Buttons, UserDetailsWithAnEmptyNameStillSendKeepingTheOldNameAndComment)
{
    // While joined, the details go out as two net messages. The comment's "come" message comes
    // first, then the "name" message, each joining a tag, the user identifier and the text.
    session.joined = true;
    m.WriteBox[6]->SetText(QStringLiteral("Bob"));
    m.WriteBox[7]->SetText(QStringLiteral("old comment"));
    Press(UserDetailsOkButton);
    EXPECT_EQ(log,
        QStringList(
            { "SendNetMessage comeABCDE12345old comment -1 -1", "SendNetMessage nameABCDE12345Bob -1 -1" }));
    log.clear();

    // A name that is empty or only spaces is not taken. The stored name stays "Bob", and the old
    // comment is sent rather than the new one.
    for (const char* name : { "", "   " }) {
        m.WriteBox[6]->SetText(QString::fromLatin1(name));
        m.WriteBox[7]->SetText(QStringLiteral("new comment"));
        Press(UserDetailsOkButton);
        EXPECT_EQ(world.state.tables.userTable.Cell(0, 0), QStringLiteral("Bob"));
        EXPECT_EQ(log,
            QStringList({ "SendNetMessage comeABCDE12345old comment -1 -1",
                "SendNetMessage nameABCDE12345Bob -1 -1" }));
        log.clear();
    }
}

// --- The run dialog's details -------------------------------------------------------

TEST_F(Buttons, DetailsFoldAwayAndComeBackKeepingTheButtonsInTheFrame)
{
    // Text 226 is the button's base caption. The arrows and the leading "&" are added around it.
    world.state.texts.SetLanguageText(226, QStringLiteral("Details"));
    m.Frames().ShowFrame(RunFrame);
    controls::ControllerBox& frame = *m.ControllerBox[RunFrame];
    // The frame starts unfolded, so the first press folds it and the presses after that alternate.
    ASSERT_EQ(ManagerWorld::Twips(frame).height(), RunFrameFullHeight);

    struct Look {
        int height;
        const char* caption;
        bool lines;
    };
    // The button shows its caption with a leading "&".
    const Look looks[] = { { RunFrameFoldedHeight, "&Details >>", false },
        { RunFrameFullHeight, "&<< Details", true }, { RunFrameFoldedHeight, "&Details >>", false } };
    for (const Look& look : looks) {
        Press(DetailsButton);
        EXPECT_EQ(ManagerWorld::Twips(frame).height(), look.height);
        EXPECT_EQ(m.CommandButton[DetailsButton]->Caption(), QString::fromLatin1(look.caption));
        EXPECT_EQ(m.NormLine[7]->isVisibleTo(&frame), look.lines);
        EXPECT_EQ(m.NormLine[8]->isVisibleTo(&frame), look.lines);
        const QRect progress = ManagerWorld::Twips(*m.ProgressBox[0]);
        // At both heights, the three buttons must stay inside the frame and clear of the progress
        // box.
        for (int n : { DetailsButton, RunAgainButton, RunCancelButton }) {
            const QRect button = ManagerWorld::Twips(*m.CommandButton[size_t(n)]);
            EXPECT_LE(button.bottom(), look.height) << n;
            EXPECT_FALSE(button.intersects(progress)) << n;
        }
    }
}

// A run dialog shown folded (its details put away in an earlier run) grows about
// its middle when its details come back: it stands where it would stand centred,
// off the chat line below the page.
TEST_F(Buttons, DetailsComingBackGrowTheRunDialogAboutItsMiddle)
{
    m.ShowPage(ChatPage);
    controls::ControllerBox& frame = *m.ControllerBox[RunFrame];
    m.Frames().ShowFrame(RunFrame);
    Press(DetailsButton); // folded
    m.Frames().HideFrame(RunFrame);
    // Opening the frame again centres it at the folded height it kept from the last run.
    m.Frames().ShowFrame(RunFrame); // the next run: centred at its folded height
    ASSERT_EQ(ManagerWorld::Twips(frame).height(), RunFrameFoldedHeight);
    const QRect folded = world.InWindow(frame);

    Press(DetailsButton);
    const QRect grown = world.InWindow(frame);
    ASSERT_EQ(grown.height(), RunFrameFullHeight);
    // Growing keeps the middle within 15 twips and must not cover the chat line below the page.
    EXPECT_NEAR(grown.center().y(), folded.center().y(), 15);
    EXPECT_FALSE(grown.intersects(world.InWindow(*m.WriteBox[ChatLineField])));
    m.Frames().CentreFrame(RunFrame);
    // The grown frame stands where centring it afresh would put it.
    EXPECT_NEAR(world.InWindow(frame).top(), grown.top(), 15);
}

// --- Repeated runs --------------------------------------------------------------------

TEST_F(Buttons, RepeatedRunsTakeTheirPresetAndRunUntilCancelled)
{
    // These options make up the loop's preset. Afterwards tests 0 to 10 must be selected and the
    // others not.
    m.OptionBox[20]->SetValueDesc(true);
    m.OptionBox[21]->SetValueDesc(false);
    m.OptionBox[22]->SetValueDesc(true);
    m.Frames().ShowFrame(RepeatedRunFrame);
    engine.duringRun = [this](int run) {
        EXPECT_TRUE(world.state.run.LoopMode);
        // During every pass the loop flag is on and the run frame is shown, even though the press
        // came from the repeated-run frame.
        EXPECT_TRUE(Shown(RunFrame));
        if (run == 3)
            Press(RunCancelButton);
    };
    Press(RepeatedRunButton);
    // The cancel pressed in pass 3 ends the loop after that pass. Scratch files are removed once,
    // after the last pass.
    EXPECT_EQ(engine.runs, 3);
    // The files the passes kept for each other go with the loop.
    EXPECT_EQ(log,
        QStringList({ "UpdateLinkButtons", "RunBenchmarks 0", "RunBenchmarks 0", "RunBenchmarks 0",
            "RemoveScratchFiles" }));
    EXPECT_FALSE(world.state.run.LoopMode);
    EXPECT_FALSE(Shown(RepeatedRunFrame));
    EXPECT_FALSE(Shown(RunFrame));
    for (int test = 0; test < 24; ++test)
        EXPECT_EQ(m.TestSelected(test), test <= 10) << test;
}

// The program's end takes the scratch files as well, also those of a run that
// Exit interrupted.
TEST_F(Buttons, TheExitTakesTheScratchFiles)
{
    struct NoFiles : FileChooser {
        // Returns no file, so the exit does not stop at a file choice.
        QString Choose(int, const QString&, const QString&, const QString&) override { return {}; }
    } noFiles;
    int ended = -1;
    // The end callback records the exit code rather than ending the test process.
    ExitSequence exit(world.state, m, online, store, {}, [&](int code) { ended = code; });
    ProgramCommands programCommands(m, noFiles, &exit);
    log.clear();
    exit.ExitButton();
    EXPECT_EQ(ended, 0);
    // Exactly one removal is expected, made from the exit sequence.
    EXPECT_EQ(log.count("RemoveScratchFiles"), 1);
}

TEST_F(Buttons, RepeatedRunsEndOnARefusedRun)
{
    // The engine refuses the first run, so the loop stops after one attempt and clears its flag.
    engine.refuse = true;
    Press(RepeatedRunButton);
    EXPECT_EQ(engine.runs, 1);
    EXPECT_FALSE(world.state.run.LoopMode);
}

TEST_F(Buttons, RepeatedRunsEndWhenARunIsAlreadyOn)
{
    // A run already active ends the loop after its first pass.
    world.state.run.RunActive = true;
    Press(RepeatedRunButton);
    EXPECT_EQ(engine.runs, 1);
    EXPECT_FALSE(world.state.run.LoopMode);
}

TEST_F(Buttons, RepeatedRunsLetEventsInBetweenRuns)
{
    // If the loop never yielded this would run for ever.
    QTimer::singleShot(0, &m, [this] { world.state.run.CancelRequested = true; });
    Press(RepeatedRunButton);
    EXPECT_EQ(engine.runs, 1);
}

// Between two passes of the repeated runs no run is active, but the loop is: an
// Escape then leaves the run dialog open and the loop going, as during a pass.
TEST_F(Buttons, EscapeBetweenRepeatedRunsLeavesTheLoopAndItsDialogAlone)
{
    engine.duringRun = [this](int run) {
        // The key waits in the queue for the loop's turn between this pass and the next.
        if (run == 1)
            QTimer::singleShot(0, &m, [this] {
                EXPECT_FALSE(world.state.run.RunActive);
                QTest::keyClick(&m, Qt::Key_Escape);
            });
        if (run == 2) {
            // Pass 2 still happens with the dialog open, so the Escape neither closed it nor
            // stopped the loop.
            EXPECT_TRUE(Shown(RunFrame));
        }
        if (run == 3)
            world.state.run.CancelRequested = true;
    };
    Press(RepeatedRunButton);
    EXPECT_EQ(engine.runs, 3);
}

TEST_F(Buttons, RepeatedRunsStartAfterAnEarlierCancelAndKeepTheRunDialogInASession)
{
    // A cancel left over from an earlier run must not stop the new loop before it starts.
    world.state.run.CancelRequested = true;
    // While joined to a session, the run frame stays shown after the loop ends.
    session.joined = true;
    engine.duringRun = [this](int run) {
        if (run == 2)
            world.state.run.CancelRequested = true;
    };
    Press(RepeatedRunButton);
    EXPECT_EQ(engine.runs, 2);
    EXPECT_TRUE(Shown(RunFrame));
}

TEST_F(Buttons, RepeatedRunPressedAgainBetweenRunsStartsNoSecondLoop)
{
    m.OptionBox[20]->SetValueDesc(true);
    engine.duringRun = [this](int run) {
        if (run == 1) {
            // A second loop would take the changed options as its preset.
            m.OptionBox[20]->SetValueDesc(false);
            // The second press comes through the event queue between passes, while the first loop
            // is still going.
            QTimer::singleShot(0, &m, [this] { Press(RepeatedRunButton); });
        }
        if (run == 3)
            world.state.run.CancelRequested = true;
    };
    Press(RepeatedRunButton);
    EXPECT_EQ(engine.runs, 3);
    // Test 0 still selected shows that the preset came from the first loop's options and not from
    // the changed ones.
    EXPECT_TRUE(m.TestSelected(0));
}

// --- Settings -------------------------------------------------------------------------

// Gives every control-held setting a value of its own: texts from their name (the
// counts and the port as numbers), options alternating, drop-downs a chosen entry.
void GiveEverySetting(Manager& m, bool second)
{
    // The counter starts at 1 for the first entry. The parity rule is inverted when second is set,
    // so each option differs between the two calls.
    int i = 0;
    for (const core::CatalogueEntry& entry : core::SettingsCatalogue()) {
        ++i;
        const bool flip = (i % 2 == 0) != second;
        switch (entry.owner) {
        case core::OwnerKind::OptionBox:
            m.OptionBox[size_t(entry.ownerIndex)]->SetValueDesc(flip);
            break;
        case core::OwnerKind::WriteBoxText: {
            QString text = entry.name + (second ? QStringLiteral(" two") : QStringLiteral(" one"));
            // Fields that must hold numbers get valid numbers instead of name text. The first call
            // gives 120 chat lines, 30 score rows and 4242 for other numbers; the second gives
            // 300, 70 and 2000.
            if (entry.ownerIndex == ChatLinesField)
                text = second ? QStringLiteral("300") : QStringLiteral("120");
            else if (entry.ownerIndex == ScoreRowsField)
                text = second ? QStringLiteral("70") : QStringLiteral("30");
            else if (entry.form == core::StoredForm::Number)
                text = second ? QStringLiteral("2000") : QStringLiteral("4242");
            m.WriteBox[size_t(entry.ownerIndex)]->SetText(text);
            break;
        }
        case core::OwnerKind::WriteBoxEntry:
            // The first call picks each drop-down's highest allowed entry and the second picks
            // entry 0.
            m.WriteBox[size_t(entry.ownerIndex)]->SwitchToIndex(second ? 0 : entry.maximum);
            break;
        default:
            break;
        }
    }
}

// One "name=value" line per control-held setting, in catalogue order, so equal lists mean every
// control matches.
QStringList SettingsShown(Manager& m)
{
    QStringList shown;
    for (const core::CatalogueEntry& entry : core::SettingsCatalogue())
        switch (entry.owner) {
        case core::OwnerKind::OptionBox:
            // An option's value is shown as 1 or 0.
            shown << entry.name + QLatin1Char('=')
                    + (m.OptionBox[size_t(entry.ownerIndex)]->Value() ? "1" : "0");
            break;
        case core::OwnerKind::WriteBoxText:
            shown << entry.name + QLatin1Char('=') + m.WriteBox[size_t(entry.ownerIndex)]->Text();
            break;
        case core::OwnerKind::WriteBoxEntry:
            shown << entry.name + QLatin1Char('=')
                    + QString::number(m.WriteBox[size_t(entry.ownerIndex)]->ListIndex());
            break;
        default:
            break;
        }
    return shown;
}

class SettingsButtons : public Buttons {
protected:
    // Each drop-down gets entries 0 to its maximum, so the index GiveEverySetting picks exists.
    SettingsButtons()
    {
        // The drop-down fields hold as many entries as their settings allow.
        for (const core::CatalogueEntry& entry : core::SettingsCatalogue())
            if (entry.owner == core::OwnerKind::WriteBoxEntry)
                for (int e = 0; e <= entry.maximum; ++e)
                    m.WriteBox[size_t(entry.ownerIndex)]->DDList_Add(QString::number(e), QString::number(e));
    }
};

struct SettingsCase {
    const char* name;
    // Button numbers for OK and cancel in the dialog shown by frame.
    int save;
    int reload;
    int frame;
};

class SettingsPair : public SettingsButtons, public ::testing::WithParamInterface<SettingsCase> { };

// Either dialog's OK stores every setting, not only its own, and either cancel
// brings every one back.
TEST_P(SettingsPair, OkSavesEverySettingAndCancelReloadsEveryOne)
{
    const SettingsCase& c = GetParam();
    GiveEverySetting(m, false);
    const QStringList saved = SettingsShown(m);
    m.Frames().ShowFrame(c.frame);
    Press(c.save);
    EXPECT_FALSE(Shown(c.frame));
    // The key is the catalogue name, so UserName is stored as "UserName one". MaxScoreLines takes
    // the score rows value of 30.
    EXPECT_EQ(core::ReadSetting(registry, core::SettingsKey, QStringLiteral("UserName")),
        QStringLiteral("UserName one"));
    EXPECT_EQ(core::ReadSetting(registry, core::SettingsKey, QStringLiteral("MaxScoreLines")),
        QStringLiteral("30"));

    GiveEverySetting(m, true);
    // The second set of values must differ from the first, or the reload would prove nothing.
    ASSERT_NE(SettingsShown(m), saved);
    m.Frames().ShowFrame(c.frame);
    // The cancel button reads the registry back and restores every control, including those
    // outside this dialog.
    Press(c.reload);
    EXPECT_FALSE(Shown(c.frame));
    EXPECT_EQ(SettingsShown(m), saved);
}

INSTANTIATE_TEST_SUITE_P(Dialogs, SettingsPair,
    ::testing::Values(SettingsCase { "Settings", 40, 41, SettingsFrame },
        SettingsCase { "ResultsSettings", 44, 45, ResultsSettingsFrame }),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(SettingsButtons, ApplySavesAndKeepsTheDialogOpen)
{
    GiveEverySetting(m, false);
    m.Frames().ShowFrame(SettingsFrame);
    // Button 42 stores the settings but, unlike OK, leaves the frame shown.
    Press(42);
    EXPECT_TRUE(Shown(SettingsFrame));
    EXPECT_EQ(core::ReadSetting(registry, core::SettingsKey, QStringLiteral("MaxChatLines")),
        QStringLiteral("120"));
}

// Through the settings dialog: from a plain window, one control changed at a time
// and saved changes exactly its own key in the registry file, to the stored form;
// one value changed in the file and the dialog cancelled brings back exactly that
// control.
TEST_F(SettingsButtons, EachControlIsSavedUnderItsOwnKeyAndReadBackFromIt)
{
    using namespace testing_support;
    PlainControls(m);
    m.Frames().ShowFrame(SettingsFrame);
    // Applying the plain controls writes the baseline that each change below is compared with.
    Press(42);
    const QMap<QString, QString> plainStored = testsupport::StoredSettingValues(registry.UserFile());
    ASSERT_EQ(plainStored.value(QStringLiteral("FirstTimeRun")), QStringLiteral("0"));
    for (const SettingBinding& b : SettingBindings()) {
        SCOPED_TRACE(b.key);
        PlainControls(m);
        // Only one control leaves its plain value. The diff must then show exactly its own key, in
        // the stored form.
        SetControl(m, b, b.value);
        Press(42);
        EXPECT_EQ(testsupport::ChangedValues(plainStored, testsupport::StoredSettingValues(registry.UserFile())),
            QStringList { QString(b.key) + "=" + b.stored });
    }

    PlainControls(m);
    const QStringList plainShown = ControlsShown(m);
    for (const SettingBinding& b : SettingBindings()) {
        SCOPED_TRACE(b.key);
        for (auto it = plainStored.begin(); it != plainStored.end(); ++it)
            core::WriteSetting(registry, core::SettingsKey, it.key(), it.value());
        core::WriteSetting(registry, core::SettingsKey, QString(b.key), b.stored);
        m.Frames().ShowFrame(SettingsFrame);
        // Button 41 reloads from the file, so exactly that binding's control must show its value.
        Press(41);
        EXPECT_EQ(testsupport::ChangedLines(plainShown, ControlsShown(m)), QStringList { QString(b.key) + "=" + b.value });
    }
}

TEST_F(SettingsButtons, ResultsOkResizesTheScoreTableKeepingItsRows)
{
    // Starts with 50 rows and marks one cell, to see whether shrinking to 20 keeps it.
    core::ResizeScoreTable(world.state.tables, 0, QStringLiteral("50"));
    world.state.tables.scoreTable.Cell(3, 0, 0) = QStringLiteral("newest");
    m.WriteBox[ScoreRowsField]->SetText(QStringLiteral("20"));
    Press(ResultsSettingsOkButton);
    EXPECT_EQ(world.state.tables.scoreTable.Rows(), 20);
    EXPECT_EQ(world.state.tables.scoreTable.Cell(3, 0, 0), QStringLiteral("newest"));
}

} // namespace

namespace {

// --- A theme switch while running --------------------------------------------------

TEST_F(Buttons, ASwitchedThemeIsLaidOutAndSavedForTheHelpProgramAtOnce)
{
    // Both folders point into the stage directory, so the themes' files are found when running
    // from a build.
    world.state.core.systemFolder = QStringLiteral(BRONTAL_STAGE_DIR "/share/");
    world.state.core.programFolder = QStringLiteral(BRONTAL_STAGE_DIR "/share/brontal/");
    m.OptionBox[14]->SetCaption(QStringLiteral("QuickHelp"));
    std::map<QString, QRect> fresh;
    for (const char* theme : { "Daylight/", "Midnight/" }) {
        world.state.CurrentThemeName = QString::fromLatin1(theme);
        m.ApplyTheme();
        m.Form_Resize_Now();
        // The layout after a full resize in each theme is the reference that a switch alone must
        // reach.
        fresh[theme] = m.OptionBox[14]->geometry();
    }
    for (const char* theme : { "Daylight/", "Midnight/", "Daylight/" }) {
        SCOPED_TRACE(theme);
        // A place left from the theme before (cut, off the edge) is not kept.
        m.OptionBox[14]->setGeometry(m.width() - 20, fresh[theme].y(), 40, fresh[theme].height());
        world.state.CurrentThemeName = QString::fromLatin1(theme);
        m.ApplyTheme();
        // The switch is at least as wide as a fresh start in that theme makes it
        // (its caption whole) and ends inside the window.
        EXPECT_GE(m.OptionBox[14]->width(), fresh[theme].width());
        EXPECT_LE(m.OptionBox[14]->geometry().right(), m.width() - 1);
        EXPECT_EQ(m.OptionBox[14]->y(), fresh[theme].y());
        // Both programs read the theme now in use.
        EXPECT_EQ(core::ReadSetting(registry, core::SettingsKey, QStringLiteral("CurrentTheme")),
            QString::fromLatin1(theme));
        // The theme is written under both the settings key and the shared key, so the help program
        // reads the theme in use at once.
        EXPECT_EQ(core::ReadSetting(registry, core::SharedSettingsKey, QStringLiteral("CurrentTheme")),
            QString::fromLatin1(theme));
    }
}

} // namespace
