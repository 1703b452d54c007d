// The shared links against the stand-in site: the address rule, the check and
// its safety limits, the walk over a list that changes while it waits, a
// member's check that never holds its window, the link buttons and the
// connection status list; links whose names a silent resolver never answers.
#include "network/shared_links.h"

#include "recording_online_window.h"
#include "support/silent_resolver.h"
#include "support/site_standin.h"

#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QTimer>
#include <gtest/gtest.h>

namespace {

struct LinksWorld {
    LinksWorld()
        : site(window, texts, transfer, siteIndex, siteBase, badWords)
        , links(window, texts, site, linkList)
    {
        texts.SetLanguageText(43, "unreachable");
        texts.SetLanguageText(44, "reachable");
        texts.SetLanguageText(45, "not checked");
        texts.SetLanguageText(199, "checking");
    }
    QString State(int row) const { return linkList.CellOr(1, row); }

    RecordingOnlineWindow window;
    appearance::TextTables texts = NumberedTexts();
    platform::inet::Transfer transfer;
    int siteIndex = 0;
    QString siteBase;
    core::TextList badWords;
    core::TextTable linkList { 2, 1 };
    network::SiteClient site;
    network::SharedLinks links;
};

TEST(OnlineSharedLinks, AddressesGetExactlyOneScheme)
{
    const std::vector<std::pair<QString, QString>> cases {
        { "www.example.org", "http://www.example.org" },
        { "http://http://www.example.org/", "http://www.example.org/" },
        // A secure address keeps the scheme typed, also behind a repeated "http://".
        { "https://www.example.org/", "https://www.example.org/" },
        { "HTTPS://www.example.org/", "HTTPS://www.example.org/" },
        { "http://https://www.example.org/a", "https://www.example.org/a" },
        { "  www.example.org/https://x ", "http://www.example.org/https://x" },
    };
    for (const auto& [typed, stored] : cases)
        EXPECT_EQ(network::NormalisedLinkAddress(typed), stored) << typed.toStdString();
}

TEST(OnlineSharedLinks, CheckMarksEachLinkAndRemembersTheReachableOnesExactly)
{
    SiteStandIn standIn;
    ASSERT_TRUE(standIn.Running());
    LinksWorld w;
    const QString good = standIn.Base() + "index.html";
    const QString missing = standIn.Base() + "nothing.html";
    w.links.AddSharedLink(good);
    w.links.AddSharedLink(missing);
    EXPECT_EQ(w.State(0), "not checked");
    w.links.CheckSharedLinks();
    EXPECT_EQ(w.State(0), "reachable");
    EXPECT_EQ(w.State(1), "unreachable");
    EXPECT_EQ(w.links.LinkState(), network::LinkReachable);
    EXPECT_FALSE(w.links.Running());
    EXPECT_FALSE(w.site.WebBusy());

    // Re-added after the list was replaced: reachable at once, without a load.
    w.linkList = core::TextTable(2, 1);
    w.links.AddSharedLink(good);
    EXPECT_EQ(w.State(0), "reachable");
    // A part of a verified address is not verified.
    w.links.AddSharedLink(standIn.Base() + "index.htm");
    EXPECT_EQ(w.State(1), "not checked");
    EXPECT_FALSE(w.links.Verified(standIn.Base()));
}

// A check after links were added loads only the new ones; what the earlier
// check found reachable still counts, on the host and on a member.
TEST(OnlineSharedLinks, LinksAddedLaterKeepTheReachableState)
{
    SiteStandIn standIn;
    ASSERT_TRUE(standIn.Running());
    for (const bool member : { false, true }) {
        LinksWorld w;
        w.window.client = member;
        const auto check = [&w] {
            w.links.CheckSharedLinks();
            const QDeadlineTimer guard(60000); // only keeps a broken check from hanging the test
            while (w.links.Running() && !guard.hasExpired())
                QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents, 50);
        };
        w.links.AddSharedLink(standIn.Base() + "index.html");
        w.links.AddSharedLink(standIn.Base() + "support.html");
        check();
        ASSERT_EQ(w.links.LinkState(), network::LinkReachable) << member;
        w.links.AddSharedLink(standIn.Base() + "nothing.html");
        check();
        EXPECT_EQ(w.State(0), "reachable") << member;
        EXPECT_EQ(w.State(1), "reachable") << member;
        EXPECT_EQ(w.State(2), "unreachable") << member;
        EXPECT_EQ(w.links.LinkState(), network::LinkReachable) << member;
        // Asked to check them all again, the state is what this check finds.
        standIn.SetFault("404");
        for (int row = 0; row < w.linkList.Rows(); ++row)
            w.linkList.Cell(1, row) = "checking";
        check();
        EXPECT_EQ(w.links.LinkState(), network::LinkNoneReachable) << member;
        standIn.SetFault("none");
    }
}

