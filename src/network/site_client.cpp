// The site client.
#include "network/site_client.h"

#include "core/text_helpers.h"
#include "platform/inet/page_fetch.h"

namespace network {

int NextSiteIndex(int index)
{
    const int next = index + 1;
    // Example: index -1 gives 0, index MirrorCount - 1 wraps to 0, and any index below -1 also
    // gives 0.
    return next < 0 || next >= MirrorCount ? 0 : next;
}

bool SiteFileUsable(const QString& text)
{
    // Text that mentions "html" in any case is refused, as is text of one character or none.
    return text.size() > 1 && !text.contains(QLatin1String("html"), Qt::CaseInsensitive);
}

bool SplitProxyValue(const QString& value, QString& host, QString& port)
{
    QString text = value.trimmed();
    const qsizetype scheme = text.indexOf(QLatin1String("://"));
    if (scheme >= 0)
        text = text.mid(scheme + 3);
    while (text.endsWith(QLatin1Char('/')))
        text.chop(1);
    const qsizetype colon = text.indexOf(QLatin1Char(':'));
    if (colon < 0)
        return false;
    host = text.left(colon);
    port = text.mid(colon + 1);
    return true;
}

SiteClient::SiteClient(OnlineWindow& window, const appearance::TextTables& texts,
    platform::inet::Transfer& transfer, int& siteIndex, QString& siteBase, core::TextList& badWordList)
    : window(window)
    , texts(texts)
    , transfer(transfer)
    , siteIndex(siteIndex)
    , siteBase(siteBase)
    , badWordList(badWordList)
    , mirrors(DefaultOnlineSettings().siteMirrors)
{
}

void SiteClient::NextSiteAddress()
{
    siteIndex = NextSiteIndex(siteIndex);
    // Needs mirrors to hold at least MirrorCount entries, since NextSiteIndex can return up to
    // MirrorCount - 1.
    siteBase = mirrors[size_t(siteIndex)];
}

QByteArray SiteClient::FetchUrlBytes(const QString& url, qint64 maxBytes)
{
    QByteArray bytes = transfer.FetchUrlBytes(url, maxBytes);
    // Only the transfer's failure bytes count as not reached; an empty or odd reply still counts
    // as reached.
    lastReached = bytes != platform::inet::Transfer::FailureBytes();
    return bytes;
}

QString SiteClient::FetchPageText(const QString& url, const platform::inet::TransferLimits& limits)
{
    // Cleared first so a failed or non-text reply returns an empty string.
    pageText.clear();
    const platform::inet::TransferResult result = transfer.Get(QUrl(url), limits);
    lastReached = result.ok && platform::inet::IsTextContent(result.contentType);
    if (lastReached)
        pageText = platform::inet::ReplyBodyText(result.body, result.contentType);
    return pageText;
}

void SiteClient::ApplyProxySettings(int type, QString& proxyHost, QString& proxyPort, const QString& systemProxy)
{
    transfer.SetRequestTimeoutSeconds(StartTimeoutSeconds);
    // Only a named proxy (type 2) with a blank host borrows host and port from the system proxy
    // text.
    if (type == 2 && proxyHost.trimmed().isEmpty()) {
        QString host;
        QString port;
        if (SplitProxyValue(systemProxy, host, port)) {
            proxyHost = host;
            proxyPort = port;
        }
    }
    const QString digits = core::DigitsOnly(proxyPort);
    // Example: "80a80" keeps the digits "8080" and gives 8080; "123456" has six digits and gives
    // 0; "99999" parses but is over 65535, so 0 is passed.
    const int port = digits.size() <= 5 ? digits.toInt() : 0;
    const auto access = type == 1 ? platform::inet::AccessType::Direct
        : type == 2                ? platform::inet::AccessType::NamedProxy
                                   : platform::inet::AccessType::SystemDefault;
    transfer.SetProxy(access, proxyHost.trimmed(), quint16(port >= 0 && port <= 65535 ? port : 0));
}

void SiteClient::GoOnline(int mode, bool alwaysConnect)
{
    // The window stays locked for the whole call and is unlocked at the end on both the online and
    // offline paths.
    window.EnableMainWindow(false);
    window.ShowWebProgress(ProgressGoingOnline);
    if (hooks.findLocalAddresses)
        hooks.findLocalAddresses();
    window.ClearRegionLists();
    window.AddRegionEntry(SearchSourceList, texts.LanguageText(37), QStringLiteral("lan"));

    bool online = false;
    // Mode 1 stays offline unless alwaysConnect; each attempt first moves to the next mirror, so
    // repeated calls rotate through them.
    if (mode != 1 || alwaysConnect) {
        webBusy = true;
        window.SetSiteStatusText(texts.LanguageText(40));
        transfer.SetRequestTimeoutSeconds(OnlineTimeoutSeconds);
        NextSiteAddress();
        const QByteArray bytes = FetchUrlBytes(SiteAddress(QStringLiteral("brontal.ini")), core::MaxKeyValueFileSize);
        QString reply;
        core::BytesToText(bytes, reply);
        if (SiteFileUsable(reply)) {
            // A NUL is no text: it would show as a box in the region lists.
            reply.remove(QChar(u'\0'));
            core::ConfigTargets targets;
            targets.badWordList = &badWordList;
            targets.updateRecord = &updateRecord;
            targets.countrySelectors = this;
            // Each key is applied as coming from the site file; country keys reach AddCountryEntry
            // through countrySelectors = this.
            core::ParseKeyValueText(reply, [&targets](const QString& key, const QString& value) {
                core::ApplyConfigKey(core::ConfigSource::SiteFile, key, value, targets);
            });
            online = true;
        }
    }
    if (online) {
        siteState = SiteOnline;
        window.SetSiteStatusText(texts.LanguageText(38));
        if (hooks.checkSharedLinks)
            hooks.checkSharedLinks();
        if (hooks.goneOnline)
            hooks.goneOnline();
    } else {
        // Offline, the hosting region list gets a LAN entry and the search list one more entry.
        siteState = SiteOffline;
        window.SetSiteStatusText(texts.LanguageText(39));
        window.AddRegionEntry(HostRegionList, texts.LanguageText(41), QStringLiteral("lan"));
        window.AddRegionEntry(SearchSourceList, texts.LanguageText(42), QStringLiteral("\u00b1"));
    }
    webBusy = false;
    if (hooks.showNetStatus)
        hooks.showNetStatus();
    window.EnableMainWindow(true);
    window.HideWebProgress();
}

void SiteClient::AddNewVersionEntry()
{
    window.AddRegionEntry(SearchSourceList, texts.LanguageText(224), QString());
    // Selects row 1 of the search source list.
    window.SelectRegionEntry(SearchSourceList, 1);
}

void SiteClient::AddCountryEntry(const QString& shownText, const QString& tag)
{
    // Both lists get the same shown text and tag.
    window.AddRegionEntry(SearchSourceList, shownText, tag);
    window.AddRegionEntry(HostRegionList, shownText, tag);
}

} // namespace network
