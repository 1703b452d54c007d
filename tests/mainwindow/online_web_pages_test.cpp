// The web-page test run by the engine in the main window, with the window's
// online side and its shared links on the stand-in site: going online from the
// test's preparation, the pages counted per run, pages that fail, the proxy of
// the connection settings, a session with strangers (whose links never lead a
// request to this machine, not even through a redirect), and a site too slow to answer. The engine's clock is fake: it moves on at each yield.
#include "mainwindow/engine.h"
#include "mainwindow/online_services.h"
#include "mainwindow/test_host_window.h"

#include "core/registry_access.h"
#include "manager_world.h"
#include "platform/mail/recording_mail_sender.h"
#include "support/site_standin.h"

#include <QTcpServer>
#include <QTcpSocket>
#include <QTemporaryDir>
#include <QElapsedTimer>
#include <QTimer>
#include <gtest/gtest.h>
#include <vector>

namespace {

constexpr int WebTest = 16;
constexpr int Reachable = 44;
constexpr int Unreachable = 43;
constexpr int RowDone = 222;
constexpr int RowNotRun = 223;

// Each yield waits a little for the next event and then moves the clock on by the
// real time that passed (however many events the page's engine sends) times pace:
// 1 where pages come, so that a busy machine's slow load is never taken for a page
// that does not; more where none ever comes, so it ends at the test's time-out
// after a few real seconds.
class SteppingEnvironment : public bench::RunEnvironment {
public:
    SteppingEnvironment() { real.start(); }
    double Clock() override { return now; }
    void Yield() override
    {
        QTimer wake;
        wake.setSingleShot(true);
        wake.start(10);
        QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents);
        now += pace * double(real.restart()) / 1000.0;
    }
    double now = 36000;
    double pace = 1;
    QElapsedTimer real;
};

class NoMachine : public bench::ResultRowServices {
public:
    bench::MemoryFacts ReadMemoryStatus() override { return { 25, int64_t(4096) * 1048576 }; }
    int WindowCount(bool) override { return 1; }
    QString VolumeLabel(const QString&) override { return QString(); }
    void ShowMediaWindow(int) override { }
};

// The window's test bodies, watched: the work count and the window lock of every run.
class WatchedBodies : public bench::TestBodyRunner {
public:
    WatchedBodies(bench::TestBodies& bodies, mainwindow::Manager& window)
        : bodies(bodies)
        , window(window)
    {
    }
    void ResetBenchmarkBuffers() override { bodies.ResetBenchmarkBuffers(); }
    bool PrepareBenchmarkRun() override { return bodies.PrepareBenchmarkRun(); }
    bool RunTimedBody() override
    {
        lockDepths.push_back(window.Frames().LockDepth());
        const bool done = bodies.RunTimedBody();
        workCounts.push_back(bodies.WorkCount());
        return done;
    }
    void FinishTest() override { bodies.FinishTest(); }
    QString NotRunReason() const override { return bodies.NotRunReason(); }

    bench::TestBodies& bodies;
    mainwindow::Manager& window;
    std::vector<int64_t> workCounts;
    std::vector<int> lockDepths;
};

// A loopback port nobody listens on.
quint16 ClosedPort()
{
    QTcpServer probe;
    probe.listen(QHostAddress(QStringLiteral("127.0.0.1")), 0);
    return probe.serverPort();
}

// The online side, told that the session's members are strangers.
class OnlineWithStrangers : public mainwindow::OnlineNetworkServices {
public:
    using OnlineNetworkServices::OnlineNetworkServices;
    bool InternetSession() const override { return strangers || OnlineNetworkServices::InternetSession(); }
    bool strangers = false;
};

// The program's parts that test 16 goes through, with the site's mirrors at the stand-in's first one.
struct WebTestWorld {
    explicit WebTestWorld(SiteStandIn& site)
        : registry(folder.filePath("registry.ini"))
    {
        core::CreateSettingsKey(registry, core::SettingsKey);
        for (int i = 0; i < 4; ++i)
            core::WriteSetting(registry, core::SettingsKey, QStringLiteral("SiteMirror%1").arg(i), site.Base(0));
        appearance::TextTables& texts = world.state.texts;
        for (int n = 1; n <= 300; ++n)
            texts.SetLanguageText(n, QStringLiteral("T%1").arg(n));
        texts.SetLanguageText(18, QStringLiteral("404 not found"));
        for (int t = 0; t < 24; ++t)
            texts.testTexts[size_t(t)] = QStringLiteral("Test %1").arg(t);
        world.state.tables.userTable = core::TextTable(2, 1);
        world.state.tables.userTable.Cell(0, 0) = QStringLiteral("Alice");
        world.state.tables.linkList = core::TextTable(2, 1);
        online = std::make_unique<OnlineWithStrangers>(world.M(), registry, &sender);
        world.M().SetNetwork(online.get());
        engine.SetTestBodies(&watched);
        world.M().SetEngine(&engine);
        world.state.testSelection = {};
        world.state.testSelection[WebTest] = true;
    }
    ~WebTestWorld()
    {
        world.M().SetEngine(nullptr);
        world.M().SetNetwork(nullptr);
    }