TEST(OnlineSharedLinks, AHostsNewListKeepsTheWebBusyUntilItIsChecked)
{
    SiteStandIn standIn;
    ASSERT_TRUE(standIn.Running());
    LinksWorld w;
    w.links.AddSharedLink(standIn.Base() + "old.html");
    // What a member does with "urlc", "urla" and "urlk".
    w.linkList = core::TextTable(2, 1);
    w.links.BeginList();
    EXPECT_TRUE(w.site.WebBusy());
    ASSERT_TRUE(w.window.shownLists.count(network::SharedLinksList));
    EXPECT_TRUE(w.window.shownLists[network::SharedLinksList].CellOr(0, 0).isEmpty());
    w.links.AddSharedLink(standIn.Base() + "index.html");
    EXPECT_TRUE(w.site.WebBusy());
    w.links.CheckSharedLinks();
    EXPECT_FALSE(w.site.WebBusy());
    EXPECT_EQ(w.State(0), "reachable");
}

TEST(OnlineSharedLinks, TheCheckAgainButtonLeadsToANewLoad)
{
    SiteStandIn standIn;
    ASSERT_TRUE(standIn.Running());
    LinksWorld w;
    w.links.AddSharedLink(standIn.Base() + "index.html");
    w.links.CheckSharedLinks();
    standIn.SetFault("404");
    w.linkList.Cell(1, 0) = "checking"; // what the button writes
    w.links.CheckSharedLinks();
    EXPECT_EQ(w.State(0), "unreachable");
}

TEST(OnlineSharedLinks, LinkChecksObeyTheirLimits)
{
    SiteStandIn standIn;
    ASSERT_TRUE(standIn.Running());
    struct Case {
        QString name;
        QString address;
        bool internet;
        QString fault;
        bool reachable;
    };
    const std::vector<Case> cases {
        { "ThreeRedirects", standIn.Base() + "redirect/3", false, "none", true },
        { "FourRedirects", standIn.Base() + "redirect/4", false, "none", false },
        { "LoopbackInALanSession", standIn.Base() + "index.html", false, "none", true },
        { "LoopbackInAnInternetSession", standIn.Base() + "index.html", true, "none", false },
        { "PrivateInAnInternetSession", "http://192.168.1.1/", true, "none", false },
        { "BodyOverTheCap", standIn.Base() + "index.html", false, "oversized", false },
        { "Credentials", QStringLiteral("http://user:secret@127.0.0.1:%1/index.html").arg(standIn.Port()), false,
            "none", false },
    };
    for (const Case& c : cases) {
        standIn.SetFault(c.fault);
        LinksWorld w;
        w.window.internet = c.internet;
        w.linkList.Cell(0, 0) = c.address;
        w.linkList.Cell(1, 0) = "not checked";
        w.links.CheckSharedLinks();
        EXPECT_EQ(w.State(0), c.reachable ? "reachable" : "unreachable") << c.name.toStdString();
    }
}

TEST(OnlineSharedLinks, AListChangedDuringAWaitIsWalkedByAddress)
{
    SiteStandIn standIn;
    ASSERT_TRUE(standIn.Running());
    LinksWorld w;
    w.links.AddSharedLink(standIn.Base() + "index.html");
    w.links.AddSharedLink(standIn.Base() + "support.html");
    w.links.AddSharedLink(standIn.Base() + "bntfaq.html");
    int waits = 0;
    w.links.SetPageHook([&] {
        if (++waits == 1) {
            // The host replaced the list with a shorter one while the first page loaded.
            w.linkList = core::TextTable(2, 1);
            w.links.AddSharedLink(standIn.Base() + "download.html");
            // A check asked for meanwhile is absorbed by the one that runs.
            w.links.CheckSharedLinks();
            EXPECT_EQ(w.window.linkButtons, (std::array<bool, 3> { true, false, false }));
        }
    });
    w.links.CheckSharedLinks();
    ASSERT_EQ(w.linkList.Rows(), 1);
    EXPECT_EQ(w.linkList.Cell(0, 0), standIn.Base() + "download.html");
    EXPECT_EQ(w.State(0), "reachable");
    EXPECT_EQ(waits, 2);
    EXPECT_EQ(w.window.linkButtons, (std::array<bool, 3> { true, true, true }));
}

// Counts the waits the program would show for a transfer.
class CountingWait : public platform::inet::TransferWait {
public:
    void Wait(platform::inet::TransferJob& job) override
    {
        ++waits;
        job.Cancel();
    }
    int waits = 0;
};

