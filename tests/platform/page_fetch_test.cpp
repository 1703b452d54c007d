// The inet layer against hostile pages and servers on 127.0.0.1: the page-text
// rule on unclosed marks, redirect chains, final statuses outside 2xx and a server
// that keeps a load alive one byte at a time.
#include "platform/inet/page_fetch.h"

#include <QSignalSpy>
#include <QTcpServer>
#include <QTcpSocket>
#include <QTimer>
#include <functional>
#include <gtest/gtest.h>
#include <map>

namespace {

using platform::inet::HtmlToText;
using platform::inet::PageFetch;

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
class ScriptedServer : public QObject {
public:
    using Answer = std::function<void(QTcpSocket&)>;
    std::map<QByteArray, Answer> answers;

    ScriptedServer()
    {
        server.listen(QHostAddress::LocalHost);
        connect(&server, &QTcpServer::newConnection, this, [this] {
            while (QTcpSocket* socket = server.nextPendingConnection()) {
                connect(socket, &QTcpSocket::readyRead, socket, [this, socket] { Read(*socket); });
                connect(socket, &QTcpSocket::disconnected, socket, &QObject::deleteLater);
            }
        });
    }
    QString Address(const char* path) const
    {
        return QStringLiteral("http://127.0.0.1:%1%2").arg(server.serverPort()).arg(QLatin1String(path));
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
        QByteArray& request = requests[&socket];
        request += socket.readAll();
        if (!request.contains("\r\n\r\n"))
            return;
        const QByteArray path = request.split(' ').value(1);
        request.clear();
        const auto it = answers.find(path);
        (it == answers.end() ? Reply(404, "no such page") : it->second)(socket);
    }

    QTcpServer server;
    std::map<QTcpSocket*, QByteArray> requests;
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
    PageFetch fetch;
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
    PageFetch fetch;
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
    PageFetch fetch;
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
    PageFetch fetch;
    fetch.SetTimeouts(60000, 400);
    Load(fetch, server.Address("/slow"));
    EXPECT_EQ(fetch.ErrorText(), QStringLiteral("the page took too long to load"));
    EXPECT_TRUE(fetch.PageText().isEmpty());
    EXPECT_GT(fetch.BytesReceived(), 0);
    EXPECT_LT(fetch.BytesReceived(), promised);
}

} // namespace
