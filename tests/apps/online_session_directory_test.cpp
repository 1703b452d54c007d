// Two real Brontal processes (the session-peer driver) and the stand-in site on
// loopback: a host goes online and lists its Internet session in a region of
// the site's directory, a member finds it there, joins it from the found list
// and keeps it among its recent servers; the listing goes when the host leaves.
#include "session-peer/peer_process.h"
#include "support/qt_printers.h"
#include "support/scoped_env.h"
#include "support/site_standin.h"

#include <QHostAddress>
#include <QTcpServer>
#include <gtest/gtest.h>

namespace {

const QString HostAddress = QStringLiteral("127.0.0.2");
const QString ServerName = QStringLiteral("Hana's place & co");

quint16 FreePort(const QString& address)
{
    QTcpServer server;
    return server.listen(QHostAddress(address), 0) ? server.serverPort() : 0;
}

QString Ok(const QString& text)
{
    return QStringLiteral("ok ") + text;
}

TEST(OnlineSessionDirectory, AMemberFindsAListedSessionInItsRegionAndJoinsIt)
{
    SiteStandIn site;
    ASSERT_TRUE(site.Running());
    const ScopedEnv siteSetting("BRONTAL_SITE", site.Base().toUtf8());
    const quint16 port = FreePort(HostAddress);
    ASSERT_NE(port, 0);
    const QString portText = QString::number(port);

    sessionpeer::PeerProcess host(QStringLiteral(SESSION_PEER),
        { QStringLiteral("--name"), QStringLiteral("Hana"), QStringLiteral("--dialup"), HostAddress,
            QStringLiteral("--listen"), HostAddress, QStringLiteral("--server-name"), ServerName });
    sessionpeer::PeerProcess member(QStringLiteral(SESSION_PEER), { QStringLiteral("--name"), QStringLiteral("Mia") });
    ASSERT_TRUE(host.Started());
    ASSERT_TRUE(member.Started());

    ASSERT_EQ(host.Ask(QStringLiteral("online")), Ok(QStringLiteral("online")));
    ASSERT_EQ(host.Ask(QStringLiteral("list eu ") + portText), Ok(QStringLiteral("hosting")));
    // The site keeps the name as typed (sent percent-encoded), the Internet address and the region.
    const QStringList listings = site.Listings();
    ASSERT_EQ(listings.size(), 1) << listings.join(QLatin1Char('\n')).toStdString();
    EXPECT_TRUE(listings[0].endsWith(ServerName + QLatin1Char(';') + HostAddress + QLatin1Char(';') + portText
        + QStringLiteral(";0;eu;")))
        << listings[0].toStdString();

    ASSERT_EQ(member.Ask(QStringLiteral("online")), Ok(QStringLiteral("online")));
    // Another region's search does not show it; the host's region does, once.
    EXPECT_EQ(member.Ask(QStringLiteral("find na")), QStringLiteral("ok")); // nothing found
    const QString found = ServerName + QLatin1Char('@') + HostAddress + QLatin1Char(':') + portText;
    ASSERT_EQ(member.Ask(QStringLiteral("find eu")), Ok(found));

    ASSERT_EQ(member.Ask(QStringLiteral("pick ") + ServerName).left(2), QStringLiteral("ok"));
    EXPECT_EQ(member.Ask(QStringLiteral("wait role joined")), Ok(QStringLiteral("joined")));
    EXPECT_EQ(host.Ask(QStringLiteral("wait users Hana,Mia")), Ok(QStringLiteral("Hana,Mia")));
    EXPECT_EQ(member.Ask(QStringLiteral("recent")), Ok(found));

    // Ending the session withdraws the listing.
    EXPECT_EQ(host.Ask(QStringLiteral("leave")).left(2), QStringLiteral("ok"));
    EXPECT_TRUE(site.Listings().isEmpty()) << site.Listings().join(QLatin1Char('\n')).toStdString();
}

} // namespace
