// The shared links of a session: adding a link, checking which links can be
// reached, the link buttons and the connection status list. A link is checked
// with a plain GET: no cookies or credentials, few redirects, a small body, and
// in a session with strangers no target on this machine or its private networks.
// A member checks the links its host pushes in the background, its window free;
// the host waits for its own checks, with the program's wait and its Cancel.
#pragma once

#include "core/string_tables.h"
#include "network/site_client.h"

#include <QSet>
#include <QString>
#include <functional>
#include <memory>

namespace network {

inline constexpr int LinkNotChecked = 0;
inline constexpr int LinkNoneReachable = 1;
inline constexpr int LinkReachable = 2;
inline constexpr qint64 MaxLinkBytes = 2 * 1024 * 1024;
inline constexpr int MaxLinkRedirects = 3;

// "http://" + the address with every "http://" removed; an "https://" address keeps its scheme.
QString NormalisedLinkAddress(const QString& address);

class SharedLinks {
public:
    SharedLinks(OnlineWindow& window, const appearance::TextTables& texts, SiteClient& site, core::TextTable& linkList);
    ~SharedLinks();

    void AddSharedLink(const QString& address);
    // The host starts sending its list anew: the web is busy until the list has
    // come and been checked, and the view is emptied.
    void BeginList();
    void CheckSharedLinks();
    void UpdateLinkButtons();
    // The status list: the links, the site and every open socket slot.
    core::TextTable NetStatusTable(int slotCount) const;
    void ShowNetStatus(int slotCount);

    int LinkState() const { return linkState; }
    bool Running() const { return running; }
    bool Verified(const QString& address) const { return verified.contains(address.toLower()); }
    // Called while a check waits for a page, so tests can change the list mid-walk.
    void SetPageHook(std::function<void()> hook) { pageHook = std::move(hook); }

private:
    // The next link to load, marked as taken; empty when every link is done.
    QString NextUnchecked();
    platform::inet::TransferLimits LinkLimits() const;
    bool Usable(const platform::inet::TransferResult& result) const;
    void Record(const QString& address, bool reachable);
    // The member's check: the next link starts when the last one ended.
    void CheckNextInBackground();
    void EndCheck();

    OnlineWindow& window;
    const appearance::TextTables& texts;
    SiteClient& site;
    core::TextTable& linkList;
    QSet<QString> verified; // lower-cased addresses found reachable during the run
    int linkState = LinkNotChecked;
    bool running = false;
    std::function<void()> pageHook;
    QSet<QString> taken; // addresses the running check has loaded or is loading
    std::unique_ptr<platform::inet::TransferJob> backgroundJob;
};

} // namespace network
