// The actions of the dialog buttons by number, the repeated runs, the user
// details, the run dialog's details expander and the task list behind frame 10.
#include "mainwindow/dialog_buttons.h"

#include "mainwindow/about_info.h"
#include "mainwindow/document_commands.h"
#include "mainwindow/manager.h"
#include "mainwindow/options_presets.h"
#include "mainwindow/report_output.h"
#include "mainwindow/settings_store.h"
#include "mainwindow/text_fields.h"
#include "mainwindow/web_wait.h"

#include "core/do_events.h"
#include "core/shared_tables.h"

#include <QUrl>
#include <algorithm>

namespace mainwindow {

namespace {

// Buttons that only close their frame, with the frame they close.
struct HidingButton {
    int button;
    int frame;
};
constexpr HidingButton HidingButtons[] = { { 0, TipFrame }, { 3, ExitFrame }, { 4, TestOptionsFrame },
    { 5, TestOptionsFrame }, { 9, HostFrame }, { 13, FoundServersFrame }, { 16, 5 }, { 18, UserDetailsFrame },
    { 21, JoinAddressFrame }, { 30, PasswordFrame }, { 36, AddLinkFrame }, { 38, 12 },
    { 48, UnknownCpuFrame }, { 50, 19 }, { 54, RepeatedRunFrame }, { 64, 23 } };

constexpr int ConnectionStatusCommand = 30;
constexpr int LeaveSessionCommand = 36;
constexpr int SharedLinksList = 2;
constexpr int PublicServersList = 6;
constexpr int LinkStateColumn = 1;
constexpr int ServerAddressColumn = 5;
constexpr int CheckingLinkText = 199;
constexpr int DetailsText = 226;
constexpr int WebProgressUpdate = 5;
constexpr int UpdateButton = 43;
constexpr int PrintFrame = 5;
constexpr int UserNameField = 6;
constexpr int UserCommentField = 7;
constexpr int LinkField = 15;
constexpr int PasswordField = 13;
constexpr int RunDetailsLines[] = { 7, 8 };
constexpr int RunFrameButtons[] = { DetailsButton, RunAgainButton, RunCancelButton };

QString FieldText(Manager& window, int field)
{
    const controls::WriteBox* box = Element(window.WriteBox, field);
    return box ? box->Text() : QString();
}

void SetFieldText(Manager& window, int field, const QString& text)
{
    if (controls::WriteBox* box = Element(window.WriteBox, field))
        box->SetText(text);
}

// The row of table shown as the selected row of dialog list n; -1 for none.
int SelectedRow(Manager& window, int list, const core::TextTable& table)
{
    const controls::ComplexList* shown = Element(window.FrameList, list);
    return shown ? controls::DisplayRowToTableRow(table, shown->ListIndex()) : -1;
}

void UserDetails(Manager& window)
{
    BrontalState& state = window.State();
    // A name of blanks is no name: it would read as the speaker of system lines.
    if (!FieldText(window, UserNameField).trimmed().isEmpty() && window.Settings()) {
        // A server name still at its default follows the new user name.
        const QString newName = FieldText(window, UserNameField);
        if (FieldText(window, ServerNameField) == DefaultServerName(state, state.settings.userName))
            SetFieldText(window, ServerNameField, DefaultServerName(state, newName));
        // The own rows are built from the name and comment as the fields hold them now.
        state.settings.userName = newName;
        state.settings.userComment = FieldText(window, UserCommentField);
        window.Settings()->DescribeOwnSystem();
    }
    SessionServices& session = window.Session();
    if (session.Hosting() || session.OfflineSession())
        window.Network().SendUserLists();
    else
        window.ShowUserLists(); // no session to tell, but the lists shown are this machine's
    if (session.Joined()) {
        const QString id = state.tables.userTable.CellOr(1, 0);
        session.SendNetMessage(QStringLiteral("come") + id + state.tables.hardwareTable.CellOr(5, 0), -1, -1);
        session.SendNetMessage(QStringLiteral("name") + id + state.tables.userTable.CellOr(0, 0), -1, -1);
    }
    window.Frames().HideFrame(UserDetailsFrame);
}

} // namespace

void ShowRunDetailsCaption(Manager& window)
{
    controls::CommandButton* expander = Element(window.CommandButton, DetailsButton);
    if (!expander)
        return;
    const QString details = window.State().texts.LanguageText(DetailsText);
    const bool folded = expander->property("Tag").toString() == QStringLiteral("1");
    expander->SetCaption(folded ? details + QStringLiteral(" >>") : QStringLiteral("<< ") + details);
}

namespace {

// Folds the run dialog's details away or shows them. The button row stays at the
// frame's bottom edge; folded, the progress bar gives the buttons room beside it.
void ToggleRunDetails(Manager& window)
{
    controls::CommandButton* expander = Element(window.CommandButton, DetailsButton);
    controls::ControllerBox* frame = window.Frames().Frame(RunFrame);
    if (!expander || !frame)
        return;
    const bool fold = expander->property("Tag").toString() != QStringLiteral("1");
    const double oldHeight = frame->ScaleHeight();
    const double newHeight = fold ? RunFrameFoldedHeight : RunFrameFullHeight;
    // The frame grows and shrinks about its middle, so that it stands where it
    // would stand centred at its new height: grown downwards from a folded frame's
    // top it would reach over the chat line below the page.
    frame->MoveTwips(frame->LeftTwips(), frame->TopTwips() - (newHeight - oldHeight) / 2);
    frame->ResizeTwips(frame->ScaleWidth(), newHeight);
    expander->setProperty("Tag", fold ? QStringLiteral("1") : QStringLiteral("0"));
    ShowRunDetailsCaption(window);
    for (int line : RunDetailsLines)
        if (PlainLine* separator = Element(window.NormLine, line))
            separator->setVisible(!fold);

    double buttonsLeft = frame->ScaleWidth();
    double buttonsRight = 0;
    double buttonsTop = newHeight;
    for (int n : RunFrameButtons)
        if (controls::CommandButton* button = Element(window.CommandButton, n)) {
            const double top = button->TopTwips() + newHeight - oldHeight;
            button->MoveTwips(button->LeftTwips(), top);
            buttonsLeft = std::min(buttonsLeft, button->LeftTwips());
            buttonsRight = std::max(buttonsRight, button->LeftTwips() + button->ScaleWidth());
            buttonsTop = std::min(buttonsTop, top);
        }
    // What lies below the buttons' row while folded (the run lines, the close
    // option) is put away with the details and comes back with them.
    const double tpp = frame->Tpp();
    for (QWidget* child : frame->findChildren<QWidget*>(QString(), Qt::FindDirectChildrenOnly)) {
        const bool kept = child == Element(window.ProgressBox, 0)
            || std::any_of(std::begin(RunFrameButtons), std::end(RunFrameButtons),
                [&](int n) { return child == Element(window.CommandButton, n); });
        if (kept)
            continue;
        if (fold && child->isVisible() && (child->y() + child->height()) * tpp > buttonsTop) {
            child->hide();
            child->setProperty("foldedAway", true);
        } else if (!fold && child->property("foldedAway").toBool()) {
            child->show();
            child->setProperty("foldedAway", QVariant());
        }
    }
    if (controls::ProgressBox* progress = Element(window.ProgressBox, 0)) {
        const double left = progress->LeftTwips();
        const bool besideButtons = progress->TopTwips() + progress->ScaleHeight() > buttonsTop;
        const double right
            = fold && besideButtons ? buttonsLeft - window.State().core.pixelTwips.px8 : buttonsRight;
        if (right > left)
            progress->ResizeTwips(right - left, progress->ScaleHeight());
    }
    window.update();
}

void RepeatedRuns(Manager& window)
{
    bench::RunValues& run = window.State().run;
    // Pressed again from a yield between two runs: the loop already runs.
    if (run.LoopMode)
        return;
    PresetTests(window, 3);
    window.Frames().HideFrame(RepeatedRunFrame);
    run.LoopMode = true;
    run.CancelRequested = false;
    window.Frames().ShowFrame(RunFrame);
    // A refused run would be refused again at once, so it ends the loop as a
    // cancel does; between runs the window takes its events.
    while (!window.Messages().Closing() && RunOnce(window, bench::NormalRunMode)) {
        core::DoEvents();
        if (run.CancelRequested)
            break;
    }
    run.LoopMode = false;
    window.Engine().RemoveScratchFiles();
    SessionServices& session = window.Session();
    if (!session.OfflineSession() && !session.Hosting() && !session.Joined())
        window.Frames().HideFrame(RunFrame);
}

void RemoveSharedLink(Manager& window)
{
    core::TextTable& links = window.State().tables.linkList;
    const int row = SelectedRow(window, SharedLinksList, links);
    if (row >= 0)
        core::DeleteRow(links, row);
    ShowSharedLinkList(window);
    window.Session().SendLinkList(-1);
}

void CheckLinks(Manager& window)
{
    core::TextTable& links = window.State().tables.linkList;
    if (links.Columns() > LinkStateColumn)
        for (int row = 0; row < links.Rows(); ++row)
            links.Cell(LinkStateColumn, row) = window.State().texts.LanguageText(CheckingLinkText);
    window.Network().CheckSharedLinks();
}

void AddLink(Manager& window)
{
    QString address;
    if (controls::WriteBox* field = Element(window.WriteBox, LinkField)) {
        address = field->Text();
        field->SetText(QString());
    }
    window.Frames().HideFrame(AddLinkFrame);
    window.Network().AddSharedLink(address);
    window.Session().SendLinkList(-1);
    window.Network().CheckSharedLinks();
}

void OpenServerPage(Manager& window)
{
    const core::TextTable& servers = window.State().tables.publicServers;
    const QString address
        = servers.CellOr(ServerAddressColumn, SelectedRow(window, PublicServersList, servers));
    // The list comes from the site: only a web page is opened from it, never a
    // local file or another kind of address.
    if (!IsWebAddress(address))
        return;
    window.ShowPage(WebPage);
    window.Network().OpenWebPage(-3, address.trimmed());
}

void SaveEverySetting(Manager& window)
{
    if (SettingsStore* store = window.Settings())
        store->SaveSettings();
}

void ReloadEverySetting(Manager& window)
{
    if (SettingsStore* store = window.Settings())
        store->LoadSettings();
}

void CheckForUpdate(Manager& window)
{
    window.Network().ShowWebProgress(WebProgressUpdate);
    window.Network().GoOnline(0);
    int requested = -1;
    window.Network().RunOnlineUpdate(requested);
}

} // namespace

bool IsWebAddress(const QString& address)
{
    const QUrl url(address.trimmed(), QUrl::StrictMode);
    const QString scheme = url.scheme().toLower();
    return url.isValid() && (scheme == QLatin1String("http") || scheme == QLatin1String("https"))
        && !url.host().isEmpty();
}

void ShowSharedLinkList(Manager& window)
{
    const core::TextTable& links = window.State().tables.linkList;
    if (controls::ComplexList* list = Element(window.FrameList, SharedLinksList)) {
        if (!links.CellOr(0, 0).isEmpty())
            list->Submit_Data_Array(links, -1, 1);
        else
            list->Empty_Data();
    }
    window.Network().UpdateLinkButtons();
}

bool RunOnce(Manager& window, int mode)
{
    bench::RunValues& run = window.State().run;
    // A run clears the cancel request as it starts; a refused run never gets there
    // (the engine says why), so the request is still standing when it returns.
    run.CancelRequested = true;
    window.Engine().RunBenchmarks(mode);
    return !run.CancelRequested;
}

int FrameCancelButton(int frame)
{
    // Frame by frame: exit question, tip, test options, hosting, found servers,
    // printing, user details, join, prompt, run, task list, add link, connection
    // status, message, settings, web progress, results settings, unknown processor,
    // password, about, repeated run, (21, 22 unused), server directory.
    static constexpr int buttons[] = { 3, 0, 5, 9, 13, 16, 18, 21, 23, 25, 34, 36, 38, 39, 41, -1, 45, 48, 30, 50,
        54, -1, -1, 64 };
    return frame >= 0 && frame < int(std::size(buttons)) ? buttons[frame] : -1;
}

void PressDialogButton(Manager& window, int n)
{
    for (const HidingButton& hiding : HidingButtons)
        if (hiding.button == n) {
            window.Frames().HideFrame(hiding.frame);
            return;
        }
    DialogFrames& frames = window.Frames();
    bench::RunValues& run = window.State().run;
    switch (n) {
    case 1:
        window.PageSet().NextTip();
        break;
    case RefreshDrivesButton:
        TextFieldAction(window, 11);
        TextFieldAction(window, 12);
        break;
    case 7:
        ApplyPageDefaults(window, HostFrame);
        break;
    case HostButton:
        // Hosting and joining start a new document.
        if (!UnsavedResultsMayGo(window))
            break;
        frames.HideFrame(HostFrame);
        window.Session().HostServer();
        if (window.Session().DedicatedServer())
            window.RunCommand(-1, 0, ConnectionStatusCommand);
        else
            window.ShowPage(ChatPage);
        break;
    case 10:
        window.Session().SearchServers();
        break;
    case JoinFoundButton:
        if (!UnsavedResultsMayGo(window))
            break;
        frames.HideFrame(FoundServersFrame);
        window.Session().JoinServer(0);
        break;
    case 12:
        frames.HideFrame(FoundServersFrame);
        ShowJoinAddressDialog(window);
        break;
    case 14:
        ApplyPageDefaults(window, PrintFrame);
        break;
    case 15:
        PrintReport(window);
        frames.HideFrame(PrintFrame);
        break;
    case UserDetailsOkButton:
        UserDetails(window);
        break;
    case 19:
        ApplyPageDefaults(window, JoinAddressFrame);
        break;
    case JoinAddressButton:
        if (!UnsavedResultsMayGo(window))
            break;
        frames.HideFrame(JoinAddressFrame);
        OfferPortSetting(window);
        window.Session().JoinServer(-1);
        break;
    case RunAgainButton:
        window.Engine().RunBenchmarks(run.LastRunMode);
        break;
    case RunCancelButton:
        if (run.RunActive)
            run.CancelRequested = true;
        else
            frames.HideFrame(RunFrame);
        break;
    case AddLinkButton:
        frames.ShowFrame(AddLinkFrame);
        break;
    case RemoveLinkButton:
        RemoveSharedLink(window);
        break;
    case CheckLinksButton:
        CheckLinks(window);
        break;
    case SetPasswordButton:
        window.State().tables.documentPassword = FieldText(window, PasswordField).toLower();
        frames.HideFrame(PasswordFrame);
        break;
    case DetailsButton:
        ToggleRunDetails(window);
        break;
    case 32:
        window.Tasks().SwitchToTask();
        break;
    case 33:
        window.Tasks().CloseTask();
        break;
    case 34:
        frames.HideFrame(TaskDialogFrame);
        window.Timers().StopTaskListRefresh();
        break;
    case AddLinkOkButton:
        AddLink(window);
        break;
    case 37:
        window.RunCommand(-1, 0, LeaveSessionCommand);
        break;
    // The connection settings take effect with the others, not only when the type changes.
    case 40:
        SaveEverySetting(window);
        window.Network().ApplyProxySettings();
        frames.HideFrame(SettingsFrame);
        break;
    case 41:
        ReloadEverySetting(window);
        window.Network().ApplyProxySettings();
        frames.HideFrame(SettingsFrame);
        break;
    case 42:
        SaveEverySetting(window);
        window.Network().ApplyProxySettings();
        break;
    case UpdateButton:
    case 46:
        CheckForUpdate(window);
        break;
    case ResultsSettingsOkButton:
        KeepCountsInRange(window);
        SaveEverySetting(window);
        frames.HideFrame(ResultsSettingsFrame);
        // Once the dialog is gone, so that what the new count left out is read on top.
        KeepScoreRows(window, FieldText(window, ScoreRowsField));
        break;
    case 45:
        ReloadEverySetting(window);
        frames.HideFrame(ResultsSettingsFrame);
        break;
    case 47:
        // Sent or not, the question has been answered: the mail tells its own failure.
        window.Network().MailCpuInfo();
        frames.HideFrame(UnknownCpuFrame);
        break;
    case RemovePasswordButton:
        window.State().tables.documentPassword.clear();
        frames.HideFrame(PasswordFrame);
        break;
    case RepeatedRunButton:
        RepeatedRuns(window);
        break;
    case ServerPageButton:
        OpenServerPage(window);
        break;
    case 62:
        window.Network().ShowServerPicture();
        break;
    case 63:
        if (UnsavedResultsMayGo(window))
            window.Session().JoinServer(1);
        break;
    case WebWaitCancelButton:
        window.Network().CancelWebWait();
        break;
    default:
        break;
    }
}

// --- The task list of frame 10 ---------------------------------------------------

TaskDialog& Manager::Tasks()
{
    if (!taskDialog) {
        platform::windows::WindowSystem* windows = services.windows;
        if (!windows) {
            ownWindows = platform::windows::OpenWindowSystem();
            windows = ownWindows.get();
        }
        taskDialog = std::make_unique<TaskDialog>(*this, *windows);
    }
    return *taskDialog;
}

void Manager::RefreshTaskList()
{
    Tasks().RefreshTaskList();
}

} // namespace mainwindow
