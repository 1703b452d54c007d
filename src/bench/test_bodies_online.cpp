// The online tests: loading the shared web links (16) and the round trips to the
// session's host (17 to 19).
#include "bench/test_bodies.h"

#include "core/compressed_buffers.h"
#include "core/text_helpers.h"

namespace bench {

namespace {

// The online tests, in two pairs. PrepareWebPages waits for any site request or link check to
// finish, tries going online when no shared link is reachable, and refuses to run without a
// reachable link or with an empty first link; WebPagesBody then loads each shared link marked
// reachable, one at a time. PrepareRoundTrips builds the payload that tests 18 and 19 append to
// the ping, and RoundTripBody sends pings through RoundTrip, which waits on the session's pending
// mark.
constexpr int ReachableLinkState = 2;
constexpr int RoundTripPayloadLength = 1024;
constexpr int CompressedPayloadLength = 1025;
// Passed as keepFrame to RelockMainWindow: the dialog frame that stays usable while the run holds
// the window locked.
constexpr int RunDialogFrame = 9;

} // namespace

bool TestBodies::PrepareWebPages()
{
    host.Pages().SetOffline(false);
    Notice(lang::LoadingPages);
    if (WaitFor([this] { return !host.WebBusy(); }, WebBusyTimeout) == WaitEnd::Cancelled)
        return true; // the run stops on the cancel
    if (host.LinkState() != ReachableLinkState) {
        host.GoOnline(0);
        // Going online unlocks the window at its end; the run keeps it locked.
        host.RelockMainWindow(RunDialogFrame, values.LoopMode ? 1 : 0);
    }
    // Checked again after going online: when that did not make a link reachable, the test cannot
    // run.
    if (host.LinkState() != ReachableLinkState) {
        CannotRun(lang::NoReachableLink);
        return false;
    }
    if (host.LinkList().CellOr(0, 0).isEmpty()) {
        CannotRun(lang::FirstLinkEmpty);
        return false;
    }
    return true;
}

bool TestBodies::WebPagesBody()
{
    PageLoader& pages = host.Pages();
    pages.SetOffline(false);
    const core::TextTable links = host.LinkList();
    const QString reachable = Lang(lang::LinkReachable);
    const QString errorMarker = Lang(lang::ErrorPageMarker);
    workCount = 0;
    const double start = environment.Clock();
    values.TimingMark = start;
    for (int row = 0; row < links.Rows(); ++row) {
        const QString address = links.CellOr(0, row);
        // Only rows whose state text is exactly the reachable wording are loaded; a row without an
        // address is skipped.
        if (address.isEmpty() || links.CellOr(1, row) != reachable)
            continue;
        pages.Navigate(address);
        const WaitEnd end = WaitFor([&pages] { return !pages.Busy(); }, PageLoadTimeout);
        if (end != WaitEnd::Done) {
            pages.Abort();
            if (end == WaitEnd::Cancelled)
                return false;
            continue; // a page that does not come counts as unusable
        }
        if (core::ReplyTextUsable(pages.PageText(), errorMarker))
            ++workCount;
    }
    // With no usable page there is no measurement: the test fails rather than report a rate of
    // zero.
    if (workCount == 0)
        return false;
    // The count is multiplied by 60 before TimedRate takes it with the elapsed seconds; for
    // example, 5 usable pages hand in 300.
    SetMeasurement(TimedRate(60.0 * double(workCount), ElapsedSeconds(start, environment.Clock())));
    return true;
}

bool TestBodies::PrepareRoundTrips()
{
    if (!session.IsJoined())
        return false;
    payloadText.clear();
    Notice(lang::RoundTrips);
    if (values.CurrentTest == 18) {
        payloadText = QString(RoundTripPayloadLength, QChar(char16_t(int(random.NextUnit() * 255))));
    } else if (values.CurrentTest == 19) {
        QByteArray payload(CompressedPayloadLength, Qt::Uninitialized);
        // Each byte is 65 plus a random draw scaled by 57; the 1025 bytes are then compressed at
        // level 9.
        for (char& byte : payload)
            byte = char(int(random.NextUnit() * 57) + 65);
        core::CompressBuffer(payload, 9);
        // Compressed bytes are not text: one character per byte, nothing lost.
        payloadText += core::BytesToLatinText(payload);
    }
    return true;
}

bool TestBodies::RoundTrip(const QString& message)
{
    // The mark is set before the send, so an answer that comes back at once can clear it before
    // the wait begins.
    session.SetPingPending(true);
    session.SendNetMessage(message, -1, 0);
    const WaitEnd end
        = WaitFor([this] { return !session.PingPending() || !session.IsJoined(); }, RoundTripTimeout);
    if (end == WaitEnd::Done && !session.PingPending())
        return true;
    // No answer (time-out, cancel, or the session ended): the round trip failed.
    session.SetPingPending(false);
    return false;
}

bool TestBodies::RoundTripBody()
{
    QString message = QStringLiteral("ping") + session.PeerId();
    if (values.CurrentTest == 17)
        return RunWindow(false, [this, &message](int64_t) { return RoundTrip(message) ? 1.0 : -1.0; });
    message += payloadText;
    workCount = 0;
    // For tests 18 and 19, each answered trip adds one to workCount, and a failed trip hands -1 to
    // the window.
    const bool answered = RunWindow(false, [this, &message](int64_t) {
        if (!RoundTrip(message))
            return -1.0;
        ++workCount;
        return 0.0;
    });
    if (!answered)
        return false;
    // Trips per second of the window, with ShortestTiming as the smallest divisor: 40 trips in a
    // 20-second window give 2.
    SetMeasurement(double(workCount) / std::max(WindowSeconds(), ShortestTiming));
    return true;
}

} // namespace bench