TEST(OnlineSharedLinks, AMembersCheckOfPushedLinksNeverHoldsItsWindow)
{
    SiteStandIn standIn;
    ASSERT_TRUE(standIn.Running());
    LinksWorld w;
    w.window.client = true;
    CountingWait wait;
    w.transfer.SetWait(&wait);
    // What the host pushed.
    w.links.AddSharedLink(standIn.Base() + "index.html");
    w.links.AddSharedLink(standIn.Base() + "nothing.html");
    w.window.log.clear();

    w.links.CheckSharedLinks();

    // Back before any page came: the window goes on, neither locked nor showing a wait.
    EXPECT_EQ(w.State(0), "not checked");
    EXPECT_TRUE(w.links.Running());
    EXPECT_TRUE(w.site.WebBusy()) << "the web-page test still waits for the check";
    EXPECT_EQ(wait.waits, 0);
    EXPECT_TRUE(w.window.log.isEmpty()) << w.window.log.join(", ").toStdString();

    // The pages arrive as events; this bound only keeps a broken check from hanging the test.
    const QDeadlineTimer guard(60000);
    while (w.links.Running() && !guard.hasExpired())
        QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents, 50);
    EXPECT_FALSE(w.links.Running());
    EXPECT_FALSE(w.site.WebBusy());
    EXPECT_EQ(w.State(0), "reachable");
    EXPECT_EQ(w.State(1), "unreachable");
    EXPECT_EQ(w.links.LinkState(), network::LinkReachable);
    EXPECT_EQ(wait.waits, 0);
    EXPECT_FALSE(w.window.log.contains("lock"));
}

TEST(OnlineSharedLinks, TheHostsCheckCancelledByTheUserLeavesTheRestUnchecked)
{
    SiteStandIn standIn;
    ASSERT_TRUE(standIn.Running());
    LinksWorld w;
    CountingWait wait; // the user cancels every wait at once
    w.transfer.SetWait(&wait);
    w.links.AddSharedLink(standIn.Base() + "index.html");
    w.links.AddSharedLink(standIn.Base() + "support.html");
    w.links.CheckSharedLinks();
    EXPECT_EQ(wait.waits, 1);
    EXPECT_EQ(w.State(0), "not checked");
    EXPECT_EQ(w.State(1), "not checked");
    EXPECT_FALSE(w.links.Running());
    EXPECT_FALSE(w.site.WebBusy());
}

// In a session with strangers every link's name is looked up to judge it; a
// resolver that never answers holds neither a member's window nor the host's
// events, and the host's wait still ends on its Cancel.
TEST(OnlineSharedLinks, NamesNeverAnsweredHoldNoWindowAndTheHostsWaitEndsOnCancel)
{
    testing_support::SilentResolver resolver;
    for (const bool member : { true, false }) {
        SCOPED_TRACE(member ? "member" : "host");
        resolver.asked.clear();
        LinksWorld w;
        w.window.client = member;
        w.window.internet = true;
        testing_support::TickingWait wait;
        w.transfer.SetWait(&wait);
        w.transfer.SetRequestTimeoutSeconds(3600);
        w.links.AddSharedLink("silent-one.test/");
        w.links.AddSharedLink("silent-two.test/");
        w.links.CheckSharedLinks();
        EXPECT_EQ(resolver.asked, QStringList { "silent-one.test" });
        EXPECT_EQ(w.State(0), "not checked");
        EXPECT_EQ(w.State(1), "not checked");
        if (member) {
            // Back at once; the check goes on in the background while events run.
            EXPECT_EQ(wait.waits, 0);
            int ticks = 0;
            QTimer tick;
            QObject::connect(&tick, &QTimer::timeout, [&] { ++ticks; });
            tick.start(5);
            const QDeadlineTimer guard(20000);
            while (ticks < 5 && !guard.hasExpired())
                QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents, 50);
            EXPECT_GE(ticks, 5);
            EXPECT_TRUE(w.links.Running());
        } else {
            EXPECT_EQ(wait.waits, 1);
            EXPECT_EQ(wait.ticks, 5);
            EXPECT_FALSE(w.links.Running());
            EXPECT_FALSE(w.site.WebBusy());
        }
    }
}

TEST(OnlineSharedLinks, ClientsGetNoLinkButtons)
{
    LinksWorld w;
    w.window.client = true;
    w.linkList.Cell(0, 0) = "http://www.example.org";
    w.links.UpdateLinkButtons();
    EXPECT_EQ(w.window.linkButtons, (std::array<bool, 3> { false, false, false }));
}

TEST(OnlineSharedLinks, NetStatusListsTheFixedRowsThenTheSlotsInOrder)
{
    LinksWorld w;
    w.window.slotStates = { { 3, 2 }, { 1, 1 }, { 2, 1 } };
    const core::TextTable table = w.links.NetStatusTable(256);
    ASSERT_EQ(table.Rows(), 5);
    EXPECT_EQ(table.Cell(0, 0), "T46");
    EXPECT_EQ(table.Cell(0, 1), "T47");
    EXPECT_EQ(table.Cell(1, 1), ""); // the site was not tried: language text 0
    EXPECT_EQ(table.Cell(0, 2), "T48 1");
    EXPECT_EQ(table.Cell(1, 2), "T49");
    EXPECT_EQ(table.Cell(0, 4), "T48 3");
    EXPECT_EQ(table.Cell(1, 4), "T50");
}

} // namespace
