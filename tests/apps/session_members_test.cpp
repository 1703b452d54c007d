// Real Brontal processes (the session-peer driver) on loopback, as users meet a
// session: a password typed slowly, lines typed before the user is let in, a
// connection that ends before the user is let in, the catch-up and what it must
// leave out, chat typed while the host runs tests, a private line whose recipient
// has left, and a host killed while a member waits for a round trip.
#include "session-peer/peer_process.h"
#include "support/qt_printers.h"

#include <QElapsedTimer>
#include <QFile>
#include <QHostAddress>
#include <QSet>
#include <QTcpServer>
#include <QTcpSocket>
#include <QThread>
#include <gtest/gtest.h>
#include <csignal>
#include <memory>
#include <sys/types.h>

namespace {

class Peer : public sessionpeer::PeerProcess {
public:
    explicit Peer(const QStringList& arguments, int answerLimitMs = 120000)
        : PeerProcess(QStringLiteral(SESSION_PEER), arguments, answerLimitMs)
    {
    }
};

const QString HostAddress = QStringLiteral("127.0.0.4");

quint16 FreePort()
{
    QTcpServer probe;
    if (!probe.listen(QHostAddress(HostAddress), 0))
        return 0;
    return probe.serverPort();
}

QString Ok(const QString& text)
{
    return QStringLiteral("ok ") + text;
}

class SessionMembers : public ::testing::Test {
protected:
    void SetUp() override
    {
        port = FreePort();
        ASSERT_NE(port, 0);
    }
    std::unique_ptr<Peer> Host(const QString& name, const QStringList& extra = {})
    {
        QStringList arguments { QStringLiteral("--name"), name, QStringLiteral("--listen"), HostAddress,
            QStringLiteral("--host"), QString::number(port) };
        return Start(arguments + extra);
    }
    std::unique_ptr<Peer> Member(const QString& name, int answerLimitMs = 120000)
    {
        return Start({ QStringLiteral("--name"), name, QStringLiteral("--join"),
                         HostAddress + QLatin1Char(':') + QString::number(port) },
            answerLimitMs);
    }
    std::unique_ptr<Peer> Start(const QStringList& arguments, int answerLimitMs = 120000)
    {
        auto peer = std::make_unique<Peer>(arguments, answerLimitMs);
        EXPECT_TRUE(peer->Started()) << arguments.join(QLatin1Char(' ')).toStdString();
        return peer;
    }
    // The chat lines of a peer that hold prefix, in the order of its transcript.
    static QStringList LinesWith(Peer& peer, const QString& prefix)
    {
        const QString chat = peer.Ask(QStringLiteral("chat"));
        QStringList found;
        for (const QString& line : chat.mid(3).split(QStringLiteral(" / ")))
            if (line.section(QLatin1Char('|'), 1).startsWith(prefix))
                found << line.section(QLatin1Char('|'), 1);
        return found;
    }

