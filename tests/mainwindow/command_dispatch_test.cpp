// The command dispatcher: every command id with what it visibly does (dialogs
// shown, window commands, pages, runs, what the online side and the session are
// asked), the test-item toggle, the submenus each command fills and where they
// open, themes and languages from their submenus, and the chat-command items.
#include "command_world.h"

#include "mainwindow/window_timers.h"

#include <QSignalSpy>
#include <gtest/gtest.h>

#include <string>
#include <vector>

using commandtest::CommandWorld;

namespace {

// The page shown before each dispatch case; Effects reports a page only when the current page
// differs from it, so a command that leaves page 1 in place adds no page entry.
constexpr int StartPage = 1;

// What a command did, in a fixed order: frames shown, window commands, help
// programs started, the online side, the session, runs, and a page change.
QStringList Effects(CommandWorld& w)
{
    // Example: the Run case gives "frame 9" from the shown frames, then the engine's "run 0 with
    // frame 9", and no page entry because the page is still 1.
    QStringList effects;
    for (int frame : w.ShownFrames())
        effects << QStringLiteral("frame %1").arg(frame);
    for (const QString& n : w.windowCommands)
        effects << "window " + n;
    effects << w.network.calls << w.session.calls << w.engine->runs;
    if (w.State().window.CurrentPage != StartPage)
        effects << QStringLiteral("page %1").arg(w.State().window.CurrentPage);
    return effects;
}

// One dispatch case: name is used as the test name, command is the id run, effects is the full
// list Effects must return.
struct DispatchCase {
    std::string name;
    int command;
    QStringList effects;
};

class Dispatch : public ::testing::TestWithParam<DispatchCase> { };

TEST_P(Dispatch, CommandHasItsEffect)
{
    // Network calls are cleared after the start page is shown, so only calls made by the command
    // itself are compared.
    CommandWorld w;
    w.M().ShowPage(StartPage);
    w.network.calls.clear();
    w.Run(GetParam().command);
    EXPECT_EQ(Effects(w), GetParam().effects);
}

std::vector<DispatchCase> DispatchCases()
{
    // An empty effects list means the command changed nothing visible here; ids such as 0, 201 and
    // 199 fall in that group. Web-page commands end with "page 4" because page 4 differs from
    // StartPage.
    return {
        { "Id0OnlyRecomputes", 0, {} },
        { "Id201OnlyRecomputes", 201, {} },
        { "UnnamedId7", 7, {} },
        { "NoRecord8", 119, {} },
        { "UnnamedId199", 199, {} },
        { "Maximise", 3, { "window 3" } },
        { "Restore", 4, { "window 3" } },
        { "ToTheTaskBar", 5, { "window 2" } },
        { "Exit", 6, { "window 4" } },
        { "PrintDialog", 17, { "frame 5" } },
        { "ExitDialog", 19, { "frame 0" } },
        { "UserDetails", 23, { "frame 6" } },
        { "TestOptions", 53, { "frame 2" } },
        { "TestOptionsFromAGroup", 144, { "frame 2" } },
        { "RepeatedRuns", 54, { "frame 20" } },
        { "PrintPreviewOffTheWebPageIsRepeatedRuns", 26, { "frame 20" } },
        { "TaskList", 60, { "frame 10" } },
        { "Password", 62, { "frame 18" } },
        { "ResultsSettings", 63, { "frame 16" } },
        { "Settings", 65, { "frame 14" } },
        { "Tip", 85, { "frame 1" } },
        { "About", 86, { "frame 19" } },
        { "FoundServers", 32, { "frame 4" } },
        { "JoinByAddress", 33, { "frame 7" } },
        { "ConnectionStatus", 30, { "frame 12", "ShowNetStatus" } },
        { "Run", 50, { "frame 9", "run 0 with frame 9" } },
        { "PresetRun", 51, { "frame 9", "run 0 with frame 9" } },
        { "ExclusiveRun", 52, { "frame 9", "run -1 with frame 9" } },
        { "ChatPage", 71, { "page 0" } },
        { "ChartPage", 73, { "page 2" } },
        { "WebPage", 75, { "page 4" } },
        { "EmptyPage", 76, { "page 5" } },
        { "NewDocument", 10, { "ResetSession", "page 0" } },
        { "Close", 12, { "ResetChatLog 0", "DisconnectAll" } },
        { "Disconnect", 36, { "DisconnectAll" } },
        { "ServerDirectory", 110, { "frame 23", "LoadServerList 1", "EnableSearchControls 1 off" } },
        { "RefreshWebPage", 27, { "RefreshWebPage" } },
        { "Boards", 61, { "OpenWebPage 4 ", "page 4" } },
        { "Support", 150, { "OpenWebPage 1 ", "page 4" } },
        { "Questions", 151, { "OpenWebPage 2 ", "page 4" } },
        { "Download", 152, { "OpenWebPage 3 ", "page 4" } },
        { "SupportMail", 153, { "MailSupport" } },
        // The Internet option's click goes online.
        { "HostInternet", 100, { "frame 3", "GoOnline 0" } },
        { "HostLan", 101, { "frame 3" } },
        { "ThemeDownloadRowWithoutThemes", 170, { "OpenWebPage 3 ", "page 4" } },
        { "LanguageDownloadRowWithoutLanguages", 185, { "OpenWebPage 3 ", "page 4" } },
    };
}

// Each case's name becomes the test's name, so names must be unique and made only of letters,
// digits and underscores.
INSTANTIATE_TEST_SUITE_P(Commands, Dispatch, ::testing::ValuesIn(DispatchCases()),
    [](const auto& info) { return info.param.name; });

// Join by Address opens with the port setting (the hosting dialog's port field
// holds it while the program runs) unless a port was typed there already.
TEST(Dispatcher, JoinByAddressOffersThePortSetting)
{
    // hostPort goes into the hosting dialog's port field (WriteBox[2]), joinPort into the join
    // field (WriteBox[9]), shown is what the join field must hold afterwards.
    struct Case {
        QString hostPort;
        QString joinPort;
        QString shown;
    };
    // Traced: both empty gives 27960; an empty or blank join field takes the host port 27961; a
    // typed 4000 stays as it is.
    for (const Case& c : { Case { "", "", "27960" }, Case { "27961", "", "27961" },
             Case { "27961", " ", "27961" }, Case { "27961", "4000", "4000" } }) {
        CommandWorld w;
        w.M().WriteBox[2]->SetText(c.hostPort);
        w.M().WriteBox[9]->SetText(c.joinPort);
        w.Run(33);
        EXPECT_EQ(w.M().WriteBox[9]->Text(), c.shown) << c.hostPort.toStdString() << "/" << c.joinPort.toStdString();
        EXPECT_EQ(w.ShownFrames(), QList<int> { 7 });
    }
}

// The table is set all false before each command, so the checked entries can only be right if the
// command recomputed them; -5 shows an unknown id recomputes too.
TEST(Dispatcher, EveryCommandEndsWithTheCommandStatesRecomputed)
{
    CommandWorld w;
    for (int command : { 0, 7, 71, 201, -5 }) {
        std::vector<bool>& table = w.State().window.CommandEnabled;
        table.assign(table.size(), false);
        w.Run(command);
        // The window is in its normal state: maximise on, restore off; never-computed entries untouched.
        EXPECT_TRUE(table[4]) << command;
        EXPECT_FALSE(table[3]) << command;
        EXPECT_FALSE(table[2]) << command;
    }
}

// The lists give a user without a name of their own the login name; the user dialog
// shows that name too, not an empty field, and a name of their own stays.
TEST(Dispatcher, UserDetailsShowTheNameTheListsUse)
{
    CommandWorld w;
    // No name of the user's own and an empty field: the dialog must fill the field with the login
    // name, the same name UserFields reports.
    w.State().core.loginName = QStringLiteral("Root");
    w.State().settings.userName.clear();
    w.M().WriteBox[6]->SetText(QString());
    w.Run(23);
    EXPECT_TRUE(w.M().ControllerBox[6]->isVisible());
    EXPECT_EQ(w.M().WriteBox[6]->Text(), w.M().UserFields().userName);
    EXPECT_EQ(w.M().WriteBox[6]->Text(), QStringLiteral("Root"));

    // A name typed into the field is left as it is when the dialog opens again.
    w.M().WriteBox[6]->SetText(QStringLiteral("Ada"));
    w.Run(23);
    EXPECT_EQ(w.M().WriteBox[6]->Text(), QStringLiteral("Ada"));
}

TEST(Dispatcher, PrintPreviewOnTheWebPage)
{
    CommandWorld w;
    // On the web page, command 26 asks the online side for a print preview and does not open frame
    // 20, unlike the dispatch case run from the start page.
    w.M().ShowPage(4);
    w.Run(26);
    EXPECT_EQ(w.network.calls.filter("PrintPreview"), QStringList { "PrintPreviewWebPage" });
    EXPECT_FALSE(w.M().ControllerBox[20]->isVisible());
}

TEST(Dispatcher, TaskListRefreshesWhileOpen)
{
    CommandWorld w;
    // Opening the task list starts its timer at TaskListInterval, so the list is refreshed while
    // it stays open.
    w.Run(60);
    EXPECT_EQ(w.M().Timers().TimerInterval(mainwindow::TaskListTimer), mainwindow::TaskListInterval);
}

TEST(Dispatcher, HelpCommandsStartTheHelpProgramWithTheirSwitch)
{
    CommandWorld w;
    // The help program must exist as a file; each start is recorded in started as one
    // space-separated command line.
    const QString help = w.Path("quorva");
    commandtest::WriteBytes(help, "#!/bin/sh\n");
    w.State().settings.helpProgramPath = help;
    // Commands 2 and 80 pass the program and the language file only; 81, 82 and 83 add -index,
    // -search and -qrv.
    for (int command : { 2, 80, 81, 82, 83 })
        w.Run(command);
    ASSERT_EQ(w.started.size(), 5);
    EXPECT_EQ(w.started[0].split(' ').size(), 2); // program and language file
    EXPECT_EQ(w.started[1].split(' ').size(), 2);
    EXPECT_TRUE(w.started[2].endsWith(" -index"));
    EXPECT_TRUE(w.started[3].endsWith(" -search"));
    EXPECT_TRUE(w.started[4].endsWith(" -qrv"));
}

TEST(Dispatcher, GraphOptionsToggle)
{
    CommandWorld w;
    // A chart that stands follows each toggle.
    w.M().BuildResultSection(0);
    controls::GraphBox& graph = *w.M().GraphBox[0];
    const bool threeD = graph.ThreeD();
    const bool line = graph.LineGraph();
    const bool legend = graph.ShowLedgend();
    // Commands 20, 21 and 22 flip 3D, line graph and legend; running 20 again flips 3D back.
    w.Run(20);
    w.Run(21);
    w.Run(22);
    EXPECT_EQ(graph.ThreeD(), !threeD);
    EXPECT_EQ(graph.LineGraph(), !line);
    EXPECT_EQ(graph.ShowLedgend(), !legend);
    w.Run(20);
    EXPECT_EQ(graph.ThreeD(), threeD);
    // A chart built later takes the options in force.
    w.M().BuildResultSection(5);
    EXPECT_EQ(w.M().GraphBox[5]->ThreeD(), threeD);
    EXPECT_EQ(w.M().GraphBox[5]->LineGraph(), !line);
    EXPECT_EQ(w.M().GraphBox[5]->ShowLedgend(), !legend);
}

// --- Test items and their group options --------------------------------------------

TEST(Dispatcher, TestItemsFlipTheirTestAndTickTheGroupOptionWithoutItsClick)
{
    CommandWorld w;
    // Tests 7 and 8 belong to the group whose option is OptionBox[1]; the option is ticked while
    // any of its tests is on and cleared once all are off.
    auto& selection = w.State().testSelection;
    controls::OptionBox& group = *w.M().OptionBox[1];
    QSignalSpy clicks(&group, &controls::OptionBox::Click);
    // The group 43 submenu is filled first so its items can be run.
    w.Run(43, 2);
    w.Run(128, 1); // test 8
    EXPECT_TRUE(selection[8]);
    EXPECT_TRUE(group.Value());
    w.Run(127, 0); // test 7 on, then both off again
    w.Run(128, 1);
    EXPECT_TRUE(group.Value());
    w.Run(127, 0);
    EXPECT_FALSE(selection[7]);
    EXPECT_FALSE(selection[8]);
    EXPECT_FALSE(group.Value());
    // The group option changed three times, yet Click was never emitted.
    EXPECT_EQ(clicks.count(), 0);

    // command is the item run, test the index it flips in the selection, option the OptionBox of
    // its group.
    struct Other {
        int command;
        int test;
        int option;
    };
    // Each item is run twice, on then off, so the option is clear again before the next item; 131
    // and 132 share option 2.
    for (const Other& o : { Other { 131, 11, 2 }, Other { 132, 12, 2 }, Other { 136, 16, 3 } }) {
        w.Run(o.command);
        EXPECT_TRUE(selection[size_t(o.test)]) << o.command;
        EXPECT_TRUE(w.M().OptionBox[size_t(o.option)]->Value()) << o.command;
        w.Run(o.command);
        EXPECT_FALSE(w.M().OptionBox[size_t(o.option)]->Value()) << o.command;
    }
    // Test items without a group option only flip.
    w.Run(120);
    w.Run(143);
    EXPECT_TRUE(selection[0]);
    EXPECT_TRUE(selection[23]);
}

// --- Submenus ----------------------------------------------------------------------

struct SubmenuCase {
    std::string name;
    int command;
    QStringList items;
};

class Submenus : public ::testing::TestWithParam<SubmenuCase> { };

// The second Run argument comes back as the submenu's tag ("3"), and the submenu must be visible
// after the command.
TEST_P(Submenus, CommandFillsAndOpensItsSubmenu)
{
    CommandWorld w;
    w.M().MenuBox[0]->show();
    w.Run(GetParam().command, 3);
    EXPECT_EQ(w.Submenu(), GetParam().items);
    EXPECT_TRUE(w.M().MenuBox[1]->isVisible());
    EXPECT_EQ(w.M().MenuBox[1]->Tag(), QStringLiteral("3"));
}

// Each item reads "index:command:caption", with ":stays" or ":off" after some. Groups 43, 44 and
// 46 end with the test-options row 144.
std::vector<SubmenuCase> SubmenuCases()
{
    // No session is open: the test-options row (144) is off; the rest are always available.
    return {
        { "Send", 18, { "0:90:T126", "1:91:T127", "2:92:T128", "3:93:T129" } },
        { "Web", 84, { "0:150:T141", "1:151:T142", "2:152:T143", "3:153:T144" } },
        { "Host", 31, { "0:100:T130", "1:101:T131", "2:102:T132" } },
        { "RecentServersOfAFreshStart", 34, { "0:110:T134" } },
        { "SelectionFiles", 49,
            { "0:160:T136", "1:161:T137", "2:162:T138:stays", "3:163:T139:stays", "4:164:T140:stays" } },
        { "Group40", 40, { "0:120:Test 0:stays", "1:121:Test 1:stays" } },
        { "Group41", 41, { "0:122:Test 2:stays", "1:123:Test 3:stays" } },
        { "Group42", 42, { "0:124:Test 4:stays", "1:125:Test 5:stays", "2:126:Test 6:stays" } },
        { "Group43", 43,
            { "0:127:Test 7:stays", "1:128:Test 8:stays", "2:129:Test 9:stays", "3:130:Test 10:stays",
                "4:144:T135:off" } },
        { "Group44", 44, { "0:131:Test 11:stays", "1:132:Test 12:stays", "2:144:T135:off" } },
        { "Group45", 45, { "0:133:Test 13:stays", "1:134:Test 14:stays", "2:135:Test 15:stays" } },
        { "Group46", 46, { "0:136:Test 16:stays", "1:144:T135:off" } },
        { "Group47", 47, { "0:137:Test 17:stays", "1:138:Test 18:stays", "2:139:Test 19:stays" } },
        { "Group48", 48,
            { "0:140:Test 20:stays", "1:141:Test 21:stays", "2:142:Test 22:stays", "3:143:Test 23:stays" } },
        { "ThemesWithoutThemes", 1, { "0:170:T141" } },
        { "LanguagesWithoutLanguages", 25, { "0:180:T141" } },
    };
}

INSTANTIATE_TEST_SUITE_P(Commands, Submenus, ::testing::ValuesIn(SubmenuCases()),
    [](const auto& info) { return info.param.name; });

// Marking the session offline and recomputing the states enables row 144, so the next fill lists
// it without ":off": items copy the states in force when the submenu is filled.
TEST(Dispatcher, SubmenuItemsFollowTheCommandStatesWhenFilled)
{
    CommandWorld w;
    w.session.offline = true;
    w.M().UpdateCommandStates(); // as the session does when it starts
    w.Run(43);
    EXPECT_EQ(w.Submenu().last(), QStringLiteral("4:144:T135"));
}

TEST(Dispatcher, SelectionFileSubmenuOpensBesideWhatWasClicked)
{
    // Every source fills the same five items, but only sources 0 to 2 open the submenu, tagged
    // with the second Run argument "2"; 3 and -1 leave it hidden.
    for (int source : { 0, 1, 2, 3, -1 }) {
        SCOPED_TRACE(source);
        CommandWorld w;
        w.Run(200, 2, source);
        EXPECT_EQ(w.Submenu().size(), 5);
        const bool shown = source >= 0 && source <= 2;
        EXPECT_EQ(w.M().MenuBox[1]->isVisible(), shown);
        if (shown) {
            EXPECT_EQ(w.M().MenuBox[1]->Tag(), QStringLiteral("2"));
        }
    }
}

TEST(Dispatcher, RecentServersKeepTheirSlotsAndJoin)
{
    CommandWorld w;
    // Sets one recent-server row: label, host, port and the internet flag as text.
    auto record = [&w](int r, const char* label, const char* host, const char* port, const char* internet) {
        w.session.recent.Cell(0, r) = label;
        w.session.recent.Cell(1, r) = host;
        w.session.recent.Cell(2, r) = port;
        w.session.recent.Cell(3, r) = internet;
    };
    record(0, "Office", "10.0.0.5", "4000", "False");
    record(2, "Club", "club.example.invalid", "4100", "True");
    // Row 1 is left empty, so the submenu skips it but keeps the numbering: row r appears as index
    // r+1 with command 111+r, so row 2 is "3:113".
    w.Run(34);
    EXPECT_EQ(w.Submenu(), (QStringList { "0:110:T134", "1:111:Office", "3:113:Club" }));

    // Command 113 reads row 2: its host and port, the flag "True" as true, then a join with -2.
    w.Run(113);
    EXPECT_EQ(w.session.calls,
        (QStringList { "SetConnectTarget club.example.invalid 4100 true", "JoinServer -2" }));
    w.session.calls.clear();
    w.Run(111);
    EXPECT_EQ(w.session.calls, (QStringList { "SetConnectTarget 10.0.0.5 4000 false", "JoinServer -2" }));
    w.session.calls.clear();
    w.Run(112); // an empty record
    EXPECT_TRUE(w.session.calls.isEmpty());
}

// --- Themes and languages ----------------------------------------------------------

class FolderMenus : public ::testing::Test {
protected:
    // Creates count theme folders theme00, theme01, ... each with a config whose pitch is 1000
    // plus its number, so a test can tell which theme was applied; the current theme is cleared
    // and the theme applied again before the menu is opened.
    void MakeThemes(int count)
    {
        w.State().core.systemFolder = w.Path("share") + "/";
        for (int i = 0; i < count; ++i)
            commandtest::WriteBytes(w.Path(QStringLiteral("share/velmori/engine001/theme%1/config0.dat")
                                               .arg(i, 2, 10, QLatin1Char('0'))),
                "theme_text=DejaVu Sans\ntheme_font=Liberation Sans\ntheme_pitch="
                    + QByteArray::number(1000 + i) + "\n");
        w.State().CurrentThemeName.clear();
        w.M().ApplyTheme();
    }
    // Creates count languages lang0, lang1, ... whose text 141 is "Get more" plus the language's
    // number, then clears the current language and loads again.
    void MakeLanguages(int count)
    {
        w.State().core.programFolder = w.Path("program") + "/";
        for (int i = 0; i < count; ++i)
            commandtest::WriteBytes(
                w.Path(QStringLiteral("program/data/languages/lang%1/config0.dat").arg(i)),
                "lang141=Get more " + QByteArray::number(i) + "\nlang7=Go\n");
        w.State().CurrentLanguageName.clear();
        w.M().LoadAndApplyLanguage();
    }
    // One language folder named "long" with the given config text, loaded the same way.
    void MakeLanguage(const QByteArray& text)
    {
        w.State().core.programFolder = w.Path("program") + "/";
        commandtest::WriteBytes(w.Path(QStringLiteral("program/data/languages/long/config0.dat")), text);
        w.State().CurrentLanguageName.clear();
        w.M().LoadAndApplyLanguage();
    }
    // The command id of each submenu item, the field between the first and second colon.
    QStringList Commands()
    {
        QStringList ids;
        for (const QString& item : w.Submenu())
            ids << item.section(':', 1, 1);
        return ids;
    }
    CommandWorld w;
};

// A language whose QuickHelp caption is longer: the switch is placed again, whole
// inside the window at the menu bar's right end.
TEST_F(FolderMenus, ALongerQuickHelpCaptionStaysInsideTheWindow)
{
    MakeLanguage("optbx14=QuickHelp tooltips on every button\n");
    const controls::OptionBox& quickHelp = *w.M().OptionBox[14];
    ASSERT_EQ(quickHelp.Caption(), QStringLiteral("QuickHelp tooltips on every button"));
    const QRect placed(quickHelp.mapTo(&w.M(), QPoint(0, 0)), quickHelp.size());
    // The switch's right edge lies two pixels inside the window's right edge.
    EXPECT_EQ(placed.right() + 1, w.M().width() - 2);
    EXPECT_GE(quickHelp.width() * 15.0, quickHelp.OpBCaption.Left() + quickHelp.OpBCaption.MeasureText(quickHelp.Caption()).width());
}

TEST_F(FolderMenus, NineThemesEndWithTheDownloadRow)
{
    // Nine themes give ten rows: 170 to 178 for the themes and 179 after them.
    MakeThemes(9);
    w.Run(24);
    const QStringList items = w.Submenu();
    ASSERT_EQ(items.size(), 10);
    EXPECT_EQ(items[0], QStringLiteral("0:170:Theme00"));
    EXPECT_TRUE(items[9].startsWith("9:179:"));
}

TEST_F(FolderMenus, TenThemesAndMoreShowTheFirstTen)
{
    // With ten or more themes only the first ten are listed, all theme rows: the tenth is Theme09
    // and no download row follows.
    for (int count : { 10, 13 }) {
        SCOPED_TRACE(count);
        MakeThemes(count);
        w.Run(1);
        EXPECT_EQ(Commands(),
            (QStringList { "170", "171", "172", "173", "174", "175", "176", "177", "178", "179" }));
        EXPECT_EQ(w.Submenu()[9], QStringLiteral("9:179:Theme09"));
    }
}

TEST_F(FolderMenus, ThemeItemsApplyTheirThemeAndPastTheEndDownload)
{
    // Three themes give 170 to 172 and the download row 173.
    MakeThemes(3);
    w.Run(1);
    EXPECT_EQ(Commands(), (QStringList { "170", "171", "172", "173" }));
    w.Run(172);
    EXPECT_EQ(w.State().CurrentThemeName, QStringLiteral("Theme02/"));
    // The pitch 1002 comes from theme02's config, proving that theme's file was read.
    EXPECT_EQ(w.State().theme.theme_pitch, 1002);
    EXPECT_TRUE(w.M().ThemeFolder().endsWith("/theme02/"));
    EXPECT_TRUE(w.network.calls.filter("OpenWebPage").isEmpty());

    // 175 lies past the listed rows: the theme stays as it was and the download page (OpenWebPage
    // 3) is opened on page 4.
    w.Run(175);
    EXPECT_EQ(w.State().CurrentThemeName, QStringLiteral("Theme02/"));
    EXPECT_EQ(w.network.calls.filter("OpenWebPage"), QStringList { "OpenWebPage 3 " });
    EXPECT_EQ(w.State().window.CurrentPage, 4);
}

TEST_F(FolderMenus, LanguageItemsApplyTheirLanguage)
{
    // Two languages give 180 and 181 plus the download row 182.
    MakeLanguages(2);
    w.Run(25);
    EXPECT_EQ(Commands(), (QStringList { "180", "181", "182" }));
    w.Run(181);
    EXPECT_EQ(w.State().CurrentLanguageName, QStringLiteral("Lang1/"));
    // Text 141 now comes from lang1, and the download row's caption follows it when the submenu is
    // filled again.
    EXPECT_EQ(w.State().texts.LanguageText(141), QStringLiteral("Get more 1"));
    w.Run(25);
    EXPECT_EQ(w.Submenu().last(), QStringLiteral("2:182:Get more 1"));
}

// --- Host dialog and chat commands --------------------------------------------------

TEST(Dispatcher, HostCommandsFillTheHostDialogAndClickItsOptions)
{
    CommandWorld w;
    // OptionBox[4] is the host dialog's internet option and OptionBox[5] its serve-only option.
    controls::OptionBox& internet = *w.M().OptionBox[4];
    controls::OptionBox& serveOnly = *w.M().OptionBox[5];
    QSignalSpy internetClicks(&internet, &controls::OptionBox::Click);
    // Serve-only starts off, so the check after 102 shows that command set it.
    serveOnly.SetValueDesc(false);
    w.Run(100);
    EXPECT_TRUE(w.M().ControllerBox[3]->isVisible());
    EXPECT_FALSE(w.M().WriteBox[2]->Text().isEmpty()); // the dialog's defaults came in
    EXPECT_TRUE(internet.Value());
    w.Run(101);
    EXPECT_FALSE(internet.Value());
    // 100 and 101 changed the internet option through its click, once each.
    EXPECT_EQ(internetClicks.count(), 2);
    w.Run(102);
    // 102 sets serve-only and leaves the internet option off.
    EXPECT_TRUE(serveOnly.Value());
    EXPECT_FALSE(internet.Value());
}

TEST(Dispatcher, VoteItemsSendAtOnceAndCommandItemsWaitForTheArgument)
{
    CommandWorld w;
    controls::WriteBox& field = *w.M().WriteBox[5];
    // Each vote goes out through FrameButton[0]'s click, so counting its clicks counts the sends.
    QSignalSpy sends(w.M().FrameButton[0], &controls::CommandButton::Click);
    w.Run(190);
    w.Run(191);
    // Send took each vote to the session at once and emptied the field.
    EXPECT_EQ(sends.count(), 2);
    EXPECT_EQ(w.session.calls.filter(QStringLiteral("SendChat /T264 public")).size(), 1);
    EXPECT_EQ(w.session.calls.filter(QStringLiteral("SendChat /T265 public")).size(), 1);
    EXPECT_TRUE(field.Text().isEmpty());

    struct Prepared {
        int command;
        const char* text;
    };
    // Each command item leaves its text in the chat field with the caret at its end and sends
    // nothing: the send count stays at 2.
    for (const Prepared& p : { Prepared { 192, "/T270 " }, Prepared { 193, "/T271 " },
             Prepared { 194, "/T282 " }, Prepared { 195, "/T283 " } }) {
        w.Run(p.command);
        EXPECT_EQ(field.Text(), QString(p.text));
        EXPECT_EQ(field.SelectionStart(), int(QString(p.text).size()));
    }
    EXPECT_EQ(sends.count(), 2);
}

// The found-servers list with its two columns, as the language gives them.
void GiveColumns(CommandWorld& w)
{
    // The two columns, Server and Kind, given as the language gives them.
    controls::ColumnSpec columns(2, 2);
    columns.Cell(0, 0) = "Server";
    columns.Cell(0, 1) = "2";
    columns.Cell(1, 0) = "Kind";
    columns.Cell(1, 1) = "1";
    w.M().ControllerBox[4]->show();
    w.M().FrameList[0]->Setup_Cols_Headers(columns);
}

TEST(Dispatcher, FoundServersListSaysNothingWasFoundOnlyWhenEmpty)
{
    CommandWorld w;
    GiveColumns(w);
    // The found-servers table has one empty row, so the list shows the nothing-found text T133.
    w.State().tables.foundServers.Reset(4, 1);
    w.Run(32);
    EXPECT_TRUE(w.M().ControllerBox[4]->isVisible());
    EXPECT_TRUE(w.M().FrameList[0]->CxLColText[0]->Caption().contains("T133"))
        << w.M().FrameList[0]->CxLColText[0]->Caption().toStdString();

    CommandWorld found;
    GiveColumns(found);
    found.State().tables.foundServers.Reset(4, 1);
    // Once the row holds a server name, the list no longer shows T133.
    found.State().tables.foundServers.Cell(0, 0) = "Lab";
    found.Run(32);
    EXPECT_TRUE(found.M().ControllerBox[4]->isVisible());
    EXPECT_FALSE(found.M().FrameList[0]->CxLColText[0]->Caption().contains("T133"));
}

} // namespace
