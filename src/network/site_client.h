// The site client: the rotation over the four mirrors, the byte download and
// the page text through the transfer layer, the proxy and time-out settings,
// and going online, which fetches the site file and sets the online or offline
// state and the two region lists.
#pragma once

#include "appearance/text_tables.h"
#include "core/key_value.h"
#include "core/update_record.h"
#include "network/online_settings.h"
#include "network/online_window.h"
#include "platform/inet/transfer.h"

#include <QByteArray>
#include <QString>
#include <array>
#include <functional>

namespace network {

inline constexpr int SiteUntried = 0;
inline constexpr int SiteOffline = 1;
inline constexpr int SiteOnline = 2;

// Progress captions by kind.
inline constexpr int ProgressUpdateCheck = 0;
inline constexpr int ProgressProgramDownload = 1;
inline constexpr int ProgressCpuDownload = 2;
inline constexpr int ProgressBadWordDownload = 3;
inline constexpr int ProgressDirectory = 4;
inline constexpr int ProgressGoingOnline = 5;
inline constexpr int ProgressPicture = 6;

// The region lists by their field number.
inline constexpr int SearchSourceList = 4;
inline constexpr int HostRegionList = 21;

// The request time-outs: until the first site file fetch and after each change
// of the connection type, and from then on.
inline constexpr int StartTimeoutSeconds = 60;
inline constexpr int OnlineTimeoutSeconds = 25;

// The next mirror after index; a damaged index (outside 0..3) restarts at 0.
int NextSiteIndex(int index);
// A site file is usable when longer than one character and free of "html" in any case.
bool SiteFileUsable(const QString& text);
// The proxy host and port in a system proxy value: an optional scheme, host ":"
// port, an optional trailing "/". Nothing when it holds no ":".
bool SplitProxyValue(const QString& value, QString& host, QString& port);

// Language text: the site could not be reached.
inline constexpr int SiteUnreachableText = 394;

class SiteClient : private core::CountrySelectors {
public:
    struct Hooks {
        std::function<void()> findLocalAddresses;
        std::function<void()> checkSharedLinks;
        std::function<void()> showNetStatus;
        std::function<void()> goneOnline; // the browsers may load pages now
    };

    SiteClient(OnlineWindow& window, const appearance::TextTables& texts, platform::inet::Transfer& transfer,
        int& siteIndex, QString& siteBase, core::TextList& badWordList);

    void SetMirrors(const std::array<QString, MirrorCount>& mirrors) { this->mirrors = mirrors; }
    void SetHooks(Hooks hooks) { this->hooks = std::move(hooks); }

    void NextSiteAddress();
    const QString& SiteBase() const { return siteBase; }
    // The site's address for a relative path.
    QString SiteAddress(const QString& relativePath) const { return siteBase + relativePath; }

    // The transfers every request of the online side goes through.
    platform::inet::Transfer& Web() { return transfer; }
    // Any failure gives one byte of value 0.
    QByteArray FetchUrlBytes(const QString& url, qint64 maxBytes = 8 * 1024 * 1024);
    // The text of a page as the readers see it; empty when it could not be loaded.
    QString FetchPageText(const QString& url, const platform::inet::TransferLimits& limits = { 0 });
    // The last fetch got an answer from the site (whatever it says); false when it failed.
    bool LastReached() const { return lastReached; }

    // type: 0 system default, 1 direct, 2 named proxy. With type 2 and a blank host
    // the host and port are taken from systemProxy (host ":" port) and written back.
    void ApplyProxySettings(int type, QString& proxyHost, QString& proxyPort, const QString& systemProxy);

    // Mode 1 is the start-up: online only when alwaysConnect is on.
    void GoOnline(int mode, bool alwaysConnect);

    int SiteState() const { return siteState; }
    bool WebBusy() const { return webBusy; }
    void SetWebBusy(bool busy) { webBusy = busy; }
    const core::UpdateRecord& Updates() const { return updateRecord; }
    const QString& PageText() const { return pageText; }

private:
    void AddNewVersionEntry() override;
    void AddCountryEntry(const QString& shownText, const QString& tag) override;

    OnlineWindow& window;
    const appearance::TextTables& texts;
    platform::inet::Transfer& transfer;
    int& siteIndex;
    QString& siteBase;
    core::TextList& badWordList;
    std::array<QString, MirrorCount> mirrors;
    Hooks hooks;
    int siteState = SiteUntried;
    bool webBusy = false;
    bool lastReached = false;
    QString pageText;
    core::UpdateRecord updateRecord;
};

} // namespace network
