// Several real Brontal processes (the session-peer driver) meet on loopback: two
// hosts on 127.0.0.2 and 127.0.0.3 (one with a password) and members that join
// them, chat in public and in private, vote a member out, run the round-trip
// tests, see each other's scores, lose a member that is killed, and a LAN scan
// over 127.0.0.0/24 that finds exactly the two hosts.
#include "session-peer/peer_process.h"
#include "support/qt_printers.h"

#include <QHostAddress>
#include <QTcpServer>
#include <gtest/gtest.h>
#include <memory>

namespace {

// One driver process.
class Peer : public sessionpeer::PeerProcess {
public:
    explicit Peer(const QStringList& arguments)
        : PeerProcess(QStringLiteral(SESSION_PEER), arguments)
    {
    }
};

// A port that is free on both host addresses, as the system chose it.
quint16 FreePort()
{
    for (int attempt = 0; attempt < 20; ++attempt) {
        QTcpServer first;
        if (!first.listen(QHostAddress(QStringLiteral("127.0.0.2")), 0))
            continue;
        const quint16 port = first.serverPort();
        QTcpServer second;
        if (second.listen(QHostAddress(QStringLiteral("127.0.0.3")), port))
            return port;
    }
    return 0;
}

QStringList HostArguments(const QString& name, const QString& address, quint16 port, const QString& password)
{
    QStringList arguments { QStringLiteral("--name"), name, QStringLiteral("--listen"), address,
        QStringLiteral("--host"), QString::number(port), QStringLiteral("--server-name"), name + QStringLiteral(" place") };
    if (!password.isEmpty())
        arguments << QStringLiteral("--password") << password;
    return arguments;
}

QStringList MemberArguments(const QString& name, const QString& address, quint16 port)
{
    return { QStringLiteral("--name"), name, QStringLiteral("--join"), address + QLatin1Char(':') + QString::number(port) };
}

QString Ok(const QString& text)
{
    return QStringLiteral("ok ") + text;
}

class SessionProcesses : public ::testing::Test {
protected:
    void SetUp() override
    {
        port = FreePort();
        ASSERT_NE(port, 0);
    }
    std::unique_ptr<Peer> Start(const QStringList& arguments)
    {
        auto peer = std::make_unique<Peer>(arguments);
        EXPECT_TRUE(peer->Started()) << arguments.join(QLatin1Char(' ')).toStdString();
        return peer;
    }

