// What the start-up and the exit ask of the online side: the local addresses,
// going online, the site mirror, the start page, the user lists, the public
// listing and the check of a downloaded update. OnlineNetworkServices
// (online_services.h) is the program's; OfflineNetworkServices stands in where
// no window is: it finds the real local addresses, never goes online and never
// accepts an update. The session half (the offline session and the user lists)
// goes to the program's session; without one, to the window.
#pragma once

#include "mainwindow/session_services.h"
#include "network/local_addresses.h"

#include <QString>
#include <array>

namespace mainwindow {

// The online side's values that the start-up and the exit read or write.
struct NetworkValues {
    QString HostName;
    QString LanAddress;
    QString DialUpAddress; // the point-to-point address
    int SiteIndex = 0; // 0 to 3, the mirror in use
    QString SiteBaseAddress;
    QString ExitProgram; // a downloaded update to start at exit; empty when none
};

inline constexpr int SiteMirrorCount = 4;

class NetworkServices {
public:
    virtual ~NetworkServices() = default;
    virtual void FindLocalAddresses() = 0;
    // Mode 1 (start-up) goes online only when the user asked for it at start.
    virtual void GoOnline(int mode) = 0;
    virtual void ShowNetStatus() = 0;
    virtual void NextSiteAddress() = 0;
    virtual void OpenWebPage(int page, const QString& address) = 0;
    virtual void SendUserLists() = 0;
    virtual void ResetSession() = 0;
    virtual void UnlistServer() = 0;
    // Registers a hosted session, reached at dialUpAddress, in the site's directory
    // when the user asked for it.
    virtual void ListServerPublicly(const QString& dialUpAddress) { (void)dialUpAddress; }
    // True only when the file may be started.
    virtual bool VerifyDownloadedUpdate(const QString& path) = 0;
    // A verified update that could not be started at exit: removed, and the user told.
    virtual void UpdateDidNotStart() { }

    // What the dialogs and text fields ask of the online side; nothing happens
    // until it is there.
    // The web page shows address, without a history entry and past the cache.
    virtual void Navigate(const QString& address) { (void)address; }
    // Shows the web-progress frame with the caption of kind.
    virtual void ShowWebProgress(int kind) { (void)kind; }
    // The update check; requested -1 when the user asked for it. Comes back 0 when
    // anything newer was announced.
    virtual void RunOnlineUpdate(int& requested) { (void)requested; }
    // Mails the user's description of an unknown processor; true when it was handed over.
    virtual bool MailCpuInfo() { return false; }
    // Shows the picture of the server chosen in the directory.
    virtual void ShowServerPicture() { }
    // Adds an address to the shared links.
    virtual void AddSharedLink(const QString& address) { (void)address; }
    // The session's host sends its link list anew: WebBusy until it is checked, the view emptied.
    virtual void BeginSharedLinks() { AddSharedLink(QString()); }
    // Checks which shared links can be reached.
    virtual void CheckSharedLinks() { }
    // Enables the link buttons of the test options from the session and the links.
    virtual void UpdateLinkButtons() { }
    // The web progress panel's Cancel: ends the transfer the window waits for.
    virtual void CancelWebWait() { }
    // Takes the connection type and proxy fields into the transfers.
    virtual void ApplyProxySettings() { }
    // A site request or a check of the shared links is under way.
    virtual bool WebBusy() const { return false; }
    // LinkState(0): 2 when the last check found a shared link reachable;
    // LinkState(1): the online state, 2 online, 1 offline.
    virtual int LinkState(int element) const { return element == 1 ? 1 : 0; }
    // The session's members are strangers met through the directory: the pages
    // they name may not reach this machine or its private networks.
    virtual bool InternetSession() const { return false; }

    // What the commands ask of the web page, the site and the mail.
    // The print preview of the page shown on the web page.
    virtual void PrintPreviewWebPage() { }
    virtual void RefreshWebPage() { }
    // Kind 0 a country's servers from the directory, 1 the maker's public list.
    virtual void LoadServerList(int kind) { (void)kind; }
    // The status bar's count of the servers a list found is taken back (the text
    // shown before it returns), unless it counts the list of kind keptKind (-1: none).
    virtual void WithdrawServerCount(int keptKind) { (void)keptKind; }
    // The mails with the file just written at path attached; each is true only
    // when the mail program took the mail.
    virtual bool MailReport(const QString& path)
    {
        (void)path;
        return false;
    }
    virtual bool MailResultFile(const QString& path)
    {
        (void)path;
        return false;
    }
    virtual bool MailSupport() { return false; }
};

// The local-address finder lives with the session; the start-up uses it from there.
using network::ClassifyLocalAddresses;
using network::LocalAddresses;
using network::LocalAddressEntry;
using network::LocalAddressTable;
using network::MaxAddressTableRows;
using network::PrimaryLocalAddress;
using network::ReadLocalAddressTable;

// The line the splash shows under "IP:".
QString AddressLine(const NetworkValues& values);

// The base addresses of the four site mirrors.
const std::array<QString, SiteMirrorCount>& SiteMirrors();

// What the offline session asks of the window: this machine's own rows rebuilt
// (DescribeOwnSystem) and the user and platform lists shown from the tables.
class OwnSystemWindow {
public:
    virtual ~OwnSystemWindow() = default;
    virtual void DescribeOwnSystem() = 0;
    virtual void ShowUserLists() = 0;
};

class OfflineNetworkServices : public NetworkServices {
public:
    explicit OfflineNetworkServices(NetworkValues& values)
        : values(values)
    {
    }

    void FindLocalAddresses() override;
    void GoOnline(int) override { }
    void ShowNetStatus() override { }
    void NextSiteAddress() override;
    void OpenWebPage(int, const QString&) override { }
    void SendUserLists() override
    {
        if (session)
            session->SendUserLists();
        else if (window)
            window->ShowUserLists();
    }
    // Opens the program's offline session. Without a session side, this machine's
    // rows are rebuilt (the speed is measured from now on) and shown.
    void ResetSession() override
    {
        if (session) {
            session->ResetSession();
            return;
        }
        if (window)
            window->DescribeOwnSystem();
        SendUserLists();
    }
    void SetSession(SessionServices* side) { session = side; }
    void SetOwnSystemWindow(OwnSystemWindow* shown) { window = shown; }
    void UnlistServer() override { }
    bool VerifyDownloadedUpdate(const QString&) override { return false; }

private:
    NetworkValues& values;
    SessionServices* session = nullptr;
    OwnSystemWindow* window = nullptr;
};

} // namespace mainwindow
