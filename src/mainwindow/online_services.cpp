// The online side of the main window.
#include "mainwindow/online_services.h"

#include "bench/results_file.h"
#include "core/cpu_identification.h"
#include "core/file_helpers.h"
#include "core/do_events.h"
#include "core/registry_access.h"
#include "core/text_helpers.h"
#include "mainwindow/dialog_frames.h"
#include "mainwindow/manager.h"
#include "mainwindow/options_presets.h"
#include "mainwindow/settings_store.h"
#include "mainwindow/startup.h"
#include "network/update_signature.h"
#include "platform/mail/system_mail_sender.h"
#include "platform/webview/web_view.h"

#include <QDate>
#include <QDir>
#include <QMessageBox>
#include <QPixmap>
#include <QProcess>

namespace mainwindow {

namespace {

// Element numbers in the window's control arrays; each Element lookup can come back null, and
// every use in this file checks for that first.
constexpr int ProgressCaptionLabel = 32;
constexpr int CpuLabel = 39;
constexpr int CpuTextField = 25;
constexpr int ConnectionTypeField = 18;
constexpr int ProxyHostField = 19;
constexpr int ProxyPortField = 20;
constexpr int ServerPictureImage = 16;
constexpr int FirstLinkButton = 26;
constexpr int UnknownCpuFrame = 17;
constexpr int ListPubliclyOption = 6;

const QString LastUpdateDayName = QStringLiteral("LastUpdateDay");
const QString SentCpuInfoName = QStringLiteral("SentCPUInfo");

QString ProgressCaptionText(const appearance::TextTables& texts, int kind)
{
    // The kind picks a language-text number: kind 6 gives text 275. Any kind outside 0 to 6 gives
    // an empty string, which ShowWebProgress takes as "keep the caption already shown".
    static const int numbers[] = { 57, 58, 59, 60, 61, 62, 275 };
    return kind >= 0 && kind < int(std::size(numbers)) ? texts.LanguageText(numbers[kind]) : QString();
}

// Where a processor description that no mail took is kept, and the words that say so.
const QString CpuDescriptionFileName = QStringLiteral("processor-description.txt");
constexpr int KeptDescriptionText = 527;

constexpr int NoMailProgramText = 390;
constexpr int MailRefusedText = 391;

QString MailFailureText(const appearance::TextTables& texts, platform::mail::MailResult result)
{
    // SignOnFailed is told as "no mail program"; every other failure gets the refusal text.
    return texts.LanguageText(result == platform::mail::MailResult::SignOnFailed ? NoMailProgramText : MailRefusedText);
}

} // namespace

// The order matters: the site client is made before the directory, the links, the update and the
// mails, which are all built on it. The web wait is handed to the window's transfer here and taken
// back in the destructor.
OnlineNetworkServices::OnlineNetworkServices(
    Manager& window, core::Registry& registry, platform::mail::MailSender* sender)
    : OfflineNetworkServices(window.State().network)
    , window(window)
    , webWait(window)
    , registry(registry)
    , settings(network::ReadOnlineSettings(
          registry, qEnvironmentVariable("BRONTAL_SITE"), qEnvironmentVariable("BRONTAL_UPDATE_KEY")))
    , mailSender(sender)
{
    BrontalState& state = window.State();
    window.WebTransfer().SetWait(&webWait);
    // Without a sender from the caller, one is made from the mail programs found and owned here,
    // so mailSender is never null after the constructor.
    if (!mailSender) {
        ownSender = std::make_unique<platform::mail::SystemMailSender>(
            platform::mail::FindMailPrograms(settings.sendmailProgram), runner);
        mailSender = ownSender.get();
    }
    site = std::make_unique<network::SiteClient>(*this, state.texts, window.WebTransfer(), state.network.SiteIndex,
        state.network.SiteBaseAddress, state.tables.badWordList);
    site->SetMirrors(settings.siteMirrors);
    network::SiteClient::Hooks hooks;
    hooks.findLocalAddresses = [this] { FindLocalAddresses(); };
    hooks.checkSharedLinks = [this] { CheckSharedLinks(); };
    hooks.showNetStatus = [this] { ShowNetStatus(); };
    // Once the site reports that it is online, the web view leaves offline mode; nothing happens
    // when there is no web view.
    hooks.goneOnline = [this] {
        if (this->window.WeBrowser)
            this->window.WeBrowser->SetOffline(false);
    };
    site->SetHooks(std::move(hooks));
    directory = std::make_unique<network::ServerDirectory>(*this, state.texts, *site, state.tables);
    links = std::make_unique<network::SharedLinks>(*this, state.texts, *site, state.tables.linkList);
    update = std::make_unique<network::OnlineUpdate>(*this, state.texts, *site);
    // The update key comes from the hex text of the settings and must have PublicKeyBytes bytes.
    update->SetPublicKey(network::KeyFromHex(settings.updatePublicKey, network::PublicKeyBytes));
    mails = std::make_unique<network::Mails>(*mailSender, state.texts,
        network::Mails::Mailboxes { settings.supportMailbox, settings.resultsMailbox, settings.hardwareMailbox });
    // The default starter detaches the process, so an update started at exit keeps running after
    // the program ends; SetProgramStarter replaces it.
    startProgram = [](const QString& program, const QStringList& arguments) {
        return QProcess::startDetached(program, arguments);
    };
    // The default teller shows a warning box with no parent, as it is used at exit; SetExitTeller
    // replaces it.
    tellAtExit = [](const QString& text, const QString& title) { QMessageBox::warning(nullptr, title, text); };
}

OnlineNetworkServices::~OnlineNetworkServices()
{
    // The transfer must stop pointing at webWait before that member is destroyed with this object.
    window.WebTransfer().SetWait(nullptr);
}

void OnlineNetworkServices::SetExitTeller(std::function<void(const QString&, const QString&)> teller)
{
    tellAtExit = std::move(teller);
}

void OnlineNetworkServices::SetProgramStarter(std::function<bool(const QString&, const QStringList&)> starter)
{
    startProgram = std::move(starter);
}

// --- NetworkServices ---------------------------------------------------------------

void OnlineNetworkServices::GoOnline(int mode)
{
    // The site decides from the mode and the user's always-connect setting whether to go online.
    site->GoOnline(mode, window.State().settings.alwaysConnect);
}

void OnlineNetworkServices::ShowNetStatus()
{
    links->ShowNetStatus(window.SocketCount());
}

void OnlineNetworkServices::NextSiteAddress()
{
    site->NextSiteAddress();
}

// Nothing opens without a web view. Page 0 is the local start page as a file URL, 1 to 4 and -1
// are pages on the mirror in use, and -3 is the address given. Any other page number, such as -2,
// does nothing.
void OnlineNetworkServices::OpenWebPage(int page, const QString& address)
{
    if (!window.WeBrowser)
        return;
    QString target;
    switch (page) {
    case 0:
        target = QUrl::fromLocalFile(window.StartPagePath()).toString();
        break;
    case 1:
        target = site->SiteAddress(QStringLiteral("support.html"));
        break;
    case 2:
        target = site->SiteAddress(QStringLiteral("bntfaq.html"));
        break;
    case 3:
        target = site->SiteAddress(QStringLiteral("download.html"));
        break;
    case 4:
        target = site->SiteAddress(QStringLiteral("brontboards.html"));
        break;
    case -1:
        target = site->SiteAddress(QStringLiteral("index.html"));
        break;
    case -3:
        // An address from the site's list or a peer: only a web page is opened from it.
        if (!network::WebAddress(address))
            return;
        target = address;
        break;
    default:
        return;
    }
    window.WeBrowser->Navigate(target);
}

void OnlineNetworkServices::UnlistServer()
{
    directory->UnlistServer();
}

bool OnlineNetworkServices::VerifyDownloadedUpdate(const QString& path)
{
    // The environment is rebuilt before every update call because it reads today's date, the
    // folders and the settings as they are at that moment.
    update->SetEnvironment(UpdateEnvironmentNow());
    return update->VerifyDownloadedUpdate(path);
}

void OnlineNetworkServices::UpdateDidNotStart()
{
    update->SetEnvironment(UpdateEnvironmentNow());
    // The download is discarded before the user is told. With no teller set, the discard still
    // happens but nothing is shown.
    update->DiscardDownload();
    const appearance::TextTables& texts = window.State().texts;
    if (tellAtExit)
        tellAtExit(texts.LanguageText(network::UpdateNotStartedText), texts.LanguageText(network::UpdateFailedTitle));
}

void OnlineNetworkServices::Navigate(const QString& address)
{
    if (window.WeBrowser)
        window.WeBrowser->Navigate(address);
}

void OnlineNetworkServices::ShowWebProgress(int kind)
{
    // The caption changes only when the kind has a text. DoEvents lets the frame paint before the
    // caller goes on with work that may block.
    if (PlainLabel* caption = Element(window.FrameLabel, ProgressCaptionLabel)) {
        const QString text = ProgressCaptionText(window.State().texts, kind);
        if (!text.isEmpty())
            caption->SetCaption(text);
    }
    window.Frames().ShowFrame(WebProgressFrame);
    core::DoEvents();
}

void OnlineNetworkServices::RunOnlineUpdate(int& requested)
{
    update->SetEnvironment(UpdateEnvironmentNow());
    // ExitProgram is passed so the update check can name a downloaded file to be started when the
    // program exits.
    update->RunOnlineUpdate(requested, window.State().network.ExitProgram);
}

network::UpdateEnvironment OnlineNetworkServices::UpdateEnvironmentNow()
{
    const core::CoreValues& core = window.State().core;
    network::UpdateEnvironment environment;
    environment.versionText = core.versionText;
    // The data folder ends in a separator after AddBackslash; when the folder is empty,
    // updateFolder stays empty.
    QString dataFolder = core.userDataFolder;
    if (!dataFolder.isEmpty())
        core::AddBackslash(dataFolder);
    environment.updateFolder = dataFolder.isEmpty() ? QString() : dataFolder + QStringLiteral("updates/");
    environment.programFolder = core.programFolder;
    environment.installedCpuDatabase = core::CpuDatabasePath(core);
    environment.cpuDatabaseTarget = dataFolder + core::CpuDatabaseFileName;
    environment.installedBadWordList = BadWordFilePath(core);
    environment.badWordListTarget = dataFolder + QStringLiteral("bntbadlg.dat");
    // Only the day of the month (1 to 31) is kept; it is compared with the LastUpdateDay text
    // stored in the registry.
    environment.today = QDate::currentDate().day();
    // These callbacks capture this, so the environment must not be used after this object is gone.
    environment.readLastUpdateDay = [this] { return core::ReadSetting(registry, core::SettingsKey, LastUpdateDayName); };
    environment.writeLastUpdateDay
        = [this](const QString& day) { core::WriteSetting(registry, core::SettingsKey, LastUpdateDayName, day); };
    environment.saveSettings = [this] {
        if (SettingsStore* store = window.Settings())
            store->SaveSettings();
    };
    environment.startProgram = startProgram;
    return environment;
}

bool OnlineNetworkServices::MailCpuInfo()
{
    const BrontalState& state = window.State();
    // A missing label or field gives an empty processor name or description instead of stopping
    // the mail.
    const PlainLabel* label = Element(window.FrameLabel, CpuLabel);
    const controls::WriteBox* field = Element(window.WriteBox, CpuTextField);
    const QString processor = label ? label->Caption() : QString();
    const QString description = field ? field->Text() : QString();
    const bool sent = mails->MailCpuInfo(processor, description, state.ownSystem.cpuSignature);
    // Asked once only, whether or not the mail went: a machine without a mail
    // program would otherwise be asked at every start. A failure is told this once,
    // and what the user typed is not lost with it: the message says where it is kept.
    core::WriteSetting(registry, core::SettingsKey, SentCpuInfoName, QStringLiteral("1"));
    if (sent) {
        // Success is told with texts 171 and 172, as message kind 1.
        window.Messages().ShowMessage(state.texts.LanguageText(171), state.texts.LanguageText(172), 1);
    } else {
        // What is kept is the processor, the description and the signature, each on its own line.
        // When it could not be saved, the failure message carries no note of a file.
        const QString kept = KeepCpuDescription(processor + QLatin1Char('\n') + description + QLatin1Char('\n')
            + QString::number(state.ownSystem.cpuSignature) + QLatin1Char('\n'));
        MailDone(false,
            kept.isEmpty() ? QString()
                           : bench::ResultsMessageText(state.texts, KeptDescriptionText,
                                 QStringLiteral("Your description is kept in this file:"))
                    + QLatin1Char(' ') + kept);
    }
    return sent;
}

QString OnlineNetworkServices::KeepCpuDescription(const QString& text) const
{
    QString folder = window.State().core.userDataFolder;
    // An empty result means nothing was kept: there is no data folder, it cannot be created, or
    // the file could not be written.
    if (folder.isEmpty() || !QDir().mkpath(folder))
        return QString();
    const QString path = core::AddBackslash(folder) + CpuDescriptionFileName;
    return core::SaveBytes(path, text.toUtf8()) ? path : QString();
}

void OnlineNetworkServices::ShowServerPicture()
{
    QString folder = window.State().core.userDataFolder;
    QString pictureFile;
    // AddBackslash in the condition also leaves folder ending in a separator, and the next line
    // relies on that. Without a data folder the directory gets an empty file name.
    if (!folder.isEmpty() && QDir().mkpath(core::AddBackslash(folder) + QStringLiteral("updates")))
        pictureFile = folder + QStringLiteral("updates/WWWPhoto.dat");
    directory->ShowServerPicture(pictureFile);
}

void OnlineNetworkServices::AddSharedLink(const QString& address)
{
    links->AddSharedLink(address);
}

void OnlineNetworkServices::BeginSharedLinks()
{
    // Replaces the base's default, which only adds an empty link.
    links->BeginList();
}

void OnlineNetworkServices::CheckSharedLinks()
{
    links->CheckSharedLinks();
}

void OnlineNetworkServices::UpdateLinkButtons()
{
    links->UpdateLinkButtons();
}

void OnlineNetworkServices::ApplyProxySettings()
{
    controls::WriteBox* type = Element(window.WriteBox, ConnectionTypeField);
    controls::WriteBox* host = Element(window.WriteBox, ProxyHostField);
    controls::WriteBox* port = Element(window.WriteBox, ProxyPortField);
    QString hostText = host ? host->Text() : QString();
    QString portText = port ? port->Text() : QString();
    // The connection kind is the leading number of the type field's tag, 0 when there is no field.
    const int kind = type ? int(core::LeadingNumber(type->ClickTag())) : 0;
    site->ApplyProxySettings(kind, hostText, portText, qEnvironmentVariable("http_proxy"));
    // After the call, the host and port texts are written back only to a field whose text differs
    // from them, so an unchanged field is left alone.
    if (host && host->Text() != hostText)
        host->SetText(hostText);
    if (port && port->Text() != portText)
        port->SetText(portText);
}

bool OnlineNetworkServices::WebBusy() const
{
    // Busy while either a site request or a check of the shared links is running.
    return site->WebBusy() || links->Running();
}

int OnlineNetworkServices::LinkState(int element) const
{
    // Element 1 is the site's online state; any other element asks the links.
    return element == 1 ? site->SiteState() : links->LinkState();
}

void OnlineNetworkServices::PrintPreviewWebPage()
{
    if (window.WeBrowser)
        window.WeBrowser->PrintPreview();
}

void OnlineNetworkServices::RefreshWebPage()
{
    if (window.WeBrowser)
        window.WeBrowser->Refresh();
}

void OnlineNetworkServices::LoadServerList(int kind)
{
    // cell is a reference, so it is read again after the list is loaded. Two loads in a row keep
    // the text from before the first one: the second finds the first load's count still shown, and
    // statusBeforeList stays as it was.
    const QString& cell = window.State().window.StatusTexts[1];
    // What the cell said before the list's count, unless that was an earlier count.
    if (listStatus.isEmpty() || cell != listStatus)
        statusBeforeList = cell;
    directory->LoadServerList(kind);
    listStatus = cell;
    listStatusKind = kind;
    // The search controls of both lists are enabled once a load has been asked for.
    window.Session().EnableSearchControls(0, true);
    window.Session().EnableSearchControls(1, true);
    UpdateListButtons(window);
}

bool OnlineNetworkServices::MailDone(bool handedOver, const QString& note)
{
    // A handed-over mail returns true at once; only a failure brings the window back and tells the
    // reason.
    if (handedOver)
        return true;
    // The window was minimised for the mail program: it comes back before it says why the mail did not go.
    if (window.isMinimized() || !window.isVisible()) {
        window.setWindowState(window.windowState() & ~Qt::WindowMinimized);
        window.show();
    }
    window.raise();
    window.activateWindow();
    const appearance::TextTables& texts = window.State().texts;
    const QString reason = MailFailureText(texts, mails->LastResult());
    // The note, when there is one, follows the reason, under title text 156 as message kind 0.
    window.Messages().ShowMessage(
        note.isEmpty() ? reason : reason + QLatin1Char(' ') + note, texts.LanguageText(156), 0);
    return false;
}

bool OnlineNetworkServices::MailReport(const QString& path)
{
    window.WindowCommand(2);
    return MailDone(mails->MailReport(window.State().tables.hardwareTable, path));
}

bool OnlineNetworkServices::MailResultFile(const QString& path)
{
    window.WindowCommand(2);
    return MailDone(mails->MailResultFile(window.State().tables.hardwareTable, path));
}

bool OnlineNetworkServices::MailSupport()
{
    // This machine's rows are rebuilt before the mail so the hardware table it sends is current.
    if (SettingsStore* store = window.Settings())
        store->DescribeOwnSystem();
    window.WindowCommand(2);
    return MailDone(mails->MailSupport(window.State().tables.hardwareTable));
}

void OnlineNetworkServices::ListServerPublicly(const QString& dialUpAddress)
{
    network::ListingRequest request;
    const auto text = [this](int field) {
        const controls::WriteBox* box = Element(window.WriteBox, field);
        return box ? box->Text() : QString();
    };
    // Field 1 is the name and field 2 the port, reduced to digits. Any text in field 3 marks the
    // server as password-protected; the password itself is not part of the request.
    request.name = text(1);
    request.ip = dialUpAddress;
    request.port = core::DigitsOnly(text(2));
    request.passwordProtected = !text(3).trimmed().isEmpty();
    request.country = ChosenRegionTag(network::HostRegionList).toLower();
    // The hosting dialog's option, as the user left it.
    const controls::OptionBox* listPublicly = Element(window.OptionBox, ListPubliclyOption);
    // A missing option counts as not listing publicly.
    directory->ListServerPublicly(listPublicly && listPublicly->Value(), request);
}

// --- network::OnlineWindow -----------------------------------------------------------

void OnlineNetworkServices::EnableMainWindow(bool enabled)
{
    window.Frames().EnableMainWindow(enabled, WebProgressFrame, 0);
}

void OnlineNetworkServices::HideWebProgress()
{
    window.Frames().HideFrame(WebProgressFrame);
}

void OnlineNetworkServices::SetSiteStatusText(const QString& text)
{
    // Status cell 1 holds the site's text; the bar is redrawn so it shows at once.
    window.State().window.StatusTexts[1] = text;
    window.PageSet().RefreshStatusBar();
}

void OnlineNetworkServices::WithdrawServerCount(int keptKind)
{
    QString& cell = window.State().window.StatusTexts[1];
    // Written over since (the session's state): that text stays.
    if (listStatus.isEmpty() || cell != listStatus || listStatusKind == keptKind)
        return;
    cell = statusBeforeList;
    listStatus.clear();
    window.PageSet().RefreshStatusBar();
}

void OnlineNetworkServices::ClearRegionLists()
{
    for (int list : { network::SearchSourceList, network::HostRegionList })
        if (controls::WriteBox* box = Element(window.WriteBox, list))
            box->DDList_Clear();
}

void OnlineNetworkServices::AddRegionEntry(int list, const QString& shownText, const QString& tag)
{
    if (controls::WriteBox* box = Element(window.WriteBox, list))
        box->DDList_Add(shownText, tag);
}

void OnlineNetworkServices::SelectRegionEntry(int list, int index)
{
    if (controls::WriteBox* box = Element(window.WriteBox, list))
        box->SwitchToIndex(index);
}

QString OnlineNetworkServices::ChosenRegionTag(int list) const
{
    const controls::WriteBox* box = Element(window.WriteBox, list);
    return box ? box->ClickTag() : QString();
}

void OnlineNetworkServices::ShowList(int list, const core::TextTable& table, int visibleColumns)
{
    controls::ComplexList* shown = Element(window.FrameList, list);
    if (!shown)
        return;
    // A shared-links table whose first cell is empty empties the view; other lists are always
    // submitted.
    if (table.CellOr(0, 0).isEmpty() && list == network::SharedLinksList)
        shown->Empty_Data();
    else
        shown->Submit_Data_Array(table, -1, visibleColumns);
}

int OnlineNetworkServices::SelectedRow(int list) const
{
    const controls::ComplexList* shown = Element(window.FrameList, list);
    if (!shown)
        return -1;
    // The public-servers list maps through its own table; any other list maps through the found
    // servers. The result is -1 when the list is missing.
    const core::TextTable& table
        = list == network::PublicServersList ? window.State().tables.publicServers : window.State().tables.foundServers;
    return controls::DisplayRowToTableRow(table, shown->ListIndex());
}

void OnlineNetworkServices::ShowServerPicture(const QImage& picture)
{
    if (PlainImage* image = Element(window.FrameImage, ServerPictureImage))
        image->SetPicture(QPixmap::fromImage(picture));
}

void OnlineNetworkServices::SetLinkButtons(bool add, bool remove, bool check)
{
    // Buttons 26, 27 and 28, in the order add, remove, check; a missing button is skipped.
    const bool states[] = { add, remove, check };
    for (int i = 0; i < 3; ++i)
        if (controls::CommandButton* button = Element(window.CommandButton, FirstLinkButton + i))
            button->SetEnabled(states[i]);
}

bool OnlineNetworkServices::LinkAddEnabled() const
{
    // False when the add button is missing or disabled.
    const controls::CommandButton* button = Element(window.CommandButton, FirstLinkButton);
    return button && button->Enabled();
}

void OnlineNetworkServices::ShowMessage(const QString& text, const QString& title, int kind)
{
    // One task may tell several things (the update check: the program, then the
    // data files); none of them replaces one not yet read.
    window.Messages().ShowMessageInTurn(text, title, kind);
}

bool OnlineNetworkServices::AskYesNo(const QString& text, const QString& title, int kind)
{
    return window.Messages().AskYesNo(text, title, kind);
}

bool OnlineNetworkServices::IsClient() const
{
    return window.Session().Joined();
}

bool OnlineNetworkServices::InternetSession() const
{
    // A member goes by how it joined; a host by whether it listed itself in a region.
    if (window.Session().Joined())
        return window.Session().InternetMember();
    // A host listed in region "lan", or in no region, is not an Internet session.
    const QString region = ChosenRegionTag(network::HostRegionList);
    return window.Session().Hosting() && !region.isEmpty() && region != QLatin1String("lan");
}

int OnlineNetworkServices::SlotState(int slot) const
{
    return window.Session().SlotState(slot);
}

} // namespace mainwindow
