// The site client against the stand-in site: the mirror rotation, going online
// and offline, the fault modes, the proxy kinds and the page text.
#include "network/site_client.h"

#include "recording_online_window.h"
#include "support/scoped_env.h"
#include "support/site_standin.h"

#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace {

using network::SiteClient;

struct Site {
    explicit Site(int storedIndex = 0)
        : siteIndex(storedIndex)
        , client(window, texts, transfer, siteIndex, siteBase, badWords)
    {
    }
    void Mirrors(SiteStandIn& standIn)
    {
        client.SetMirrors({ standIn.Base(0), standIn.Base(1), standIn.Base(2), standIn.Base(3) });
    }

    RecordingOnlineWindow window;
    appearance::TextTables texts = NumberedTexts();
    platform::inet::Transfer transfer;
    int siteIndex;
    QString siteBase;
    core::TextList badWords;
    SiteClient client;
};

TEST(OnlineSiteClient, NextSiteIndexWrapsAndRepairsADamagedValue)
{
    const std::vector<std::pair<int, int>> cases { { 0, 1 }, { 2, 3 }, { 3, 0 }, { 7, 0 }, { -2, 0 } };
    for (const auto& [from, to] : cases)
        EXPECT_EQ(network::NextSiteIndex(from), to) << from;
}

TEST(OnlineSiteClient, MirrorRotationContinuesAcrossTwoStartUps)
{
    SiteStandIn standIn;
    ASSERT_TRUE(standIn.Running());
    int stored = 0;
    for (int start = 0; start < 2; ++start) {
        Site site(stored);
        site.Mirrors(standIn);
        site.client.GoOnline(1, true);
        EXPECT_EQ(site.client.SiteState(), network::SiteOnline);
        stored = site.siteIndex; // what the settings keep for the next start
    }
    EXPECT_EQ(standIn.Hits("m0"), 0);
    EXPECT_EQ(standIn.Hits("m1"), 1);
    EXPECT_EQ(standIn.Hits("m2"), 1);
}

TEST(OnlineSiteClient, GoingOnlineFillsTheRegionListsAndTheUpdateRecord)
{
    SiteStandIn standIn;
    ASSERT_TRUE(standIn.Running());
    Site site;
    site.Mirrors(standIn);
    bool linksChecked = false;
    site.client.SetHooks({ {}, [&] { linksChecked = true; }, {}, {} });
    site.client.GoOnline(0, false);
    EXPECT_EQ(site.client.SiteState(), network::SiteOnline);
    EXPECT_EQ(site.window.statusTexts, (QStringList { "T40", "T38" }));
    EXPECT_EQ(site.window.regions[network::SearchSourceList],
        (QStringList { "T37|lan", "T224|", "Europe|eu", "North America|na" }));
    EXPECT_EQ(site.window.regions[network::HostRegionList], (QStringList { "Europe|eu", "North America|na" }));
    EXPECT_EQ(site.window.selected[network::SearchSourceList], 1);
    EXPECT_EQ(site.client.Updates().programVersion, "1.0.1");
    EXPECT_TRUE(linksChecked);
    EXPECT_FALSE(site.client.WebBusy());
    EXPECT_EQ(site.window.log.first(), "lock");
    EXPECT_EQ(site.window.log.last(), "hide progress");
}

TEST(OnlineSiteClient, ANulInTheSiteFileDoesNotReachTheRegionLists)
{
    QTemporaryDir root;
    QFile file(root.filePath("brontal.ini"));
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(QByteArray("add_www=Eur\0ope;e\0u\r\nbwf=ba\0d\r\n", 31));
    file.close();
    SiteStandIn standIn(root.path());
    ASSERT_TRUE(standIn.Running());
    Site site;
    site.Mirrors(standIn);
    site.client.GoOnline(0, false);
    EXPECT_EQ(site.window.regions[network::HostRegionList], (QStringList { "Europe|eu" }));
    EXPECT_EQ(site.badWords, (core::TextList { "bad" }));
}

TEST(OnlineSiteClient, StartUpWithoutAlwaysConnectMakesNoRequest)
{
    SiteStandIn standIn;
    ASSERT_TRUE(standIn.Running());
    Site site;
    site.Mirrors(standIn);
    site.client.GoOnline(1, false);
    EXPECT_EQ(site.client.SiteState(), network::SiteOffline);
    EXPECT_EQ(standIn.Hits("m1"), 0);
    EXPECT_EQ(site.window.regions[network::SearchSourceList], (QStringList { "T37|lan", "T42|\u00b1" }));
    EXPECT_EQ(site.window.regions[network::HostRegionList], (QStringList { "T41|lan" }));
    EXPECT_EQ(site.window.statusTexts, (QStringList { "T39" }));
}

struct FaultCase {
    const char* name;
    const char* fault;
};

class OnlineSiteFaults : public ::testing::TestWithParam<FaultCase> { };

TEST_P(OnlineSiteFaults, LeaveTheProgramOffline)
{
    SiteStandIn standIn(QString(), GetParam().fault, 3.0);
    ASSERT_TRUE(standIn.Running());
    Site site;
    site.Mirrors(standIn);
    site.client.GoOnline(0, true);
    // The slow reply is cut by a short time-out instead of the 25 s one.
    EXPECT_EQ(site.client.SiteState(), network::SiteOffline);
    EXPECT_TRUE(site.client.Updates().programVersion.isEmpty());
    EXPECT_EQ(site.window.statusTexts.last(), "T39");
}

INSTANTIATE_TEST_SUITE_P(Faults, OnlineSiteFaults,
    ::testing::Values(FaultCase { "NotFound", "404" }, FaultCase { "ErrorPage", "errorpage" },
        FaultCase { "SiteFileWithHtml", "htmlsite" }, FaultCase { "OversizedBody", "oversized" }),
    [](const auto& info) { return std::string(info.param.name); });

