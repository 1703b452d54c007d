// The inet layer against hostile pages and servers on loopback: the page-text
// rule on unclosed marks, redirect chains, final statuses outside 2xx, a server
// that keeps a load alive one byte at a time, redirects to where a link may not
// go (never sent a request), a transfer cancelled while it waits, and names
// looked up without holding the events, by a resolver that never answers.
#include "platform/inet/page_fetch.h"

#include "support/silent_resolver.h"

#include <QSignalSpy>
#include <QTest>
#include <QTcpServer>
#include <QTcpSocket>
#include <QTimer>
#include <functional>
#include <gtest/gtest.h>
#include <map>

namespace {

using platform::inet::HtmlToText;
using platform::inet::PageFetch;
using platform::inet::Transfer;
using platform::inet::TransferJob;
using platform::inet::TransferLimits;

struct PageTextCase {
    const char* name;
    QString html;
    QString text;
};

class PageTextRule : public ::testing::TestWithParam<PageTextCase> { };

TEST_P(PageTextRule, ReducesHtmlToItsText)
{
    EXPECT_EQ(HtmlToText(GetParam().html), GetParam().text);
}

INSTANTIATE_TEST_SUITE_P(Cases, PageTextRule,
    ::testing::Values(
        PageTextCase { "TagsCommentsAndEntities",
            QStringLiteral("<p>a<br>b</p><!-- <p>c</p> --><style>p{}</style>&lt;d&#62; &#x41;"),
            QStringLiteral("a\rb\r<d> A\r") },
        PageTextCase { "ScriptClosedWithBlanksAnyCase",
            QStringLiteral("<SCRIPT type=x>var a = '<b>no</b>';</script >shown"), QStringLiteral("shown\r") },
        PageTextCase { "UnclosedScriptHidesTheRest",
            QStringLiteral("<p>before</p><script>var a = '<b>x</b>';"), QStringLiteral("before\r") },
        PageTextCase { "UnclosedCommentHidesTheRest", QStringLiteral("<p>a</p><!-- never <p>b</p>"),
            QStringLiteral("a\r") },
        PageTextCase { "LessThanWithoutTagEnd", QStringLiteral("<i>1</i> a < b\nand <c"),
            QStringLiteral("1\ra < b\rand <c\r") },
        PageTextCase { "LongerNameIsAnOrdinaryTag", QStringLiteral("<scripts>kept</scripts>"),
            QStringLiteral("kept\r") },
        PageTextCase { "StrayClosingMark", QStringLiteral("x</script>y"), QStringLiteral("x\ry\r") },
        PageTextCase { "NoText", QStringLiteral("<html><body>\r\n</body></html>"), QString() }),
    [](const auto& info) { return std::string(info.param.name); });

// Pages built from the marks that made the old rule rescan the rest of the page at
// each one; a quadratic rule would not finish these within the test's time limit.
TEST(PageTextRuleSize, UnclosedMarksOnALargePageEndInOnePass)
{
    const qsizetype repeat = platform::inet::MaxPageBytes / 16;
    EXPECT_TRUE(HtmlToText(QStringLiteral("<script>") + QStringLiteral("<script>a").repeated(repeat)).isEmpty());
    const QString lessThan = HtmlToText(QStringLiteral("x <").repeated(repeat));
    EXPECT_EQ(lessThan.size(), repeat * 3 + 1);
    EXPECT_TRUE(HtmlToText(QStringLiteral("<!--") + QStringLiteral("<!-- -").repeated(repeat)).isEmpty());
    EXPECT_EQ(HtmlToText(QStringLiteral("<style>") + QStringLiteral("</styl").repeated(repeat)), QString());
}

TEST(PageTextRuleSize, ReplyBodyTextReadsOnlyTheCappedBody)
{
    const QByteArray body = QByteArray("<p>") + QByteArray(platform::inet::MaxPageBytes, 'a') + "</p><p>tail</p>";
    const QString text = platform::inet::ReplyBodyText(body, QStringLiteral("text/html"));
    EXPECT_FALSE(text.contains(QLatin1String("tail")));
    EXPECT_LE(text.size(), platform::inet::MaxPageBytes + 1);
}

// A loopback HTTP server whose answers are written by the test, one per path.
// Every connection and every request it sees is recorded.
class ScriptedServer : public QObject {
public:
    using Answer = std::function<void(QTcpSocket&)>;
    std::map<QByteArray, Answer> answers;
    int connections = 0;
    QList<QByteArray> requests; // each request's first line
    QList<QByteArray> heads; // each request's head, every line