    quint16 port = 0;
};

TEST_F(SessionProcesses, MembersChatVoteRunAndLeave)
{
    auto hana = Start(HostArguments(QStringLiteral("Hana"), QStringLiteral("127.0.0.2"), port, {}));
    auto hedda = Start(HostArguments(QStringLiteral("Hedda"), QStringLiteral("127.0.0.3"), port, QStringLiteral("Sesame")));
    ASSERT_EQ(hana->Ask(QStringLiteral("role")), Ok(QStringLiteral("hosting")));
    ASSERT_EQ(hedda->Ask(QStringLiteral("role")), Ok(QStringLiteral("hosting")));

    // The scan from 127.0.0.1 finds the two hosts and nothing else on the range;
    // at its slowest step, which gives a host that took the probe 200 ms to answer
    // on a busy machine.
    {
        const QString p = QString::number(port);
        auto sol = Start({ QStringLiteral("--name"), QStringLiteral("Sol"), QStringLiteral("--scan-port"), p });
        EXPECT_EQ(sol->Ask(QStringLiteral("scan 100")),
            Ok(QStringLiteral("Hana place@127.0.0.2:%1,Hedda place@127.0.0.3:%1").arg(p)));
    }

    // Three members join the open session.
    auto arlo = Start(MemberArguments(QStringLiteral("Arlo"), QStringLiteral("127.0.0.2"), port));
    auto bea = Start(MemberArguments(QStringLiteral("Bea"), QStringLiteral("127.0.0.2"), port));
    auto cyd = Start(MemberArguments(QStringLiteral("Cyd"), QStringLiteral("127.0.0.2"), port));
    const QString everyone = QStringLiteral("Arlo,Bea,Cyd,Hana"); // as the driver answers: sorted
    for (Peer* peer : { hana.get(), arlo.get(), bea.get(), cyd.get() })
        EXPECT_EQ(peer->Ask(QStringLiteral("wait users ") + everyone), Ok(everyone));

    // One joins the session with a password: a wrong answer is asked again, the
    // right one in other letter case and with blanks around it is let in.
    auto dov = Start(MemberArguments(QStringLiteral("Dov"), QStringLiteral("127.0.0.3"), port));
    EXPECT_EQ(dov->Ask(QStringLiteral("wait prompt")), Ok(QStringLiteral("prompt")));
    EXPECT_EQ(dov->Ask(QStringLiteral("answer guess")), QStringLiteral("ok"));
    EXPECT_EQ(dov->Ask(QStringLiteral("wait prompt")), Ok(QStringLiteral("prompt")));
    EXPECT_EQ(dov->Ask(QStringLiteral("answer  SESAME ")), QStringLiteral("ok"));
    EXPECT_EQ(dov->Ask(QStringLiteral("wait users Hedda,Dov")), Ok(QStringLiteral("Dov,Hedda")));
    EXPECT_EQ(hedda->Ask(QStringLiteral("wait users Hedda,Dov")), Ok(QStringLiteral("Dov,Hedda")));

    // A public line reaches everyone with its author as the speaker.
    EXPECT_EQ(arlo->Ask(QStringLiteral("say hello from arlo")), QStringLiteral("ok"));
    for (Peer* peer : { hana.get(), bea.get(), cyd.get() })
        EXPECT_EQ(peer->Ask(QStringLiteral("wait chat hello from arlo")), Ok(QStringLiteral("Arlo|hello from arlo")));

    // A private line reaches its one recipient; a public line sent after it
    // shows that the others would have had it by then.
    EXPECT_EQ(arlo->Ask(QStringLiteral("tell Bea a word for bea")), QStringLiteral("ok"));
    EXPECT_EQ(bea->Ask(QStringLiteral("wait chat a word for bea")), Ok(QStringLiteral("Arlo»|a word for bea")));
    EXPECT_EQ(arlo->Ask(QStringLiteral("say after the word")), QStringLiteral("ok"));
    for (Peer* peer : { hana.get(), cyd.get() }) {
        EXPECT_EQ(peer->Ask(QStringLiteral("wait chat after the word")), Ok(QStringLiteral("Arlo|after the word")));
        EXPECT_EQ(peer->Ask(QStringLiteral("has a word for bea")), Ok(QStringLiteral("no")));
    }

    // The round-trip tests give figures, and the finished tests' scores appear
    // in every member's lists under Arlo's name.
    const QString run = arlo->Ask(QStringLiteral("run 17,18,19"));
    EXPECT_TRUE(run.startsWith(QLatin1String("ok 17: Arlo | "))) << run.toStdString();
    EXPECT_FALSE(run.contains(QLatin1String("not run"))) << run.toStdString();
    for (Peer* peer : { hana.get(), bea.get(), cyd.get() })
        for (int test : { 17, 18, 19 }) {
            const QString score = peer->Ask(QStringLiteral("wait score %1").arg(test));
            EXPECT_TRUE(score.startsWith(QLatin1String("ok Arlo | "))) << test << ": " << score.toStdString();
        }

    // A kick vote: Bea asks, Arlo agrees, and once the vote is counted Cyd is
    // told and let go, keeping the chat as an offline session.
    EXPECT_EQ(bea->Ask(QStringLiteral("say /kick Cyd")), QStringLiteral("ok"));
    // Names in a notice are set apart from its words (first-strong isolates).
    EXPECT_TRUE(arlo->Ask(QStringLiteral("wait chat Kick \u2068Cyd\u2069 **"))
                    .startsWith(QStringLiteral("ok  |** \u2068Bea\u2069 ")));
    EXPECT_EQ(arlo->Ask(QStringLiteral("say /yes")), QStringLiteral("ok"));
    EXPECT_EQ(cyd->Ask(QStringLiteral("wait role offline")), Ok(QStringLiteral("offline")));
    EXPECT_EQ(cyd->Ask(QStringLiteral("has hello from arlo")), Ok(QStringLiteral("yes")));
    const QString stayed = QStringLiteral("Arlo,Bea,Hana");
    for (Peer* peer : { hana.get(), arlo.get(), bea.get() })
        EXPECT_EQ(peer->Ask(QStringLiteral("wait users ") + stayed), Ok(stayed));

    // A member killed mid-session: the host lets it go and the rest go on.
    bea->Kill();
    for (Peer* peer : { hana.get(), arlo.get() })
        EXPECT_EQ(peer->Ask(QStringLiteral("wait users Hana,Arlo")), Ok(QStringLiteral("Arlo,Hana")));
    EXPECT_EQ(hana->Ask(QStringLiteral("say still here")), QStringLiteral("ok"));
    EXPECT_EQ(arlo->Ask(QStringLiteral("wait chat still here")), Ok(QStringLiteral("Hana|still here")));
    EXPECT_EQ(hana->Ask(QStringLiteral("role")), Ok(QStringLiteral("hosting")));
}

} // namespace
