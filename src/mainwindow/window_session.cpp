// The peer session joined to the main window.
#include "mainwindow/window_session.h"

#include "controls/complex_list.h"
#include "network/server_directory.h"
#include "core/system_facts.h"
#include "mainwindow/dialog_buttons.h"
#include "mainwindow/manager.h"
#include "mainwindow/network_services.h"
#include "mainwindow/options_presets.h"
#include "mainwindow/settings_store.h"

#include <QTimer>
#include <functional>

namespace mainwindow {

namespace {

// Fields and lists the session reads and fills.
constexpr int ServerNameField = 1;
constexpr int HostPortField = 2;
constexpr int HostPasswordField = 3;
constexpr int SearchSourceField = 4;
constexpr int JoinHostField = 8;
constexpr int JoinPortField = 9;
constexpr int LinkField = 15;
constexpr int ScanStepField = 16;
constexpr int HostingStatusText = 167; // "Hosting a session"
constexpr int NoPlaceStatusText = 149; // no free place for a newcomer
constexpr int HostingCountryField = 21;
constexpr int InternetServerOption = 4;
constexpr int DedicatedServerOption = 5;
constexpr int JoinInternetOption = 13;
constexpr int ChatCatchupOption = 7;
constexpr int FoundServersList = 0;
constexpr int UsersList = 1;
constexpr int LinksList = 2;
constexpr int PublicServersList = 6;
constexpr int FoundServersLabel = 8;
constexpr int PromptLabel = 15; // above the prompt's field: "Please type the password:"
constexpr int SearchButtons[] = { 10, 11, 12 };
constexpr int DirectoryButtons[] = { 61, 62 };
constexpr int UserListColumns = 1;
constexpr int PlatformListColumns = 6;
constexpr int FoundServerColumns = 2;
constexpr int QuestionKind = 2;
constexpr int FastestScanStep = 20; // ms

network::SessionContext MakeContext(
    BrontalState& state, network::AddressSource& addresses, network::SessionClock& clock, QString listen,
    quint16 scanPort)
{
    // The start-up fills the core values later; the version is known now.
    network::SessionContext context { state.tables, state.settings, core::ProgramVersionText(), addresses, clock };
    context.listenAddress = std::move(listen);
    context.scanPort = scanPort;
    return context;
}

} // namespace

std::shared_ptr<network::AddressSource> FixedLanAddress(const QString& address, const QString& dialUp)
{
    network::LocalAddressTable table;
    table.entries.push_back({ address, QStringLiteral("255.255.255.0"), false });
    if (!dialUp.isEmpty())
        table.entries.push_back({ dialUp, QStringLiteral("255.255.255.255"), true });
    return std::make_shared<network::FixedAddressSource>(QStringLiteral("localhost"), table, address);
}

WindowSession::WindowSession(BrontalState& state, SessionPlaces places)
    : state(state)
    , addresses(places.addresses ? std::move(places.addresses) : std::make_shared<network::SystemAddressSource>())
    , clock(places.clock ? std::move(places.clock) : std::make_shared<network::SteadyClock>())
    , peer(std::make_unique<network::PeerSession>(
          MakeContext(state, *addresses, *clock, std::move(places.listenAddress), places.scanPort), *this))
{
    // A new session starts without a chosen member: the list's first row, as at start.
    QObject::connect(peer.get(), &network::PeerSession::RoleChanged, &queue, [this] {
        // Status cell 0 tells of a hosted session (or its want of places) only while it is hosted.
        if (!peer->Hosting()) {
            const QString& cell = this->state.window.StatusTexts[0];
            if (!cell.isEmpty() && (cell == LanguageText(HostingStatusText) || cell == LanguageText(NoPlaceStatusText)))
                SetStatusCell(0, QString());
        }
        chosen = {};
        controls::ComplexList* list = window ? Element(window->FrameList, UsersList) : nullptr;
        if (list && list->ListIndex() < 0)
            list->SetListIndex(0);
        chosenIndex = list ? list->ListIndex() : 0;
    });
}

void WindowSession::HostServer()
{
    // The hosting dialog's catch-up option is the setting the catch-up reads.
    if (window)
        if (const controls::OptionBox* catchup = Element(window->OptionBox, ChatCatchupOption))
            state.settings.chatCatchup = catchup->Value();
    peer->HostServer();
}

void WindowSession::SendChat(const QString& text, bool privateMode, int selectedUserRow)
{
    // A row the user picked since the list last changed is the choice; otherwise
    // the member chosen before stays chosen, also when it has left.
    const controls::ComplexList* list = window ? Element(window->FrameList, UsersList) : nullptr;
    const int index = list ? list->ListIndex() : -1;
    if (!list || index != chosenIndex || chosen.id.isEmpty()) {
        chosen = {};
        if (selectedUserRow >= 0)
            chosen = { state.tables.userList.CellOr(1, selectedUserRow), state.tables.userList.CellOr(0, selectedUserRow) };
        chosenIndex = index;
    }
    peer->SendChat(text, privateMode, chosen);
}

WindowSession::~WindowSession()
{
    // The session closes its sockets as it goes and may still show that.
    window.clear();
    peer.reset();
}

void WindowSession::AttachWindow(Manager& shownIn)
{
    window = &shownIn;
}

int WindowSession::SlotState(int slot) const
{
    using platform::sockets::SlotState;
    switch (peer->Sockets().State(slot)) {
    case SlotState::Connected:
        return 1;
    case SlotState::Listening:
        return 2;
    default:
        return 0;
    }
}

void WindowSession::EnableSearchControls(int kind, bool on)
{
    if (!window)
        return;
    Manager& w = *window;
    if (kind == 0) {
        if (controls::WriteBox* source = Element(w.WriteBox, SearchSourceField))
            source->SetEnabled(on);
        for (int n : SearchButtons)
            if (controls::CommandButton* button = Element(w.CommandButton, n))
                button->SetEnabled(on);
        // The intro and the list stay while a search runs: the list fills with the
        // servers found so far, and takes no choice until the search ends.
        if (PlainLabel* label = Element(w.FrameLabel, FoundServersLabel))
            label->show();
        if (controls::ComplexList* list = Element(w.FrameList, FoundServersList)) {
            list->show();
            list->setEnabled(on);
        }
        mainwindow::UpdateListButtons(w);
    } else if (kind == 1) {
        if (controls::ComplexList* list = Element(w.FrameList, PublicServersList))
            list->setVisible(on);
        for (int n : DirectoryButtons)
            if (controls::CommandButton* button = Element(w.CommandButton, n))
                button->SetEnabled(on);
    }
}

// --- What the session asks of the window ------------------------------------------------

QString WindowSession::LanguageText(int number) const
{
    return state.texts.LanguageText(number);
}

network::SessionFields WindowSession::Fields() const
{
    network::SessionFields fields;
    if (!window)
        return fields;
    Manager& w = *window;
    auto text = [&w](int n) {
        const controls::WriteBox* box = Element(w.WriteBox, n);
        return box ? box->Text() : QString();
    };
    auto tag = [&w](int n) {
        const controls::WriteBox* box = Element(w.WriteBox, n);
        return box ? box->ClickTag() : QString();
    };
    auto ticked = [&w](int n) {
        const controls::OptionBox* option = Element(w.OptionBox, n);
        return option && option->Value();
    };
    auto selectedRow = [&w](int n, const core::TextTable& table) {
        const controls::ComplexList* list = Element(w.FrameList, n);
        return list ? controls::DisplayRowToTableRow(table, list->ListIndex()) : -1;
    };
    fields.serverName = text(ServerNameField);
    fields.hostPort = text(HostPortField);
    fields.password = text(HostPasswordField);
    fields.countryTag = tag(HostingCountryField);
    fields.internetServer = ticked(InternetServerOption);
    fields.dedicatedServer = ticked(DedicatedServerOption);
    fields.searchSourceTag = tag(SearchSourceField);
    fields.foundServerIndex = selectedRow(FoundServersList, state.tables.foundServers);
    fields.joinHost = text(JoinHostField);
    fields.joinPort = text(JoinPortField);
    fields.joinInternet = ticked(JoinInternetOption);
    fields.publicServerIndex = selectedRow(PublicServersList, state.tables.publicServers);
    const int step = tag(ScanStepField).toInt();
    fields.scanInterval = step > 0 ? step : FastestScanStep;
    return fields;
}

void WindowSession::OncePerTurn(bool& pending, std::function<void()> layOut)
{
    if (pending || !window)
        return;
    pending = true;
    QTimer::singleShot(0, &queue, [this, &pending, layOut = std::move(layOut)] {
        pending = false;
        if (window)
            layOut();
    });
}

void WindowSession::ShowChat(const core::TextTable& chatTable)
{
    // After the line has gone on to the members: a host relaying a burst of lines
    // does not lay out the whole transcript for each before passing it on.
    shownChat = &chatTable;
    OncePerTurn(chatPending, [this] {
        if (shownChat && !window->ChatterBox.empty())
            window->ChatterBox[0]->Submit_Data_Array(*shownChat);
    });
}

void WindowSession::ShowUserLists(const core::TextTable& userList, const core::TextTable& platformList)
{
    pendingUsers = &userList;
    pendingPlatforms = &platformList;
    OncePerTurn(usersPending, [this] {
        if (pendingUsers && pendingPlatforms)
            LayOutUserLists(*pendingUsers, *pendingPlatforms);
    });
}

void WindowSession::LayOutUserLists(const core::TextTable& userList, const core::TextTable& platformList)
{
    if (!window)
        return;
    if (controls::ComplexList* list = Element(window->FrameList, UsersList)) {
        // The member the user chose, by identity: a row picked since the last
        // change, or the one chosen before.
        const int index = list->ListIndex();
        if (index != chosenIndex || chosen.id.isEmpty()) {
            const int row = controls::DisplayRowToTableRow(shownUsers, index);
            chosen = {};
            if (row >= 0)
                chosen = { shownUsers.CellOr(1, row), shownUsers.CellOr(0, row) };
        }
        list->Submit_Data_Array(userList, -1, UserListColumns);
        int display = -1;
        for (int row = 0, shown = 0; row < userList.Rows() && !chosen.id.isEmpty(); ++row) {
            if (userList.CellOr(0, row).isEmpty())
                continue;
            if (userList.CellOr(1, row) == chosen.id)
                display = shown;
            ++shown;
        }
        // A member who left leaves no row chosen: nobody else takes the place.
        if (display >= 0 || !chosen.id.isEmpty())
            list->SetListIndex(display);
        chosenIndex = list->ListIndex();
        shownUsers = userList;
    }
    if (controls::ComplexList* list = Element(window->PlatInfoCplxList, 0))
        list->Submit_Data_Array(platformList, -1, PlatformListColumns);
}

void WindowSession::ShowFoundServers(const core::TextTable& rows)
{
    if (!window)
        return;
    if (controls::ComplexList* list = Element(window->FrameList, FoundServersList))
        list->Submit_Data_Array(rows, -1, FoundServerColumns);
}

void WindowSession::ScoreReceived(int test)
{
    // Shown with the scores that follow it, once its list or chart is on screen.
    if (window)
        window->ScoresArrived(test);
}

void WindowSession::ShowMessage(const QString& text, const QString& title, int kind)
{
    if (window)
        window->Messages().ShowMessage(text, title, kind);
}

bool WindowSession::AskYesNo(const QString& text, const QString& title)
{
    return window && window->Messages().AskYesNo(text, title, QuestionKind);
}

void WindowSession::PromptForPassword(int serial, const QString& note)
{
    if (!window)
        return;
    promptSerial = serial;
    RestorePromptWords();
    if (PlainLabel* label = Element(window->FrameLabel, PromptLabel); label && !note.isEmpty()) {
        promptWords = label->Caption();
        label->SetCaption(note + QLatin1Char(' ') + *promptWords);
    }
    window->Messages().AskForText([this, serial](std::optional<QString> answer) {
        promptSerial = -1;
        RestorePromptWords();
        peer->AnswerPasswordPrompt(serial, answer);
    });
}

void WindowSession::ClosePasswordPrompt(int serial)
{
    if (window && serial == promptSerial) {
        promptSerial = -1;
        RestorePromptWords();
        window->Messages().WithdrawTextRequest();
    }
}

void WindowSession::RestorePromptWords()
{
    if (!promptWords || !window)
        return;
    if (PlainLabel* label = Element(window->FrameLabel, PromptLabel))
        label->SetCaption(*promptWords);
    promptWords.reset();
}

void WindowSession::EnableMainWindow(bool enabled)
{
    if (!window)
        return;
    // Only the session's own lock is given back: the window's other locks nest
    // around it (a run, a question) and stay.
    if (!enabled) {
        window->Frames().EnableMainWindow(false, -1, 1);
        ++sessionLocks;
    } else {
        while (sessionLocks > 0) {
            window->Frames().EnableMainWindow(true, -1, 0);
            --sessionLocks;
        }
    }
}

void WindowSession::SetStatusCell(int cell, const QString& text)
{
    std::array<QString, 3>& texts = state.window.StatusTexts;
    if (cell >= 0 && cell < int(texts.size()))
        texts[size_t(cell)] = text;
    if (window)
        window->PageSet().RefreshStatusBar();
}

void WindowSession::ShowPage(int page)
{
    if (window)
        window->ShowPage(page);
}

void WindowSession::HideFrame(int frame)
{
    if (window)
        window->Frames().HideFrame(frame);
}

void WindowSession::UpdateCommandStates()
{
    if (window)
        window->UpdateCommandStates();
}

void WindowSession::UpdateListButtons()
{
    if (window)
        mainwindow::UpdateListButtons(*window);
}

void WindowSession::SetRunStateIdle()
{
    if (window)
        window->SetRunState(0);
}

void WindowSession::DescribeOwnSystem()
{
    if (window && window->Settings())
        window->Settings()->DescribeOwnSystem();
}

void WindowSession::SetTimerInterval(int timer, int milliseconds)
{
    if (window)
        window->Timers().SetTimerInterval(timer, milliseconds);
}

// --- The online side: connection status, listing, directory and shared links -----------

void WindowSession::ConnectionsChanged()
{
    OncePerTurn(netStatusPending, [this] { window->Network().ShowNetStatus(); });
}

void WindowSession::UnlistServer()
{
    if (window)
        window->Network().UnlistServer();
}

void WindowSession::ListServerPublicly()
{
    // The directory is given the address the session found for its Internet side.
    if (window)
        window->Network().ListServerPublicly(peer->Values().DialUpAddress);
}

void WindowSession::RememberServer(const QString& label, const QString& host, int port, bool internet)
{
    network::RememberServer(recentServers, label, host, port, internet);
}

void WindowSession::LoadServerList(int kind)
{
    if (window)
        window->Network().LoadServerList(kind);
}

void WindowSession::BeginSharedLinks()
{
    if (window)
        window->Network().BeginSharedLinks();
}

void WindowSession::AddSharedLink(const QString& address)
{
    if (window)
        window->Network().AddSharedLink(address);
}

void WindowSession::CheckSharedLinks()
{
    if (window)
        window->Network().CheckSharedLinks();
}

void WindowSession::AddLinkFromChat(const QString& address)
{
    if (!window)
        return;
    if (controls::WriteBox* field = Element(window->WriteBox, LinkField))
        field->SetText(address);
    window->DialogButton(AddLinkOkButton);
}

void WindowSession::ShowSharedLinks()
{
    if (window)
        ShowSharedLinkList(*window);
}

void WindowSession::RemoveSharedLink(int row)
{
    if (!window)
        return;
    // The list shows the rows that have an address.
    const core::TextTable& links = state.tables.linkList;
    int shown = 0;
    for (int r = 0; r < row && r < links.Rows(); ++r)
        if (!links.CellOr(0, r).isEmpty())
            ++shown;
    if (controls::ComplexList* list = Element(window->FrameList, LinksList))
        list->SetListIndex(shown);
    window->DialogButton(RemoveLinkButton);
}

} // namespace mainwindow