    explicit ScriptedServer(const QString& address = QStringLiteral("127.0.0.1"))
        : host(address)
    {
        server.listen(QHostAddress(address));
        connect(&server, &QTcpServer::newConnection, this, [this] {
            while (QTcpSocket* socket = server.nextPendingConnection()) {
                ++connections;
                connect(socket, &QTcpSocket::readyRead, socket, [this, socket] { Read(*socket); });
                connect(socket, &QTcpSocket::disconnected, socket, &QObject::deleteLater);
            }
        });
    }
    quint16 Port() const { return server.serverPort(); }
    QString Address(const char* path) const
    {
        return QStringLiteral("http://%1:%2%3").arg(host).arg(server.serverPort()).arg(QLatin1String(path));
    }
    // A plain answer with a body and, for a redirect, the target.
    static Answer Reply(int status, QByteArray body, QByteArray location = {})
    {
        return [=](QTcpSocket& socket) {
            QByteArray head = "HTTP/1.1 " + QByteArray::number(status) + " X\r\nContent-Type: text/plain\r\n";
            if (!location.isEmpty())
                head += "Location: " + location + "\r\n";
            socket.write(head + "Content-Length: " + QByteArray::number(body.size())
                + "\r\nConnection: close\r\n\r\n" + body);
            socket.disconnectFromHost();
        };
    }

private:
    void Read(QTcpSocket& socket)
    {
        QByteArray& request = pending[&socket];
        request += socket.readAll();
        if (!request.contains("\r\n\r\n"))
            return;
        requests.append(request.left(request.indexOf("\r\n")));
        heads.append(request.left(request.indexOf("\r\n\r\n")));
        const QByteArray path = request.split(' ').value(1);
        request.clear();
        const auto it = answers.find(path);
        (it == answers.end() ? Reply(404, "no such page") : it->second)(socket);
    }

