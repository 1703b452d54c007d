// The online side of the main window: the site client, the server directory,
// the shared links, the pages of page 4, the online update and the mails, over
// the network library, with the window as the network library's OnlineWindow.
// It takes over from OfflineNetworkServices everything but the session.
#pragma once

#include "mainwindow/network_services.h"
#include "mainwindow/web_wait.h"
#include "network/mails.h"
#include "network/online_settings.h"
#include "network/online_update.h"
#include "network/online_window.h"
#include "network/server_directory.h"
#include "network/shared_links.h"
#include "network/site_client.h"
#include "platform/mail/mail_sender.h"
#include "platform/mail/program_runner.h"

#include <functional>
#include <memory>

namespace mainwindow {

class Manager;

class OnlineNetworkServices : public OfflineNetworkServices, public network::OnlineWindow {
public:
    // mailSender null: the desktop's mail programs. The settings are read from registry.
    OnlineNetworkServices(Manager& window, core::Registry& registry, platform::mail::MailSender* mailSender = nullptr);
    ~OnlineNetworkServices() override;

    void GoOnline(int mode) override;
    void ShowNetStatus() override;
    void NextSiteAddress() override;
    void OpenWebPage(int page, const QString& address) override;
    void UnlistServer() override;
    bool VerifyDownloadedUpdate(const QString& path) override;
    void UpdateDidNotStart() override;
    void Navigate(const QString& address) override;
    void ShowWebProgress(int kind) override;
    void RunOnlineUpdate(int& requested) override;
    bool MailCpuInfo() override;
    void ShowServerPicture() override;
    void AddSharedLink(const QString& address) override;
    void BeginSharedLinks() override;
    void CheckSharedLinks() override;
    void UpdateLinkButtons() override;
    void ApplyProxySettings() override;
    void CancelWebWait() override { webWait.Cancel(); }
    mainwindow::WebWait& WebWaits() { return webWait; }
    bool WebBusy() const override;
    int LinkState(int element) const override;
    bool InternetSession() const override;
    void PrintPreviewWebPage() override;
    void RefreshWebPage() override;
    void LoadServerList(int kind) override;
    void WithdrawServerCount(int keptKind) override;
    bool MailReport(const QString& path) override;
    bool MailResultFile(const QString& path) override;
    bool MailSupport() override;

    void ListServerPublicly(const QString& dialUpAddress) override;

    network::SiteClient& Site() { return *site; }
    network::ServerDirectory& Directory() { return *directory; }
    network::SharedLinks& Links() { return *links; }
    network::OnlineUpdate& Update() { return *update; }
    // Tests start the installer with a recording starter.
    void SetProgramStarter(std::function<bool(const QString&, const QStringList&)> starter);
    // How a failure is told once the window is gone (at exit); a plain message box unless a test replaces it.
    void SetExitTeller(std::function<void(const QString& text, const QString& title)> teller);

private:
    // network::OnlineWindow
    void EnableMainWindow(bool enabled) override;
    void HideWebProgress() override;
    void SetSiteStatusText(const QString& text) override;
    void ClearRegionLists() override;
    void AddRegionEntry(int list, const QString& shownText, const QString& tag) override;
    void SelectRegionEntry(int list, int index) override;
    QString ChosenRegionTag(int list) const override;
    void ShowList(int list, const core::TextTable& table, int visibleColumns) override;
    int SelectedRow(int list) const override;
    void ShowServerPicture(const QImage& picture) override;
    void SetLinkButtons(bool add, bool remove, bool check) override;
    bool LinkAddEnabled() const override;
    void ShowMessage(const QString& text, const QString& title, int kind) override;
    bool AskYesNo(const QString& text, const QString& title, int kind) override;
    bool IsClient() const override;
    int SlotState(int slot) const override;

    network::UpdateEnvironment UpdateEnvironmentNow();
    // A mail that did not go is told, with note after the reason.
    bool MailDone(bool handedOver, const QString& note = QString());
    // The processor description that no mail took, written to a file of the
    // user's data folder; the file's path, or empty when it could not be written.
    QString KeepCpuDescription(const QString& text) const;

    Manager& window;
    WebWait webWait;
    core::Registry& registry;
    network::OnlineSettings settings;
    platform::mail::ProcessRunner runner;
    std::unique_ptr<platform::mail::MailSender> ownSender;
    platform::mail::MailSender* mailSender;
    std::unique_ptr<network::SiteClient> site;
    std::unique_ptr<network::ServerDirectory> directory;
    std::unique_ptr<network::SharedLinks> links;
    std::unique_ptr<network::OnlineUpdate> update;
    std::unique_ptr<network::Mails> mails;
    std::function<bool(const QString&, const QStringList&)> startProgram;
    std::function<void(const QString&, const QString&)> tellAtExit;
    int lockDepth = 0;
    // The status a server list wrote, the kind of that list, and what the cell showed before.
    QString listStatus;
    int listStatusKind = -1;
    QString statusBeforeList;
};

} // namespace mainwindow