TEST(OnlineSiteClient, ASlowReplyEndsAtTheTimeOut)
{
    SiteStandIn standIn(QString(), QStringLiteral("slow"), 3.0);
    ASSERT_TRUE(standIn.Running());
    Site site;
    site.Mirrors(standIn);
    site.transfer.SetRequestTimeoutMs(300);
    EXPECT_EQ(site.client.FetchUrlBytes(standIn.Base() + "brontal.ini"), platform::inet::Transfer::FailureBytes());
    // Going online sets its own time-out; a page fetch obeys the same one.
    site.transfer.SetRequestTimeoutMs(300);
    EXPECT_TRUE(site.client.FetchPageText(standIn.Base() + "index.html").isEmpty());
}

TEST(OnlineSiteClient, SiteFileRules)
{
    EXPECT_TRUE(network::SiteFileUsable("new_ver=1.0.1\r\n"));
    EXPECT_FALSE(network::SiteFileUsable(QString(QChar(0))));
    EXPECT_FALSE(network::SiteFileUsable("<HTML>down</HTML>"));
    EXPECT_FALSE(network::SiteFileUsable("add_www=See www.example.html;x\r\n"));
}

TEST(OnlineSiteClient, TheStandInsSiteFileKeepsTheAuthoringRule)
{
    // "html" anywhere in a site file makes it an error page to the program.
    QFile file(QStringLiteral(BRONTAL_TOOLS_DIR "/site-standin/site/brontal.ini"));
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    EXPECT_TRUE(network::SiteFileUsable(QString::fromUtf8(file.readAll())));
}

TEST(OnlineSiteClient, ProxyValuesSplitAtTheColon)
{
    struct Case {
        QString value;
        bool split;
        QString host;
        QString port;
    };
    const std::vector<Case> cases {
        { "proxy.example:3128", true, "proxy.example", "3128" },
        { "http://proxy.example:8080/", true, "proxy.example", "8080" },
        { "proxy.example", false, "", "" },
    };
    for (const Case& c : cases) {
        QString host;
        QString port;
        EXPECT_EQ(network::SplitProxyValue(c.value, host, port), c.split) << c.value.toStdString();
        EXPECT_EQ(host, c.host);
        EXPECT_EQ(port, c.port);
    }
}

TEST(OnlineSiteClient, ProxyKindsReachTheSiteThroughTheProxyOrNot)
{
    SiteStandIn standIn;
    ASSERT_TRUE(standIn.Running());
    const QString port = QString::number(standIn.Port());
    // Mirrors that only a proxy can reach.
    const std::array<QString, 4> unreachable { "http://www.brontal.invalid/", "http://www.brontal.invalid/",
        "http://www.brontal.invalid/", "http://www.brontal.invalid/" };

    {   // 2: the named proxy of the two fields
        Site site;
        site.client.SetMirrors(unreachable);
        QString host = "127.0.0.1";
        QString portText = port;
        site.client.ApplyProxySettings(2, host, portText, QString());
        site.client.GoOnline(0, true);
        EXPECT_EQ(site.client.SiteState(), network::SiteOnline);
        EXPECT_EQ(standIn.Hits("proxied"), 1);
    }
    {   // 2 with an empty host field: the system's proxy fills the fields
        Site site;
        site.client.SetMirrors(unreachable);
        QString host;
        QString portText;
        site.client.ApplyProxySettings(2, host, portText, "http://127.0.0.1:" + port + "/");
        EXPECT_EQ(host, "127.0.0.1");
        EXPECT_EQ(portText, port);
        EXPECT_EQ(site.transfer.ProxyText(), "127.0.0.1:" + port);
        site.client.GoOnline(0, true);
        EXPECT_EQ(site.client.SiteState(), network::SiteOnline);
        EXPECT_EQ(standIn.Hits("proxied"), 2);
    }
    {   // 0: the system's set-up, here the environment's proxy
        ScopedEnv proxy("http_proxy", ("http://127.0.0.1:" + port).toLatin1());
        ScopedEnv noProxy("no_proxy", "");
        Site site;
        site.client.SetMirrors(unreachable);
        QString host;
        QString portText;
        site.client.ApplyProxySettings(0, host, portText, QString());
        site.client.GoOnline(0, true);
        EXPECT_EQ(site.client.SiteState(), network::SiteOnline);
        EXPECT_EQ(standIn.Hits("proxied"), 3);
    }
    {   // 1: direct, whatever the environment says
        ScopedEnv proxy("http_proxy", ("http://127.0.0.1:" + port).toLatin1());
        Site site;
        site.client.SetMirrors(unreachable);
        QString host = "127.0.0.1";
        QString portText = port;
        site.client.ApplyProxySettings(1, host, portText, QString());
        site.client.GoOnline(0, true);
        EXPECT_EQ(site.client.SiteState(), network::SiteOffline);
        EXPECT_EQ(standIn.Hits("proxied"), 3);
    }
}

TEST(OnlineSiteClient, PageTextHoldsTheTextOfEachElementOnItsOwnLine)
{
    SiteStandIn standIn;
    ASSERT_TRUE(standIn.Running());
    Site site;
    const QString text = site.client.FetchPageText(standIn.Base() + "db/add.php?name=x&ip=1.2.3.4&port=1&protected=0&country=eu");
    const QStringList lines = text.split('\r', Qt::SkipEmptyParts);
    ASSERT_EQ(lines.size(), 2);
    EXPECT_EQ(lines[0], lines[1]);
    EXPECT_TRUE(text.endsWith('\r'));
    EXPECT_EQ(site.client.PageText(), text);
}

} // namespace
