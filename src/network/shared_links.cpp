// The shared links and the connection status list.
#include "network/shared_links.h"

#include "core/text_helpers.h"
#include "platform/inet/page_fetch.h"

namespace network {

namespace {

// Language-text numbers for a link's state column; NextUnchecked only picks rows whose state reads
// NotCheckedText or CheckAgainText.
constexpr int ReachableText = 44;
constexpr int UnreachableText = 43;
constexpr int NotCheckedText = 45;
constexpr int CheckAgainText = 199;

} // namespace

QString NormalisedLinkAddress(const QString& address)
{
    QString rest = address.trimmed();
    // Removes every occurrence, not only a leading one.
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
    // An empty address, as from BeginList, shows a blank one-row table in the view and leaves
    // linkList itself untouched.
    if (address.trimmed().isEmpty()) {
        window.ShowList(SharedLinksList, core::TextTable(2, 1), 1);
        return;
    }
    // A list with fewer than two columns is replaced, so Cell(1, row) below always exists.
    if (linkList.Columns() < 2)
        linkList = core::TextTable(2, 1);
    core::AddRow(linkList);
    const int row = linkList.LastRow();
    const QString stored = NormalisedLinkAddress(address);
    linkList.Cell(0, row) = stored;
    // An address already verified during this run shows as reachable at once (compared
    // lower-cased); any other starts as not checked, so the next CheckSharedLinks loads it.
    linkList.Cell(1, row) = texts.LanguageText(Verified(stored) ? ReachableText : NotCheckedText);
    window.ShowList(SharedLinksList, linkList, 1);
    UpdateLinkButtons();
}

void SharedLinks::BeginList()
{
    site.SetWebBusy(true);
    AddSharedLink(QString());
}

SharedLinks::~SharedLinks()
{
    // Cuts the pending job's Finished signal so the lambda that captures this cannot run after
    // destruction.
    if (backgroundJob)
        backgroundJob->disconnect();
}

platform::inet::TransferLimits SharedLinks::LinkLimits() const
{
    platform::inet::TransferLimits limits { 0 };
    limits.maxBytes = MaxLinkBytes;
    limits.maxRedirects = MaxLinkRedirects;
    // In an internet session only public targets may be fetched.
    limits.publicTargetsOnly = window.InternetSession();
    return limits;
}

bool SharedLinks::Usable(const platform::inet::TransferResult& result) const
{
    // A failed reply or non-text content counts as an empty page, which ReplyTextUsable then
    // judges.
    const QString page = result.ok && platform::inet::IsTextContent(result.contentType)
        ? platform::inet::ReplyBodyText(result.body, result.contentType)
        : QString();
    return core::ReplyTextUsable(page, texts.LanguageText(18));
}

QString SharedLinks::NextUnchecked()
{
    // Rows are found by address from the top each time: the list may have been
    // edited or replaced while a page loaded.
    const QString notChecked = texts.LanguageText(NotCheckedText);
    const QString checkAgain = texts.LanguageText(CheckAgainText);
    for (int row = 0; row < linkList.Rows(); ++row) {
        const QString address = linkList.CellOr(0, row);
        const QString state = linkList.CellOr(1, row);
        // taken stops one walk from loading an address twice, even when two rows hold the same
        // address.
        if (address.isEmpty() || taken.contains(address) || (state != notChecked && state != checkAgain))
            continue;
        taken.insert(address);
        return address;
    }
    return {};
}

void SharedLinks::Record(const QString& address, bool reachable)
{
    if (reachable) {
        // One reachable link sets linkState to reachable; an unreachable one never lowers it.
        verified.insert(address.toLower());
        linkState = LinkReachable;
    }
    // Every row with this exact address gets the state, so duplicate rows agree; a row removed
    // while the page loaded is simply not found.
    for (int row = 0; row < linkList.Rows(); ++row) {
        if (linkList.Cell(0, row) == address)
            linkList.Cell(1, row) = texts.LanguageText(reachable ? ReachableText : UnreachableText);
    }
    if (!linkList.CellOr(0, 0).isEmpty())
        window.ShowList(SharedLinksList, linkList, 1);
}

void SharedLinks::CheckSharedLinks()
{
    site.SetWebBusy(true);
    // A second call during a check only refreshes the buttons and starts nothing.
    if (running) {
        UpdateLinkButtons();
        return;
    }
    running = true;
    UpdateLinkButtons();
    taken.clear();
    // An empty list ends at once, clearing running and the web busy flag.
    if (linkList.CellOr(0, 0).isEmpty()) {
        EndCheck();
        return;
    }
    // Links found reachable by an earlier check and not asked to be checked
    // again stay reachable: only the rest are loaded now.
    const QString reachableText = texts.LanguageText(ReachableText);
    bool anyReachable = false;
    // Stops at the first row that already reads reachable.
    for (int row = 0; row < linkList.Rows() && !anyReachable; ++row)
        anyReachable = !linkList.CellOr(0, row).isEmpty() && linkList.CellOr(1, row) == reachableText;
    linkState = anyReachable ? LinkReachable : LinkNoneReachable;
    // A member's links come from its host, whenever the host pushes them: its
    // window never waits for them.
    if (window.IsClient()) {
        // Returns before the check ends; the last background step calls EndCheck.
        CheckNextInBackground();
        return;
    }
    // The host loads each link in turn and waits; NextUnchecked rescans the list every time.
    for (QString address = NextUnchecked(); !address.isEmpty(); address = NextUnchecked()) {
        const platform::inet::TransferResult result = site.Web().Get(QUrl(address), LinkLimits());
        if (pageHook)
            pageHook();
        // The user ended the wait: the links not yet loaded stay unchecked.
        if (result.cancelled)
            break;
        Record(address, Usable(result));
    }
    EndCheck();
}

void SharedLinks::CheckNextInBackground()
{
    const QString address = NextUnchecked();
    if (address.isEmpty()) {
        EndCheck();
        return;
    }
    std::unique_ptr<platform::inet::TransferJob> job = site.Web().Start(QUrl(address), LinkLimits());
    // The job is moved into backgroundJob below, so the lambda keeps its own raw pointer to it.
    const auto ended = [this, address, current = job.get()] {
        const bool reachable = Usable(current->Result());
        // This may run inside the job's own signal: it goes once that is over.
        backgroundJob.release()->deleteLater();
        if (pageHook)
            pageHook();
        Record(address, reachable);
        // Chains to the next link; the chain ends through EndCheck when NextUnchecked returns
        // empty.
        CheckNextInBackground();
    };
    backgroundJob = std::move(job);
    // A job already done at start is handled at once rather than through Finished.
    if (backgroundJob->Done()) {
        ended();
        return;
    }
    // The job is the connection's context, so the connection ends with the job.
    QObject::connect(backgroundJob.get(), &platform::inet::TransferJob::Finished, backgroundJob.get(), ended);
}

void SharedLinks::EndCheck()
{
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
    // Both the second and third buttons need a first address and no running check; the first
    // follows LinkAddEnabled.
    const bool any = !linkList.CellOr(0, 0).isEmpty() && !running;
    window.SetLinkButtons(window.LinkAddEnabled(), any, any);
}

core::TextTable SharedLinks::NetStatusTable(int slotCount) const
{
    const auto stateText = [this](int state) {
        // Example: state 2 gives ReachableText, 1 UnreachableText, and any other value language
        // text 0.
        return texts.LanguageText(state == 2 ? ReachableText : state == 1 ? UnreachableText : 0);
    };
    core::TextTable table(2, 2);
    table.Cell(0, 0) = texts.LanguageText(46);
    table.Cell(1, 0) = stateText(linkState);
    table.Cell(0, 1) = texts.LanguageText(47);
    table.Cell(1, 1) = stateText(site.SiteState());
    // Example: slotCount 3 with slot states 0, 2, 1 adds rows for slots 1 and 2, giving a four-row
    // table.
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