    quint16 port = 0;
};

TEST_F(SessionMembers, APasswordTypedAfterTwentySecondsIsLetIn)
{
    auto hedda = Host(QStringLiteral("Hedda"), { QStringLiteral("--password"), QStringLiteral("Sesame") });
    auto dov = Member(QStringLiteral("Dov"));
    ASSERT_EQ(dov->Ask(QStringLiteral("wait prompt")), Ok(QStringLiteral("prompt")));
    // While the prompt waits the member can leave, and the chat is there.
    EXPECT_EQ(dov->Ask(QStringLiteral("command 36")), Ok(QStringLiteral("yes")));
    EXPECT_EQ(dov->Ask(QStringLiteral("command 40")), Ok(QStringLiteral("yes")));
    EXPECT_EQ(hedda->Ask(QStringLiteral("clock 20000")), QStringLiteral("ok"));
    EXPECT_EQ(dov->Ask(QStringLiteral("answer sesame")), QStringLiteral("ok"));
    EXPECT_EQ(dov->Ask(QStringLiteral("wait users Hedda,Dov")), Ok(QStringLiteral("Dov,Hedda")));
    EXPECT_EQ(dov->Ask(QStringLiteral("status")), Ok(QStringLiteral("Logged in")));
    EXPECT_EQ(dov->Ask(QStringLiteral("command 36")), Ok(QStringLiteral("yes")));
}

TEST_F(SessionMembers, LinesTypedWhileLoggingInArriveOnceTheMemberIsLetIn)
{
    auto hedda = Host(QStringLiteral("Hedda"), { QStringLiteral("--password"), QStringLiteral("Sesame") });
    auto dov = Member(QStringLiteral("Dov"));
    ASSERT_EQ(dov->Ask(QStringLiteral("wait prompt")), Ok(QStringLiteral("prompt")));
    EXPECT_EQ(dov->Ask(QStringLiteral("say typed while logging in")), QStringLiteral("ok"));
    EXPECT_EQ(dov->Ask(QStringLiteral("say and then this")), QStringLiteral("ok"));
    EXPECT_EQ(dov->Ask(QStringLiteral("has typed while logging in")), Ok(QStringLiteral("yes")));
    EXPECT_EQ(dov->Ask(QStringLiteral("answer sesame")), QStringLiteral("ok"));
    EXPECT_EQ(hedda->Ask(QStringLiteral("wait chat and then this")), Ok(QStringLiteral("Dov|and then this")));
    EXPECT_EQ(LinesWith(*hedda, QStringLiteral("typed while")), QStringList { QStringLiteral("typed while logging in") });
    const QString chat = hedda->Ask(QStringLiteral("chat"));
    EXPECT_LT(chat.indexOf(QStringLiteral("typed while logging in")), chat.indexOf(QStringLiteral("and then this")));
}

TEST_F(SessionMembers, AMemberLetGoBeforeItWasLetInIsToldAndIsOfflineAgain)
{
    auto hedda = Host(QStringLiteral("Hedda"), { QStringLiteral("--password"), QStringLiteral("Sesame") });
    auto dov = Member(QStringLiteral("Dov"));
    ASSERT_EQ(dov->Ask(QStringLiteral("wait prompt")), Ok(QStringLiteral("prompt")));
    // Past the prompt's own bound the host lets the newcomer go.
    EXPECT_EQ(hedda->Ask(QStringLiteral("clock 61000")), QStringLiteral("ok"));
    EXPECT_EQ(dov->Ask(QStringLiteral("wait role offline")), Ok(QStringLiteral("offline")));
    EXPECT_EQ(dov->Ask(QStringLiteral("wait message")),
        Ok(QStringLiteral("The host ended the connection before letting you in. You can try joining again.")));
    EXPECT_EQ(dov->Ask(QStringLiteral("answer sesame")), QStringLiteral("fail no prompt"));
    EXPECT_EQ(dov->Ask(QStringLiteral("status")), Ok(QStringLiteral("Offline")));
    EXPECT_EQ(dov->Ask(QStringLiteral("command 36")), Ok(QStringLiteral("no")));
}

// Connections of this machine towards HostAddress:port that are established
// (the connecting side's ends, from the system's table).
int EstablishedTo(quint16 port)
{
    QFile table(QStringLiteral("/proc/net/tcp"));
    if (!table.open(QIODevice::ReadOnly))
        return -1;
    const QByteArray remote = QByteArray("0400007F:") + QByteArray::number(port, 16).toUpper().rightJustified(4, '0');
    int count = 0;
    for (const QByteArray& line : table.readAll().split('\n')) {
        const QList<QByteArray> fields = line.simplified().split(' ');
        count += fields.size() > 3 && fields[2] == remote && fields[3] == "01";
    }
    return count;
}

// The host's end of the connection to HostAddress:port from a port not in
// others (a newcomer's): whether a process still holds it, and what its system
// holds unread (-1: no such end), from the system's table.
struct HostEnd {
    bool owned = false;
    qint64 unread = -1;
};

HostEnd HostEndOfNewcomer(quint16 port, const QSet<quint16>& others)
{
    QFile table(QStringLiteral("/proc/net/tcp"));
    if (!table.open(QIODevice::ReadOnly))
        return {};
    const QByteArray host = QByteArray("0400007F:") + QByteArray::number(port, 16).toUpper().rightJustified(4, '0');
    for (const QByteArray& line : table.readAll().split('\n')) {
        const QList<QByteArray> row = line.simplified().split(' ');
        if (row.size() <= 9 || row[1] != host || row[3] == "0A") // not the listener
            continue;
        if (others.contains(quint16(row[2].split(':').value(1).toUInt(nullptr, 16))))
            continue;
        return { row[9] != "0", row[4].split(':').value(1).toLongLong(nullptr, 16) };
    }
    return {};
}

// A member that sent its login to a full session and reads only after the host
// has finished with it (its process stopped meanwhile) is still told that the
// session is full, not only that the host ended the connection.
TEST_F(SessionMembers, AMemberThatReadsLateStillLearnsTheSessionIsFull)
{
    auto hedda = Host(QStringLiteral("Hedda"));
    auto dov = Start({ QStringLiteral("--name"), QStringLiteral("Dov") });
    std::vector<std::unique_ptr<QTcpSocket>> places;
    QSet<quint16> others; // every connection to the host but the newcomer's
    for (int n = 0; n < 255; ++n) {
        places.push_back(std::make_unique<QTcpSocket>());
        places.back()->connectToHost(HostAddress, port);
        ASSERT_TRUE(places.back()->waitForConnected(10000)) << n;
        others.insert(places.back()->localPort());
    }
    // The session is full once a bare newcomer is told so.
    QTcpSocket probe;
    probe.connectToHost(HostAddress, port);
    QByteArray told;
    QElapsedTimer waited;
    waited.start();
    while (!told.contains("full") && waited.elapsed() < 20000) {
        probe.waitForReadyRead(100);
        told += probe.readAll();
    }
    ASSERT_TRUE(told.startsWith("full")) << told.toStdString();
    others.insert(probe.localPort());
    probe.abort();

    // The host looks away while the member dials and logs in; then the member does.
    ASSERT_EQ(::kill(pid_t(hedda->ProcessId()), SIGSTOP), 0);
    EXPECT_EQ(dov->Ask(QStringLiteral("join %1 %2").arg(HostAddress).arg(port)), Ok(QStringLiteral("joined")));
    waited.restart();
    while (dov->Ask(QStringLiteral("status")) != Ok(QStringLiteral("Logging in...")) && waited.elapsed() < 10000)
        QThread::msleep(20);
    // The login has left: the stopped host's system holds it.
    waited.restart();
    while (HostEndOfNewcomer(port, others).unread <= 0 && waited.elapsed() < 20000)
        QThread::msleep(20);
    ASSERT_GT(HostEndOfNewcomer(port, others).unread, 0) << "the login never reached the host's system";
    ASSERT_EQ(::kill(pid_t(dov->ProcessId()), SIGSTOP), 0);
    ASSERT_EQ(::kill(pid_t(hedda->ProcessId()), SIGCONT), 0);
    waited.restart();
    while (EstablishedTo(port) > 255 && waited.elapsed() < 10000)
        QThread::msleep(20);
    EXPECT_EQ(EstablishedTo(port), 255);
    // The host has finished with the newcomer: its end of the connection is no
    // longer the host process's (gone, or left to the system to end).
    waited.restart();
    while (HostEndOfNewcomer(port, others).owned && waited.elapsed() < 30000)
        QThread::msleep(20);
    ASSERT_FALSE(HostEndOfNewcomer(port, others).owned) << "the host never let the newcomer go";
    ASSERT_EQ(::kill(pid_t(dov->ProcessId()), SIGCONT), 0);

    EXPECT_EQ(dov->Ask(QStringLiteral("wait message")),
        Ok(QStringLiteral("The session is full: every place in it is taken. You can try joining again once someone has "
                          "left.")));
    EXPECT_EQ(dov->Ask(QStringLiteral("wait role offline")), Ok(QStringLiteral("offline")));
}

TEST_F(SessionMembers, CatchUpFollowsTheHostingOptionAndLeavesPrivateLinesOut)
{
    {
        auto hana = Host(QStringLiteral("Hana"), { QStringLiteral("--catchup") });
        auto arlo = Member(QStringLiteral("Arlo"));
        auto bea = Member(QStringLiteral("Bea"));
        ASSERT_EQ(hana->Ask(QStringLiteral("wait users Hana,Arlo,Bea")), Ok(QStringLiteral("Arlo,Bea,Hana")));
        EXPECT_EQ(arlo->Ask(QStringLiteral("tell Hana secret for hana")), QStringLiteral("ok"));
        EXPECT_EQ(hana->Ask(QStringLiteral("wait chat secret for hana")), Ok(QStringLiteral("Arlo»|secret for hana")));
        EXPECT_EQ(hana->Ask(QStringLiteral("tell Bea secret for bea")), QStringLiteral("ok"));
        EXPECT_EQ(bea->Ask(QStringLiteral("wait chat secret for bea")), Ok(QStringLiteral("Hana»|secret for bea")));
        EXPECT_EQ(arlo->Ask(QStringLiteral("say public from arlo")), QStringLiteral("ok"));
        EXPECT_EQ(hana->Ask(QStringLiteral("wait chat public from arlo")), Ok(QStringLiteral("Arlo|public from arlo")));

        auto cyd = Member(QStringLiteral("Cyd"));
        EXPECT_EQ(cyd->Ask(QStringLiteral("wait chat public from arlo")), Ok(QStringLiteral("Arlo|public from arlo")));
        EXPECT_EQ(cyd->Ask(QStringLiteral("has secret")), Ok(QStringLiteral("no")));
    }
    // The option off: a newcomer gets none of what was said before.
    auto hedda = Host(QStringLiteral("Hedda"));
    EXPECT_EQ(hedda->Ask(QStringLiteral("say said before")), QStringLiteral("ok"));
    auto dov = Member(QStringLiteral("Dov"));
    EXPECT_EQ(dov->Ask(QStringLiteral("wait users Hedda,Dov")), Ok(QStringLiteral("Dov,Hedda")));
    EXPECT_EQ(hedda->Ask(QStringLiteral("say said after")), QStringLiteral("ok"));
    EXPECT_EQ(dov->Ask(QStringLiteral("wait chat said after")), Ok(QStringLiteral("Hedda|said after")));
    EXPECT_EQ(dov->Ask(QStringLiteral("has said before")), Ok(QStringLiteral("no")));
}

TEST_F(SessionMembers, LinesTypedWhileTheHostRunsAllArriveInOrder)
{
    auto hana = Host(QStringLiteral("Hana"));
    auto arlo = Member(QStringLiteral("Arlo"));
    auto bea = Member(QStringLiteral("Bea"));
    ASSERT_EQ(hana->Ask(QStringLiteral("wait users Hana,Arlo,Bea")), Ok(QStringLiteral("Arlo,Bea,Hana")));
    ASSERT_EQ(arlo->Ask(QStringLiteral("wait users Hana,Arlo,Bea")), Ok(QStringLiteral("Arlo,Bea,Hana")));
    hana->Send(QStringLiteral("run 17")); // its answer comes once the run is over
    ASSERT_EQ(arlo->Ask(QStringLiteral("wait busy")), Ok(QStringLiteral("busy")));
    QStringList typed;
    for (int line = 0; line < 80; ++line) {
        typed << QStringLiteral("line %1").arg(line, 2, 10, QLatin1Char('0'));
        arlo->Send(QStringLiteral("say ") + typed.last());
    }
    for (int line = 0; line < 80; ++line)
        ASSERT_EQ(arlo->Answer(), QStringLiteral("ok")) << line;
    EXPECT_TRUE(hana->Answer().startsWith(QLatin1String("ok 17: ")));
    for (Peer* peer : { hana.get(), bea.get() }) {
        EXPECT_EQ(peer->Ask(QStringLiteral("wait chat line 79")), Ok(QStringLiteral("Arlo|line 79")));
        EXPECT_EQ(LinesWith(*peer, QStringLiteral("line ")), typed);
    }
}

TEST_F(SessionMembers, APrivateLineWhoseRecipientLeftGoesNowhere)
{
    auto hana = Host(QStringLiteral("Hana"));
    auto arlo = Member(QStringLiteral("Arlo"));
    auto bea = Member(QStringLiteral("Bea"));
    auto cyd = Member(QStringLiteral("Cyd"));
    const QString everyone = QStringLiteral("Arlo,Bea,Cyd,Hana");
    ASSERT_EQ(arlo->Ask(QStringLiteral("wait users ") + everyone), Ok(everyone));
    EXPECT_EQ(arlo->Ask(QStringLiteral("select Bea")), QStringLiteral("ok"));
    EXPECT_EQ(bea->Ask(QStringLiteral("leave")), Ok(QStringLiteral("none")));
    ASSERT_EQ(arlo->Ask(QStringLiteral("wait users Arlo,Cyd,Hana")), Ok(QStringLiteral("Arlo,Cyd,Hana")));
    EXPECT_EQ(arlo->Ask(QStringLiteral("whisper only for bea")), QStringLiteral("ok"));
    EXPECT_EQ(arlo->Ask(QStringLiteral("wait chat your private line was not sent")),
        Ok(QStringLiteral(" |** \u2068Bea\u2069 has left the session; your private line was not sent. **")));
    // A public line after it shows that the others would have had the private one by then.
    EXPECT_EQ(arlo->Ask(QStringLiteral("say after the private line")), QStringLiteral("ok"));
    for (Peer* peer : { hana.get(), cyd.get() }) {
        EXPECT_EQ(peer->Ask(QStringLiteral("wait chat after the private line")), Ok(QStringLiteral("Arlo|after the private line")));
        EXPECT_EQ(peer->Ask(QStringLiteral("has only for bea")), Ok(QStringLiteral("no")));
    }
}

TEST_F(SessionMembers, AKilledHostEndsAWaitingRoundTripAtOnce)
{
    auto hana = Host(QStringLiteral("Hana"));
    // Its runs' clock stands still once the host's connection closes under the
    // wait: only the close itself can end the run, and a run that waited for a
    // time-out would not answer within this limit.
    auto arlo = Member(QStringLiteral("Arlo"), 60000);
    ASSERT_EQ(arlo->Ask(QStringLiteral("wait users Hana,Arlo")), Ok(QStringLiteral("Arlo,Hana")));
    // The host stops answering, then dies while the member waits for its answer.
    ASSERT_EQ(::kill(pid_t(hana->ProcessId()), SIGSTOP), 0);
    arlo->Send(QStringLiteral("runwait 17,18,19"));
    ASSERT_EQ(arlo->Answer(), Ok(QStringLiteral("waiting")));
    hana->Kill();
    EXPECT_EQ(arlo->Answer(), Ok(QStringLiteral("17: not run / 18: not run / 19: not run")));
    EXPECT_EQ(arlo->Ask(QStringLiteral("role")), Ok(QStringLiteral("offline")));
    EXPECT_EQ(arlo->Ask(QStringLiteral("status")), Ok(QStringLiteral("Session ended")));
    EXPECT_EQ(arlo->Ask(QStringLiteral("command 36")), Ok(QStringLiteral("no")));
    // What is typed now stays in the offline chat; nothing waits for the host.
    EXPECT_EQ(arlo->Ask(QStringLiteral("say typed after the host left")), QStringLiteral("ok"));
    EXPECT_EQ(arlo->Ask(QStringLiteral("has typed after the host left")), Ok(QStringLiteral("yes")));
}

} // namespace
