// The shared links and the connection status list.
#include "network/shared_links.h"

#include "core/text_helpers.h"

namespace network {

namespace {

constexpr int ReachableText = 44;
constexpr int UnreachableText = 43;
constexpr int NotCheckedText = 45;
constexpr int CheckAgainText = 199;

} // namespace

QString NormalisedLinkAddress(const QString& address)
{
    QString rest = address.trimmed();
    rest.remove(QStringLiteral("http://"));
    // A secure address keeps the scheme the user typed.
    if (rest.startsWith(QLatin1String("https://"), Qt::CaseInsensitive))
        return rest;
    return QStringLiteral("http://") + rest;
}

SharedLinks::SharedLinks(
    OnlineWindow& window, const appearance::TextTables& texts, SiteClient& site, core::TextTable& linkList)
    : window(window)
    , texts(texts)
    , site(site)
    , linkList(linkList)
{
}

void SharedLinks::AddSharedLink(const QString& address)
{
    if (address.trimmed().isEmpty()) {
        window.ShowList(SharedLinksList, core::TextTable(2, 1), 1);
        return;
    }
    if (linkList.Columns() < 2)
        linkList = core::TextTable(2, 1);
    core::AddRow(linkList);
    const int row = linkList.LastRow();
    const QString stored = NormalisedLinkAddress(address);
    linkList.Cell(0, row) = stored;
    linkList.Cell(1, row) = texts.LanguageText(Verified(stored) ? ReachableText : NotCheckedText);
    window.ShowList(SharedLinksList, linkList, 1);
    UpdateLinkButtons();
}

void SharedLinks::BeginList()
{
    site.SetWebBusy(true);
    AddSharedLink(QString());
}

bool SharedLinks::CheckOne(const QString& address)
{
    platform::inet::TransferLimits limits { 0 };
    limits.maxBytes = MaxLinkBytes;
    limits.maxRedirects = MaxLinkRedirects;
    limits.publicTargetsOnly = window.InternetSession();
    const QString page = site.FetchPageText(address, limits);
    if (pageHook)
        pageHook();
    return core::ReplyTextUsable(page, texts.LanguageText(18));
}

void SharedLinks::CheckSharedLinks()
{
    site.SetWebBusy(true);
    if (running) {
        UpdateLinkButtons();
        return;
    }
    running = true;
    UpdateLinkButtons();
    const QString notChecked = texts.LanguageText(NotCheckedText);
    const QString checkAgain = texts.LanguageText(CheckAgainText);
    if (!linkList.CellOr(0, 0).isEmpty()) {
        linkState = LinkNoneReachable;
        // Rows are found by address after every wait: the list may have been
        // edited or replaced while a page loaded.
        QSet<QString> done;
        for (bool again = true; again;) {
            again = false;
            for (int row = 0; row < linkList.Rows(); ++row) {
                const QString address = linkList.CellOr(0, row);
                const QString state = linkList.CellOr(1, row);
                if (address.isEmpty() || done.contains(address) || (state != notChecked && state != checkAgain))
                    continue;
                done.insert(address);
                const bool reachable = CheckOne(address);
                if (reachable) {
                    verified.insert(address.toLower());
                    linkState = LinkReachable;
                }
                for (int now = 0; now < linkList.Rows(); ++now) {
                    if (linkList.Cell(0, now) == address)
                        linkList.Cell(1, now) = texts.LanguageText(reachable ? ReachableText : UnreachableText);
                }
                if (!linkList.CellOr(0, 0).isEmpty())
                    window.ShowList(SharedLinksList, linkList, 1);
                again = true;
                break; // the list may have changed during the wait: walk again from the top
            }
        }
    }
    running = false;
    site.SetWebBusy(false);
    UpdateLinkButtons();
}

void SharedLinks::UpdateLinkButtons()
{
    if (window.IsClient()) {
        window.SetLinkButtons(false, false, false);
        return;
    }
    const bool any = !linkList.CellOr(0, 0).isEmpty() && !running;
    window.SetLinkButtons(window.LinkAddEnabled(), any, any);
}

core::TextTable SharedLinks::NetStatusTable(int slotCount) const
{
    const auto stateText = [this](int state) {
        return texts.LanguageText(state == 2 ? ReachableText : state == 1 ? UnreachableText : 0);
    };
    core::TextTable table(2, 2);
    table.Cell(0, 0) = texts.LanguageText(46);
    table.Cell(1, 0) = stateText(linkState);
    table.Cell(0, 1) = texts.LanguageText(47);
    table.Cell(1, 1) = stateText(site.SiteState());
    for (int slot = 0; slot < slotCount; ++slot) {
        const int state = window.SlotState(slot);
        if (state != 1 && state != 2)
            continue;
        table.ResizeRows(table.Rows() + 1);
        table.Cell(0, table.LastRow()) = texts.LanguageText(48) + QLatin1Char(' ') + QString::number(slot);
        table.Cell(1, table.LastRow()) = texts.LanguageText(state == 1 ? 49 : 50);
    }
    return table;
}

void SharedLinks::ShowNetStatus(int slotCount)
{
    window.ShowList(NetStatusList, NetStatusTable(slotCount), 1);
}

} // namespace network