    QString host;
    QTcpServer server;
    std::map<QTcpSocket*, QByteArray> pending;
};

// Loads the address and waits for the fetch to say it ended.
void Load(PageFetch& fetch, const QString& address)
{
    QSignalSpy finished(&fetch, &PageFetch::Finished);
    fetch.Navigate(address);
    ASSERT_TRUE(finished.count() > 0 || finished.wait(20000));
    EXPECT_FALSE(fetch.Busy());
}

TEST(PageFetchRedirects, AChainOfSeveralHopsEndsOnItsPage)
{
    ScriptedServer server;
    server.answers["/a"] = ScriptedServer::Reply(302, "moved", "/b");
    server.answers["/b"] = ScriptedServer::Reply(301, "moved", server.Address("/c").toUtf8());
    server.answers["/c"] = ScriptedServer::Reply(307, "moved", "/page");
    server.answers["/page"] = ScriptedServer::Reply(200, "the page");
    Transfer transfer;
    PageFetch fetch(transfer);
    Load(fetch, server.Address("/a"));
    EXPECT_EQ(fetch.ErrorText(), QString());
    EXPECT_EQ(fetch.PageText(), QStringLiteral("the page"));
}

TEST(PageFetchRedirects, TheTargetCheckSeesTheAddressAndEveryHop)
{
    ScriptedServer server;
    int privateLoads = 0;
    server.answers["/a"] = ScriptedServer::Reply(302, "moved", "/b");
    server.answers["/b"] = ScriptedServer::Reply(302, "moved", "/private");
    server.answers["/private"] = [&privateLoads](QTcpSocket& socket) {
        ++privateLoads;
        ScriptedServer::Reply(200, "secret")(socket);
    };
    Transfer transfer;
    PageFetch fetch(transfer);
    QStringList checked;
    fetch.SetTargetCheck([&checked](const QUrl& url) {
        checked << url.path();
        return url.path() != QLatin1String("/private");
    });
    Load(fetch, server.Address("/a"));
    EXPECT_EQ(checked, (QStringList { "/a", "/b", "/private" }));
    EXPECT_TRUE(fetch.PageText().isEmpty());
    EXPECT_FALSE(fetch.ErrorText().isEmpty());
    Load(fetch, server.Address("/private"));
    EXPECT_TRUE(fetch.PageText().isEmpty());
    EXPECT_EQ(privateLoads, 0);
}

struct FailedLoadCase {
    const char* name;
    int status;
    QByteArray location;
};

class PageFetchFailures : public ::testing::TestWithParam<FailedLoadCase> { };

TEST_P(PageFetchFailures, EndWithAnErrorAndNoText)
{
    ScriptedServer server;
    server.answers["/start"] = ScriptedServer::Reply(GetParam().status, "not the page", GetParam().location);
    server.answers["/loop"] = ScriptedServer::Reply(302, "again", "/loop");
    Transfer transfer;
    PageFetch fetch(transfer);
    Load(fetch, server.Address("/start"));
    EXPECT_FALSE(fetch.ErrorText().isEmpty());
    EXPECT_TRUE(fetch.PageText().isEmpty());
}

INSTANTIATE_TEST_SUITE_P(Cases, PageFetchFailures,
    ::testing::Values(FailedLoadCase { "RedirectWithoutTarget", 302, {} },
        FailedLoadCase { "NotModified", 304, {} }, FailedLoadCase { "MultipleChoices", 300, {} },
        FailedLoadCase { "EndlessRedirects", 302, "/loop" },
        FailedLoadCase { "RedirectToAFile", 302, "file:///etc/hostname" },
        FailedLoadCase { "ServerError", 500, {} }),
    [](const auto& info) { return std::string(info.param.name); });

// One byte now and then never lets the stall time-out fire; the overall deadline ends the load.
TEST(PageFetchDeadline, ADribblingServerIsCutOffAtTheDeadline)
{
    constexpr int promised = 100000;
    ScriptedServer server;
    std::vector<std::unique_ptr<QTimer>> drips;
    server.answers["/slow"] = [&](QTcpSocket& socket) {
        socket.write("HTTP/1.1 200 OK\r\nContent-Type: text/plain\r\nContent-Length: "
            + QByteArray::number(promised) + "\r\n\r\n");
        auto drip = std::make_unique<QTimer>();
        QObject::connect(drip.get(), &QTimer::timeout, &socket, [&socket] { socket.write("x"); });
        drip->start(10);
        drips.push_back(std::move(drip));
    };
    Transfer transfer;
    PageFetch fetch(transfer);
    fetch.SetTimeouts(60000, 400);
    Load(fetch, server.Address("/slow"));
    EXPECT_EQ(fetch.ErrorText(), QStringLiteral("the transfer took too long"));
    EXPECT_TRUE(fetch.PageText().isEmpty());
    EXPECT_GT(fetch.BytesReceived(), 0);
    EXPECT_LT(fetch.BytesReceived(), promised);
}

// A link that stands for a public site (127.0.0.2, named public by the rule the
// test gives the transfers) redirects to this machine (127.0.0.1) or to a private
// network. The refused hop is checked before anything is sent: the server behind
// it never sees a connection, whichever loader follows the redirect.
struct RefusedHopCase {
    const char* name;
    bool pageLoader; // the web-page test's loader; else the waited-for transfer of link checks and pages
    bool toPrivateNetwork; // else to loopback
};

class RefusedHop : public ::testing::TestWithParam<RefusedHopCase> { };

TEST_P(RefusedHop, TheRefusedTargetSeesNoRequest)
{
    ScriptedServer link(QStringLiteral("127.0.0.2"));
    ScriptedServer secret(QStringLiteral("127.0.0.1"));
    const QByteArray target = GetParam().toPrivateNetwork
        ? QByteArray("http://10.20.30.40:") + QByteArray::number(secret.Port()) + "/secret"
        : secret.Address("/secret").toUtf8();
    link.answers["/start"] = ScriptedServer::Reply(302, "moved", "/next");
    link.answers["/next"] = ScriptedServer::Reply(307, "moved", target);
    secret.answers["/secret"] = ScriptedServer::Reply(200, "the secret");
    Transfer transfer;
    transfer.SetPublicRule([](const QString& address) {
        return address == QLatin1String("127.0.0.2") || platform::inet::PublicAddressText(address);
    });
    QString text;
    QString error;
    // The hop check's own reason: nothing was tried on the network.
    const QString refusal = QStringLiteral("the address is not on the public Internet");
    if (GetParam().pageLoader) {
        PageFetch fetch(transfer);
        fetch.SetPublicTargetsOnly([] { return true; });
        Load(fetch, link.Address("/start"));
        text = fetch.PageText();
        error = fetch.ErrorText();
    } else {
        TransferLimits limits { 0 };
        limits.publicTargetsOnly = true;
        const platform::inet::TransferResult result = transfer.Get(QUrl(link.Address("/start")), limits);
        EXPECT_FALSE(result.ok);
        text = QString::fromUtf8(result.body);
        error = result.error;
    }
    // A connection of the test's own, once the secret server has seen it, shows
    // that one the load had made before would have been seen by then.
    QTcpSocket marker;
    marker.connectToHost(QStringLiteral("127.0.0.1"), secret.Port());
    ASSERT_TRUE(QTest::qWaitFor([&] { return secret.connections > 0; }, 10000));
    EXPECT_EQ(link.requests, (QList<QByteArray> { "GET /start HTTP/1.1", "GET /next HTTP/1.1" }));
    EXPECT_EQ(secret.connections, 1) << "the load reached the secret server";
    EXPECT_TRUE(secret.requests.isEmpty());
    EXPECT_TRUE(text.isEmpty());
    EXPECT_EQ(error, refusal);
}

INSTANTIATE_TEST_SUITE_P(Cases, RefusedHop,
    ::testing::Values(RefusedHopCase { "PageLoaderToLoopback", true, false },
        RefusedHopCase { "PageLoaderToPrivateNetwork", true, true },
        RefusedHopCase { "WaitedTransferToLoopback", false, false },
        RefusedHopCase { "WaitedTransferToPrivateNetwork", false, true }),
    [](const auto& info) { return std::string(info.param.name); });

// A wait the program shows: it cancels the transfer as the user would, once the
// server has the request and has not answered.
class CancellingWait : public platform::inet::TransferWait {
public:
    explicit CancellingWait(ScriptedServer& server)
        : server(server)
    {
    }
    void Wait(TransferJob& job) override
    {
        ++waits;
        QEventLoop loop;
        QObject::connect(&job, &TransferJob::Finished, &loop, &QEventLoop::quit);
        QTimer poll;
        QObject::connect(&poll, &QTimer::timeout, &job, [&] {
            if (!server.requests.isEmpty())
                job.Cancel();
        });
        poll.start(5);
        if (!job.Done())
            loop.exec();
    }
    ScriptedServer& server;
    int waits = 0;
};

TEST(TransferWaits, ACancelledTransferEndsAtOnceWithoutItsBody)
{
    ScriptedServer server;
    server.answers["/never"] = [](QTcpSocket&) { }; // holds the connection and never answers
    Transfer transfer;
    CancellingWait wait(server);
    transfer.SetWait(&wait);
    // Far longer than any test runs: only the cancel can end the transfer.
    transfer.SetRequestTimeoutSeconds(3600);
    const platform::inet::TransferResult result = transfer.Get(QUrl(server.Address("/never")));
    EXPECT_EQ(wait.waits, 1);
    EXPECT_TRUE(result.cancelled);
    EXPECT_FALSE(result.ok);
    EXPECT_TRUE(result.body.isEmpty());
    EXPECT_EQ(server.requests.size(), 1);
}

TEST(NameLookups, AWaitedTransferToANameNeverAnsweredRunsTheEventsAndEndsOnCancel)
{
    testing_support::SilentResolver resolver;
    Transfer transfer;
    testing_support::TickingWait wait;
    transfer.SetWait(&wait);
    transfer.SetRequestTimeoutSeconds(3600);
    TransferLimits limits { 0 };
    limits.publicTargetsOnly = true;
    const platform::inet::TransferResult result = transfer.Get(QUrl(QStringLiteral("http://silent.test/page")), limits);
    EXPECT_EQ(resolver.asked, QStringList { "silent.test" });
    EXPECT_EQ(wait.ticks, 5);
    EXPECT_TRUE(result.cancelled);
    EXPECT_FALSE(result.ok);
}

TEST(NameLookups, ARedirectToANameNeverAnsweredLeavesThePageLoaderRunning)
{
    testing_support::SilentResolver resolver;
    ScriptedServer link(QStringLiteral("127.0.0.2"));
    link.answers["/start"] = ScriptedServer::Reply(302, "moved", "http://silent.test/next");
    Transfer transfer;
    transfer.SetPublicRule([](const QString& address) { return address == QLatin1String("127.0.0.2"); });
    PageFetch fetch(transfer);
    fetch.SetPublicTargetsOnly([] { return true; });
    QSignalSpy finished(&fetch, &PageFetch::Finished);
    fetch.Navigate(link.Address("/start"));
    int ticks = 0;
    QTimer tick;
    QObject::connect(&tick, &QTimer::timeout, [&] { ++ticks; });
    tick.start(5);
    EXPECT_TRUE(QTest::qWaitFor([&] { return resolver.asked.contains("silent.test") && ticks >= 5; }, 20000));
    EXPECT_TRUE(fetch.Busy());
    EXPECT_EQ(finished.count(), 0);
    fetch.Abort();
    EXPECT_FALSE(fetch.Busy());
}

// The request goes to the address the name was judged by; the system's resolver,
// which knows no such name, is never asked again. A name with one private address
// among public ones is refused before anything is sent.
TEST(NameLookups, TheAddressJudgedIsTheOneConnectedTo)
{
    testing_support::SilentResolver resolver;
    ScriptedServer site(QStringLiteral("127.0.0.2"));
    site.answers["/page"] = ScriptedServer::Reply(200, "the page");
    const QString port = QString::number(site.Port());
    resolver.answers["site.test"] = QStringList { "127.0.0.2" };
    resolver.answers["mixed.test"] = QStringList { "127.0.0.2", "10.1.2.3" };
    Transfer transfer;
    transfer.SetPublicRule([](const QString& address) {
        return address == QLatin1String("127.0.0.2") || platform::inet::PublicAddressText(address);
    });
    TransferLimits limits { 0 };
    limits.publicTargetsOnly = true;
    const platform::inet::TransferResult loaded = transfer.Get(QUrl("http://site.test:" + port + "/page"), limits);
    EXPECT_TRUE(loaded.ok) << loaded.error.toStdString();
    EXPECT_EQ(loaded.body, "the page");
    ASSERT_EQ(site.heads.size(), 1);
    EXPECT_TRUE(site.heads[0].contains("\r\nHost: site.test:" + port.toLatin1())) << site.heads[0].toStdString();

    const platform::inet::TransferResult refused = transfer.Get(QUrl("http://mixed.test:" + port + "/page"), limits);
    EXPECT_FALSE(refused.ok);
    EXPECT_EQ(refused.error, QStringLiteral("the address is not on the public Internet"));
    EXPECT_EQ(site.connections, 1);
}

} // namespace
