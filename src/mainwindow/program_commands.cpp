// The command dispatcher and its command table: the local commands, the
// session commands and the web, update and mail commands, and the submenus
// they fill.
#include "mainwindow/program_commands.h"

#include "appearance/folder_list.h"
#include "core/system_facts.h"
#include "mainwindow/about_info.h"
#include "mainwindow/exit_sequence.h"
#include "mainwindow/file_chooser.h"
#include "mainwindow/manager.h"
#include "mainwindow/menus.h"
#include "mainwindow/options_presets.h"
#include "network/chat_command_words.h"

#include <algorithm>
#include <array>

namespace mainwindow {

namespace {

// Test items 120 to 143 stand for tests 0 to 23: the test number is the id minus 120, so item 127
// selects test 7 and entry 7 of the test selection.
constexpr int FirstTestItem = 120;
constexpr int LastTestItem = 143;
// Theme items start at 170 and language items at 180; each range holds MenuEntryCount ids, and the
// slot in the folder list is the id minus the range's first id.
constexpr int FirstThemeItem = 170;
constexpr int FirstLanguageItem = 180;
// The options row that some test-group submenus end with; it opens the same frame as command 53.
constexpr int TestOptionsItem = 144;
// Page numbers given to OpenWebPage; the web submenu's items 150 to 152 reach pages 1 to 3 by
// subtracting 149.
constexpr int DownloadPage = 3;
constexpr int BoardsPage = 4;
// Indexes into the window's DialogButton, WriteBox and OptionBox arrays.
constexpr int ManualUpdateButton = 43;
constexpr int ChatField = 5;
constexpr int HostPortField = 2;
constexpr int InternetOption = 4;
constexpr int ServeOnlyOption = 5;

// stayOpen defaults to false; only the test check rows and the three preset rows of commands 49
// and 200 set it.
SubmenuRow Row(
    int slot, int command, const QString& caption, int image, int newCategory, bool stayOpen = false)
{
    return SubmenuRow { slot, command, caption, image, newCategory, stayOpen };
}

// Reads a recent-server flag: "True" in any letter case with surrounding spaces, or any text whose
// integer value is not zero. For example " true " and "-1" give true; "0", "yes" and "" give
// false, since toInt yields 0 when the text is no number.
bool ReadsTrue(const QString& text)
{
    const QString t = text.trimmed();
    return t.compare(QLatin1String("True"), Qt::CaseInsensitive) == 0 || (t.toInt() != 0);
}

} // namespace

// Group commands 40 to 48 map to indexes 0 to 8; command 43, for example, yields tests 7, 8, 9 and
// 10. Together the groups list tests 0 to 23 once each. Any other command gets the shared empty
// list, so SubmenuRows adds no test rows for it; the static storage keeps the returned reference
// valid after the call.
const std::vector<int>& TestGroup(int groupCommand)
{
    static const std::array<std::vector<int>, 9> groups { { { 0, 1 }, { 2, 3 }, { 4, 5, 6 }, { 7, 8, 9, 10 },
        { 11, 12 }, { 13, 14, 15 }, { 16 }, { 17, 18, 19 }, { 20, 21, 22, 23 } } };
    static const std::vector<int> none;
    const int index = groupCommand - 40;
    return index >= 0 && index < int(groups.size()) ? groups[size_t(index)] : none;
}

// documents is built last, from the window and the chooser, in the header's member order. Both
// hooks capture this; the destructor clears them again.
ProgramCommands::ProgramCommands(Manager& window, FileChooser& chooser, ExitSequence* exit)
    : window(window)
    , exit(exit)
    , documents(window, chooser)
{
    if (exit) {
        exit->SetDocumentSaveCheck([this] { return documents.LastSaveSucceeded(); });
        // this->window names the member: the lambda captures only this, and a bare window would
        // name the constructor parameter.
        exit->SetBeforeEnd([this] {
            documents.RemoveMailFolder();
            this->window.Engine().RemoveScratchFiles();
        });
    }
}

// Clears both hooks with empty functions so the exit sequence keeps no callable that points at a
// destroyed object.
ProgramCommands::~ProgramCommands()
{
    if (exit) {
        exit->SetDocumentSaveCheck({});
        exit->SetBeforeEnd({});
    }
}

// Read from the shared window state, not from the document commands.
const QString& ProgramCommands::LastOpenedFile() const
{
    return window.State().window.LastOpenedFile;
}

// The test toggle runs first so that commands 127 to 136 in LocalCommand read the new selection.
// The three tables are tried in turn and the first that knows the id ends the chain; an id no
// table knows does nothing beyond the toggle. Command states are recomputed after every command,
// known or not.
void ProgramCommands::RunCommand(int clickIndex, int source, int commandId)
{
    ToggleTestSelection(clickIndex, commandId);
    if (!LocalCommand(clickIndex, source, commandId) && !SessionCommand(clickIndex, commandId))
        WebCommand(clickIndex, commandId);
    window.UpdateCommandStates();
}

void ProgramCommands::ToggleTestSelection(int clickIndex, int commandId)
{
    if (commandId < FirstTestItem || commandId > LastTestItem)
        return;
    // The index is the id minus 120: item 131 flips entry 11.
    bool& selected = window.State().testSelection[size_t(commandId - FirstTestItem)];
    selected = !selected;
    window.MenuBox[1]->Check_Selection_Value(clickIndex, commandId);
}

// --- Submenus ------------------------------------------------------------------------

std::vector<SubmenuRow> ProgramCommands::FolderRows(
    const appearance::FolderList& list, int firstCommand) const
{
    // With three themes, for example, slots 0 to 2 get commands 170 to 172 with image 1, and slot
    // 3 gets command 173 captioned with language text 141, image 35 and a gap above. A full menu
    // has no such extra row. ChooseTheme and ChooseLanguage treat an index at or past the listed
    // entries as that extra row.
    std::vector<SubmenuRow> rows;
    // The menu has ten places: a longer list shows its first ten.
    const int shown = std::min(list.Count(), appearance::MenuEntryCount);
    for (int i = 0; i < shown; ++i)
        rows.push_back(Row(i, firstCommand + i, list.Entries()[size_t(i)].name, 1, 0));
    if (shown < appearance::MenuEntryCount)
        rows.push_back(Row(shown, firstCommand + shown, window.State().texts.LanguageText(141), 35, 1));
    return rows;
}

// Fixed rows for most commands, folder lists for themes and languages, the session's records for
// recent servers, and the test group for anything else.
std::vector<SubmenuRow> ProgramCommands::SubmenuRows(int commandId) const
{
    const appearance::TextTables& texts = window.State().texts;
    auto text = [&texts](int n) { return texts.LanguageText(n); };
    std::vector<SubmenuRow> rows;
    switch (commandId) {
    case 1:
    case 24:
        return FolderRows(window.ThemeList(), FirstThemeItem);
    case 25:
        return FolderRows(window.LanguageList(), FirstLanguageItem);
    case 18:
        return { Row(0, 90, text(126), 59, 0), Row(1, 91, text(127), 60, 0), Row(2, 92, text(128), 61, 0),
            Row(3, 93, text(129), 62, 1) };
    case 31:
        return { Row(0, 100, text(130), 63, 0), Row(1, 101, text(131), 64, 0),
            Row(2, 102, text(132), 65, 1) };
    case 34: {
        // Row 0 is the server-list command 110. Each record with a port in column 2 follows at
        // slot r + 1 with command 111 + r and its column 0 as caption, so a skipped record leaves
        // its slot and command unused; only record 0 gets a gap above. JoinRecentServer recovers r
        // by subtracting 111.
        rows.push_back(Row(0, 110, text(134), 66, 0));
        const core::TextTable servers = window.Session().RecentServers();
        for (int r = 0; r < RecentServerCount; ++r)
            if (!servers.CellOr(2, r).isEmpty())
                rows.push_back(Row(r + 1, 111 + r, servers.CellOr(0, r), 1, r == 0 ? 1 : 0));
        return rows;
    }
    // Rows 160 and 161 load and save a selection file; the three preset rows 162 to 164 keep the
    // menu open after a click.
    case 49:
    case 200:
        return { Row(0, 160, text(136), 69, 0), Row(1, 161, text(137), 70, 0),
            Row(2, 162, text(138), 1, 1, true), Row(3, 163, text(139), 1, 0, true),
            Row(4, 164, text(140), 1, 0, true) };
    case 84:
        return { Row(0, 150, text(141), 62, 0), Row(1, 151, text(142), 61, 1), Row(2, 152, text(143), 35, 0),
            Row(3, 153, text(144), 60, 0) };
    default:
        break;
    }
    // Each test of the group becomes a check row with command 120 + test. Groups 43, 44 and 46 add
    // the options row 144 with a gap above; command 44, for example, yields rows 131 and 132 at
    // slots 0 and 1 and row 144 at slot 2.
    const std::vector<int>& group = TestGroup(commandId);
    int slot = 0;
    for (int test : group)
        rows.push_back(Row(slot++, FirstTestItem + test, texts.TestName(test), -1, 0, true));
    if (commandId == 43 || commandId == 44 || commandId == 46)
        rows.push_back(Row(slot, TestOptionsItem, text(135), 13, 1));
    return rows;
}

void ProgramCommands::FillSubmenu(const std::vector<SubmenuRow>& rows)
{
    // The whole list is cleared first so no row of an earlier submenu stays; every row takes its
    // enabled state from the one shared CommandEnabled flag.
    controls::MenuBox& box = *window.MenuBox[1];
    box.Clear_Entire_List();
    for (const SubmenuRow& row : rows) {
        controls::MenuItemSpec spec;
        spec.Index = row.slot;
        spec.CommandID = row.commandId;
        spec.MenuCaption = row.caption;
        spec.ImageNumber = row.image;
        spec.ParentLevel = false;
        spec.NewCategory = row.newCategory;
        spec.ItemEnabled = window.State().window.CommandEnabled;
        spec.StayOpn = row.stayOpen;
        box.Setup_Menu(spec);
    }
}

// A kind of 0 fills the menu box without showing it, which happens for commands 49 and 200 when
// the source is none of 0, 1 or 2.
void ProgramCommands::OpenSubmenu(int clickIndex, int kind, const std::vector<SubmenuRow>& rows)
{
    FillSubmenu(rows);
    if (kind > 0)
        window.ShowMenu(clickIndex, kind);
}

// --- Local commands ---------------------------------------------------------------------

void ProgramCommands::RunTests(int mode)
{
    // The run frame is shown before the benchmarks start; mode is passed on unchanged (0 for
    // commands 50 and 51, -1 for 52).
    window.Frames().ShowFrame(RunFrame);
    window.Engine().RunBenchmarks(mode);
}

// The name is stored in the shared state before ApplyTheme is called. An index at or past the
// listed entries is the extra row of FolderRows: it opens web page 3 and switches to the web page
// instead.
void ProgramCommands::ChooseTheme(int index)
{
    const appearance::FolderList& themes = window.ThemeList();
    if (index < std::min(themes.Count(), appearance::MenuEntryCount)) {
        window.State().CurrentThemeName = themes.ChosenName(index);
        window.ApplyTheme();
        return;
    }
    window.Network().OpenWebPage(DownloadPage, QString());
    window.ShowPage(WebPage);
}

// Same pattern as ChooseTheme, with the language list and LoadAndApplyLanguage.
void ProgramCommands::ChooseLanguage(int index)
{
    const appearance::FolderList& languages = window.LanguageList();
    if (index < std::min(languages.Count(), appearance::MenuEntryCount)) {
        window.State().CurrentLanguageName = languages.ChosenName(index);
        window.LoadAndApplyLanguage();
        return;
    }
    window.Network().OpenWebPage(DownloadPage, QString());
    window.ShowPage(WebPage);
}

// The option is ticked when any listed test is selected and cleared when none is. Because
// RunCommand has already flipped the clicked test, clicking item 131 with test 12 off ticks option
// 2 exactly when test 11 is now on.
void ProgramCommands::GroupOptionFollowsTests(int option, std::initializer_list<int> tests)
{
    const bench::TestSelection& selection = window.State().testSelection;
    const bool any
        = std::any_of(tests.begin(), tests.end(), [&selection](int t) { return selection[size_t(t)]; });
    window.OptionBox[size_t(option)]->SetValueDesc(any);
    UpdateOptionDependents(window);
}

bool ProgramCommands::LocalCommand(int clickIndex, int source, int commandId)
{
    DialogFrames& frames = window.Frames();
    switch (commandId) {
    case 1:
    case 24:
    case 18:
    case 25:
        OpenSubmenu(clickIndex, BesideMenuItem, SubmenuRows(commandId));
        return true;
    case 2:
        window.LaunchHelp(0);
        return true;
    case 3:
    case 4:
        window.WindowCommand(3);
        return true;
    case 5:
        window.WindowCommand(2);
        return true;
    case 6:
        window.WindowCommand(4);
        return true;
    case 9:
        window.WriteBoxAction(0);
        return true;
    case 14:
        documents.Save();
        return true;
    case 15:
        documents.SaveAs();
        return true;
    case 16:
        documents.ReportFile();
        return true;
    case 17:
        frames.ShowFrame(5);
        return true;
    case 19:
        window.ShowExitDialog();
        return true;
    case 20:
    case 21:
    case 22: {
        Manager::GraphOptions& options = window.graphOptions;
        // 20 flips threeD, 21 line and 22 legend; SyncGraphOptions then carries the change to the
        // window.
        bool& option = commandId == 20 ? options.threeD : commandId == 21 ? options.line : options.legend;
        option = !option;
        window.SyncGraphOptions();
        return true;
    }
    case 23:
        // An empty name shows as the name the lists give this user.
        if (controls::WriteBox* name = Element(window.WriteBox, 6); name && name->Text().trimmed().isEmpty())
            name->SetText(window.UserFields().userName);
        frames.ShowFrame(6);
        return true;
    case 49:
    case 200: {
        // The selection files open beside whatever was clicked.
        const int kind = source == 0 ? BesideMenuItem
            : source == 1            ? BesideExplorerButton
            : source == 2            ? OnOtherTool
                                     : 0;
        // Source 1, for instance, opens the rows beside the explorer button; a source of 3 or more
        // fills them without showing.
        OpenSubmenu(clickIndex, kind, SubmenuRows(commandId));
        return true;
    }
    case 50:
        RunTests(0);
        return true;
    case 51:
        // Command 51 applies preset 1 to the test selection before running; 162 applies the same
        // preset without running.
        PresetTests(window, 1);
        RunTests(0);
        return true;
    case 52:
        RunTests(-1);
        return true;
    case 53:
    case 144:
        frames.ShowFrame(2);
        UpdateOptionDependents(window);
        return true;
    case 54:
        frames.ShowFrame(20);
        return true;
    case 60:
        frames.ShowFrame(10);
        // The task list is filled at once and then kept fresh by the timer.
        window.RefreshTaskList();
        window.Timers().StartTaskListRefresh();
        return true;
    case 62:
        window.UpdatePasswordButtons();
        frames.ShowFrame(18);
        return true;
    case 63:
        frames.ShowFrame(16);
        return true;
    case 65:
        frames.ShowFrame(14);
        return true;
    case 70:
        frames.CentreFrame(-1);
        return true;
    case 85:
        // The tip is filled before its frame is shown.
        window.PageSet().ShowTip();
        frames.ShowFrame(TipFrame);
        return true;
    case 86:
        frames.ShowFrame(19);
        return true;
    case 90:
        documents.ReportToFolder(core::CsidlDesktopDirectory);
        return true;
    case 92:
        documents.ReportToFolder(core::CsidlPersonal);
        return true;
    case 127:
    case 128:
    case 129:
    case 130:
        GroupOptionFollowsTests(1, { 7, 8, 9, 10 });
        return true;
    case 131:
    case 132:
        GroupOptionFollowsTests(2, { 11, 12 });
        return true;
    case 136:
        GroupOptionFollowsTests(3, { 16 });
        return true;
    case 160:
        documents.LoadSelection();
        return true;
    case 161:
        documents.SaveSelection();
        return true;
    case 162:
        PresetTests(window, 1);
        return true;
    case 163:
        PresetTests(window, 0);
        return true;
    case 164:
        PresetTests(window, 2);
        return true;
    default:
        break;
    }
    // Ranges checked after the switch: 40 to 48 open a test group, 71 to 76 show pages 0 to 5 (76
    // is the empty page), 80 to 83 open help 0 to 3, then the theme and language items.
    if (commandId >= 40 && commandId <= 48) {
        OpenSubmenu(clickIndex, BesideMenuItem, SubmenuRows(commandId));
        return true;
    }
    if (commandId >= 71 && commandId <= 76) {
        window.ShowPage(commandId - 71);
        return true;
    }
    if (commandId >= 80 && commandId <= 83) {
        window.LaunchHelp(commandId - 80);
        return true;
    }
    if (commandId >= FirstThemeItem && commandId < FirstThemeItem + appearance::MenuEntryCount) {
        ChooseTheme(commandId - FirstThemeItem);
        return true;
    }
    if (commandId >= FirstLanguageItem && commandId < FirstLanguageItem + appearance::MenuEntryCount) {
        ChooseLanguage(commandId - FirstLanguageItem);
        return true;
    }
    return false;
}

// --- Session commands -------------------------------------------------------------------

void ProgramCommands::HostDialog(int commandId)
{
    // ApplyPageDefaults(window, 3) runs only when the host port field is empty, so values typed
    // earlier stay. The frame is shown first, then 100 ticks the internet option, 101 clears it
    // and 102 ticks the serve-only option.
    if (window.WriteBox[HostPortField]->Text().isEmpty())
        ApplyPageDefaults(window, 3);
    window.Frames().ShowFrame(3);
    if (commandId == 100)
        window.OptionBox[InternetOption]->SetValue(true);
    else if (commandId == 101)
        window.OptionBox[InternetOption]->SetValue(false);
    else
        window.OptionBox[ServeOnlyOption]->SetValue(true);
}

void ProgramCommands::JoinRecentServer(int record)
{
    // Column 1 is the connect target, column 2 the port and column 3 a flag read by ReadsTrue. The
    // port is trimmed before toInt, and a port that is no number gives 0.
    const core::TextTable servers = window.Session().RecentServers();
    const QString port = servers.CellOr(2, record);
    // A record without a port is not in use.
    if (port.isEmpty() || !UnsavedResultsMayGo(window))
        return;
    // Reached only for a record in use whose unsaved results may go; UnsavedResultsMayGo returning
    // false stops the join before any target is set.
    window.Session().SetConnectTarget(
        servers.CellOr(1, record), port.trimmed().toInt(), ReadsTrue(servers.CellOr(3, record)));
    window.Session().JoinServer(-2);
}

void ProgramCommands::ChatCommandMenu()
{
    const appearance::TextTables& texts = window.State().texts;
    struct Item {
        int image;
        int newCategory;
    };
    // Image and gap of each row; the gap falls above the third row. Captions are language texts
    // 276 to 281 and commands 190 to 195, in the same order.
    constexpr Item Items[] = { { 67, 0 }, { 68, 0 }, { 34, 1 }, { 33, 0 }, { 63, 0 }, { 17, 0 } };
    std::vector<SubmenuRow> rows;
    for (int i = 0; i < int(std::size(Items)); ++i)
        rows.push_back(Row(i, 190 + i, texts.LanguageText(276 + i), Items[i].image, Items[i].newCategory));
    // With AtPointer the menu opens where the pointer is, not beside a clicked item.
    OpenSubmenu(1, AtPointer, rows);
}

void ProgramCommands::PrepareChatCommand(int commandId)
{
    // Commands 192 to 195 pick index 0 to 3 of KickWord, BanWord, AddLinkWord and RemoveLinkWord.
    // Any other id would read past the array; SessionCommand calls this only for those four.
    const QString word
        = window.State().texts.LanguageText(std::array { network::KickWord, network::BanWord, network::AddLinkWord,
            network::RemoveLinkWord }[size_t(commandId - 192)]);
    // The line ends in a space and the caret is set after it, so typing continues with the
    // command's argument; 193, for example, leaves a slash, the BanWord text and a space.
    const QString line = QLatin1Char('/') + word + QLatin1Char(' ');
    controls::WriteBox& field = *window.WriteBox[ChatField];
    field.SetText(line);
    field.SetSelectionStart(int(line.size()));
    window.FocusControl(3, ChatField);
}

bool ProgramCommands::SessionCommand(int clickIndex, int commandId)
{
    DialogFrames& frames = window.Frames();
    BrontalState& state = window.State();
    switch (commandId) {
    case 10:
        documents.NewDocument();
        return true;
    case 11:
        documents.OpenFile();
        return true;
    case 12:
        documents.CloseDocument();
        return true;
    case 13:
        documents.Reopen();
        return true;
    case 30:
        frames.ShowFrame(12);
        window.Network().ShowNetStatus();
        return true;
    case 31:
    case 34:
        OpenSubmenu(clickIndex, BesideMenuItem, SubmenuRows(commandId));
        return true;
    case 32: {
        UpdateListButtons(window);
        // The list buttons are updated before the empty test; an empty first slot makes the list
        // show one row with language text 133 instead.
        const bool nothingListed = core::IsFirstSlotEmpty(state.tables.foundServers);
        if (nothingListed) {
            core::TextTable nothingFound(2, 1);
            nothingFound.Cell(0, 0) = state.texts.LanguageText(133);
            window.FrameList[0]->Submit_Data_Array(nothingFound, -1, 1);
        }
        // A count of servers that this list does not show would tell of another list.
        window.Network().WithdrawServerCount(nothingListed ? -1 : 0);
        frames.ShowFrame(4);
        return true;
    }
    case 33:
        ShowJoinAddressDialog(window);
        return true;
    case 36:
        window.Session().DisconnectAll();
        return true;
    case 100:
    case 101:
    case 102:
        HostDialog(commandId);
        return true;
    case 110:
        // EnableSearchControls(1, false) runs and frame 23 is shown before server list 1 is
        // loaded.
        window.Session().EnableSearchControls(1, false);
        UpdateListButtons(window);
        frames.ShowFrame(23);
        window.Network().LoadServerList(1);
        return true;
    case 190:
    case 191: {
        controls::WriteBox& field = *window.WriteBox[ChatField];
        // Unlike 192 to 195, the vote line is sent at once by clicking frame button 0.
        field.SetText(
            QLatin1Char('/') + state.texts.LanguageText(commandId == 190 ? network::VoteYesWord : network::VoteNoWord));
        window.FrameButton[0]->ClickNow();
        return true;
    }
    case 192:
    case 193:
    case 194:
    case 195:
        PrepareChatCommand(commandId);
        return true;
    default:
        break;
    }
    // Commands 111 to 118 are recent-server records 0 to 7 as SubmenuRows numbers them.
    if (commandId >= 111 && commandId <= 118) {
        JoinRecentServer(commandId - 111);
        return true;
    }
    return false;
}

// --- Web page, update and mail commands ---------------------------------------------------

bool ProgramCommands::WebCommand(int clickIndex, int commandId)
{
    NetworkServices& network = window.Network();
    switch (commandId) {
    case 26:
        // On the web page, command 26 opens the web page's print preview; elsewhere it shows frame
        // 20, the same frame as command 54.
        if (window.State().window.CurrentPage == WebPage)
            network.PrintPreviewWebPage();
        else
            window.Frames().ShowFrame(20);
        return true;
    case 27:
        network.RefreshWebPage();
        return true;
    case 61:
        window.ShowPage(WebPage);
        network.OpenWebPage(BoardsPage, QString());
        return true;
    case 64:
        window.DialogButton(ManualUpdateButton);
        return true;
    case 84:
        OpenSubmenu(clickIndex, BesideMenuItem, SubmenuRows(commandId));
        return true;
    case 91:
        documents.MailReport();
        return true;
    case 93:
        documents.MailResults();
        return true;
    case 150:
    case 151:
    case 152:
        // Items 150 to 152 open web pages 1 to 3; 153 mails support instead.
        network.OpenWebPage(commandId - 149, QString());
        window.ShowPage(WebPage);
        return true;
    case 153:
        network.MailSupport();
        return true;
    default:
        return false;
    }
}

} // namespace mainwindow