    void Run()
    {
        world.M().Frames().ShowFrame(mainwindow::RunFrame);
        engine.RunBenchmarks(bench::NormalRunMode);
    }
    QString LinkStateText(int row) const { return world.state.tables.linkList.CellOr(1, row); }
    QString RowStatus() const { return world.state.run.ProgressList.CellOr(1, 0); }
    QString T(int n) const { return world.state.texts.LanguageText(n); }

    QTemporaryDir folder;
    core::Registry registry;
    platform::mail::RecordingMailSender sender;
    testing_support::ManagerWorld world;
    std::unique_ptr<OnlineWithStrangers> online;
    SteppingEnvironment environment;
    bench::NoRunSession session;
    NoMachine machine;
    bench::ScratchFiles scratchFiles;
    mainwindow::BrontalEngine engine { world.M(), environment, session, machine, scratchFiles };
    mainwindow::WindowTestBodies tests { world.M(), environment, engine.Status(), session, scratchFiles };
    WatchedBodies watched { tests.bodies, world.M() };
};

TEST(OnlineWebPages, ThePreparationGoesOnlineAndEveryRunCountsTheReachablePages)
{
    SiteStandIn site;
    ASSERT_TRUE(site.Running());
    WebTestWorld w(site);
    // The links as typed: without the scheme, on a mirror of their own so their loads are counted apart.
    const QString links = site.Base(1).mid(7);
    w.online->AddSharedLink(links + "index.html");
    w.online->AddSharedLink(links + "support.html");
    w.online->AddSharedLink(site.Base(2).mid(7) + "no-such-page.html");
    w.online->AddSharedLink(QStringLiteral("127.0.0.1:%1/").arg(ClosedPort()));
    EXPECT_EQ(w.world.state.tables.linkList.CellOr(0, 0), site.Base(1) + "index.html");
    EXPECT_TRUE(w.tests.host.Pages().Offline());
    ASSERT_EQ(w.online->LinkState(0), 0);

    w.Run();

    EXPECT_EQ(w.online->LinkState(1), 2) << "the preparation went online";
    EXPECT_EQ(w.online->LinkState(0), 2);
    EXPECT_EQ(w.LinkStateText(0), w.T(Reachable));
    EXPECT_EQ(w.LinkStateText(1), w.T(Reachable));
    EXPECT_EQ(w.LinkStateText(2), w.T(Unreachable));
    EXPECT_EQ(w.LinkStateText(3), w.T(Unreachable));
    EXPECT_FALSE(w.tests.host.Pages().Offline());

    EXPECT_EQ(w.watched.workCounts, (std::vector<int64_t> { 2, 2, 2, 2, 2 }));
    // Going online gave the window back; the run took it again for its bodies.
    EXPECT_EQ(w.watched.lockDepths, (std::vector<int> { 1, 1, 1, 1, 1 }));
    for (double count : w.world.state.run.RunCounts)
        EXPECT_GT(count, 0);
    EXPECT_EQ(w.RowStatus(), w.T(RowDone));
    EXPECT_FALSE(w.world.state.run.RunHadFailure);
    // The unreachable page was tried once, by the check; the reachable ones by the check and every run.
    EXPECT_EQ(site.Hits("m2"), 1);
    EXPECT_EQ(site.Hits("m1"), 2 + 5 * 2);
    EXPECT_EQ(w.world.M().Frames().LockDepth(), 0);
}

TEST(OnlineWebPages, APageThatFailsDuringTheRunIsNotCounted)
{
    SiteStandIn site;
    SiteStandIn failing;
    ASSERT_TRUE(site.Running() && failing.Running());
    for (const char* fault : { "404", "oversized" }) {
        SCOPED_TRACE(fault);
        WebTestWorld w(site);
        w.online->AddSharedLink(site.Base() + "index.html");
        w.online->AddSharedLink(failing.Base() + "index.html");
        w.online->CheckSharedLinks();
        ASSERT_EQ(w.LinkStateText(1), w.T(Reachable));
        failing.SetFault(fault);

        w.Run();

        EXPECT_EQ(w.watched.workCounts, (std::vector<int64_t> { 1, 1, 1, 1, 1 }));
        EXPECT_EQ(w.RowStatus(), w.T(RowDone));
        failing.SetFault("none");
    }
}

TEST(OnlineWebPages, PagesComeThroughTheProxyTheLinksWereCheckedThrough)
{
    SiteStandIn site;
    ASSERT_TRUE(site.Running());
    WebTestWorld w(site);
    // The named proxy of the connection settings; the link's host is reached through it only.
    QString proxyHost = QStringLiteral("127.0.0.1");
    QString proxyPort = QString::number(site.Port());
    w.online->Site().ApplyProxySettings(2, proxyHost, proxyPort, QString());
    w.online->AddSharedLink(QStringLiteral("www.brontal.invalid/index.html"));
    w.online->CheckSharedLinks();
    ASSERT_EQ(w.LinkStateText(0), w.T(Reachable));

    w.Run();

    EXPECT_EQ(w.watched.workCounts, (std::vector<int64_t> { 1, 1, 1, 1, 1 }));
    EXPECT_EQ(site.Hits("proxied"), 1 + 5);
}

TEST(OnlineWebPages, InASessionWithStrangersNoPageOnThisMachineIsLoaded)
{
    SiteStandIn site;
    ASSERT_TRUE(site.Running());
    WebTestWorld w(site);
    w.online->AddSharedLink(site.Base(1) + "index.html");
    w.online->CheckSharedLinks();
    ASSERT_EQ(w.LinkStateText(0), w.T(Reachable));
    // The link was checked among neighbours; the run happens among strangers.
    w.online->strangers = true;

    w.Run();

    EXPECT_EQ(w.watched.workCounts, (std::vector<int64_t> { 0 }));
    EXPECT_EQ(site.Hits("m1"), 1) << "only the check loaded the page";
}

// A loopback server that answers every request with the reply the test sets and
// records what it sees.
class RecordingServer {
public:
    explicit RecordingServer(const QString& address)
    {
        server.listen(QHostAddress(address));
        QObject::connect(&server, &QTcpServer::newConnection, [this] {
            while (QTcpSocket* socket = server.nextPendingConnection()) {
                ++connections;
                QObject::connect(socket, &QTcpSocket::readyRead, socket, [this, socket] {
                    if (!socket->canReadLine())
                        return;
                    requests << socket->readLine().trimmed();
                    socket->write(reply);
                    socket->disconnectFromHost();
                });
            }
        });
    }
    quint16 Port() const { return server.serverPort(); }

    QTcpServer server;
    QByteArray reply;
    int connections = 0;
    QList<QByteArray> requests;
};

TEST(OnlineWebPages, InASessionWithStrangersARedirectToThisMachineIsNeverSent)
{
    SiteStandIn site;
    ASSERT_TRUE(site.Running());
    WebTestWorld w(site);
    // 127.0.0.2 stands for a public site; this machine (127.0.0.1) stays what it is.
    w.world.M().WebTransfer().SetPublicRule([](const QString& address) {
        return address == QLatin1String("127.0.0.2") || platform::inet::PublicAddressText(address);
    });
    RecordingServer link(QStringLiteral("127.0.0.2"));
    RecordingServer secret(QStringLiteral("127.0.0.1"));
    link.reply = "HTTP/1.1 200 OK\r\nContent-Type: text/plain\r\nContent-Length: 9\r\nConnection: close\r\n\r\nthe page\n";
    w.online->strangers = true;
    w.online->AddSharedLink(QStringLiteral("127.0.0.2:%1/page").arg(link.Port()));
    w.online->CheckSharedLinks();
    ASSERT_EQ(w.LinkStateText(0), w.T(Reachable));
    // Once checked, the public link sends its visitors to this machine.
    link.reply = "HTTP/1.1 302 Found\r\nLocation: http://127.0.0.1:" + QByteArray::number(secret.Port())
        + "/secret\r\nContent-Length: 0\r\nConnection: close\r\n\r\n";

    w.Run();

    EXPECT_GE(link.requests.size(), 2) << "the run loaded the link";
    EXPECT_EQ(secret.connections, 0);
    EXPECT_TRUE(secret.requests.isEmpty());
    ASSERT_FALSE(w.watched.workCounts.empty());
    EXPECT_EQ(w.watched.workCounts.front(), 0);
}

TEST(OnlineWebPages, ASiteTooSlowToAnswerEndsAtTheTimeOutAndTheRunEnds)
{
    SiteStandIn site(QString(), QStringLiteral("none"), 120.0);
    ASSERT_TRUE(site.Running());
    WebTestWorld w(site);
    w.online->AddSharedLink(site.Base() + "index.html");
    w.online->CheckSharedLinks();
    ASSERT_EQ(w.online->LinkState(0), 2);
    site.SetFault("slow");
    w.environment.pace = 5; // the page never comes, however fast the machine

    w.Run();

    // No page came: the test gave up after its first run and the run ended.
    EXPECT_EQ(w.watched.workCounts, (std::vector<int64_t> { 0 }));
    EXPECT_TRUE(w.RowStatus().startsWith(w.T(RowNotRun)));
    EXPECT_TRUE(w.world.state.run.RunHadFailure);
    EXPECT_FALSE(w.world.state.run.RunActive);
    EXPECT_FALSE(w.tests.host.Pages().Busy());
}

} // namespace
