// A host with every one of its 255 places taken, between real sockets: a
// newcomer is told at once that the session is full and let go (a joining
// member says so and goes on offline), and a place freed takes newcomers again.
#include "session_rig.h"

#include <QDir>
#include <algorithm>
#include <array>
#include <cerrno>
#include <cstring>
#include <arpa/inet.h>
#include <gtest/gtest.h>
#include <netinet/in.h>
#include <netinet/tcp.h>
#include <poll.h>
#include <sys/resource.h>
#include <sys/socket.h>
#include <unistd.h>

namespace network::test {
namespace {

using platform::sockets::SlotCount;
using platform::sockets::SlotState;

int ConnectedSlots(const SessionRig& host)
{
    int count = 0;
    for (int slot = 1; slot < SlotCount; ++slot)
        count += host.session->Sockets().State(slot) == SlotState::Connected;
    return count;
}

// Every place of the host taken by a bare connection.
bool FillSession(const SessionRig& host, std::vector<std::unique_ptr<QTcpSocket>>& others)
{
    for (int peer = int(others.size()) + 1; peer <= 255; ++peer) {
        others.push_back(std::make_unique<QTcpSocket>());
        others.back()->connectToHost("127.0.0.1", host.Port());
        if (!WaitUntil([&] { return ConnectedSlots(host) == peer; }))
            return false;
    }
    return true;
}

// A newcomer on a plain system socket, so it reads only when the test says so.
class LateReader {
public:
    explicit LateReader(quint16 port)
    {
        sockaddr_in address {};
        address.sin_family = AF_INET;
        address.sin_port = htons(port);
        address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        fd = ::socket(AF_INET, SOCK_STREAM, 0);
        // The system completes the handshake while the host is not yet looking.
        connected = fd >= 0 && ::connect(fd, reinterpret_cast<const sockaddr*>(&address), sizeof address) == 0;
    }
    ~LateReader()
    {
        if (fd >= 0)
            ::close(fd);
    }
    bool Send(const QByteArray& bytes) { return ::send(fd, bytes.constData(), size_t(bytes.size()), MSG_NOSIGNAL) == bytes.size(); }
    // The connection's state as this end's system sees it (TCP_ESTABLISHED, TCP_CLOSE_WAIT, TCP_CLOSE).
    int State() const
    {
        tcp_info info {};
        socklen_t size = sizeof info;
        return ::getsockopt(fd, IPPROTO_TCP, TCP_INFO, &info, &size) == 0 ? info.tcpi_state : -1;
    }
    // Everything received up to the end; reset is set when the end was a reset.
    QByteArray ReadToEnd(bool& reset)
    {
        QByteArray all;
        char buffer[4096];
        for (;;) {
            const ssize_t got = ::recv(fd, buffer, sizeof buffer, MSG_DONTWAIT);
            if (got > 0) {
                all.append(buffer, got);
                continue;
            }
            reset = got < 0 && errno == ECONNRESET;
            return all;
        }
    }

    int fd = -1;
    bool connected = false;
};

QByteArray LoginBytes(const QString& id, const QString& name)
{
    QByteArray bytes;
    for (const QString& message : { "guid" + id + id, "name" + id + name, "opsy" + id + "x", "cput" + id + "x",
             "cpus" + id + "x", "memi" + id + "x", "come" + id + "x", "amin" + id })
        bytes += EncodeNetMessage(message);
    return bytes;
}

// The sockets this process has open (the host's and the test's own).
int OpenSockets()
{
    int count = 0;
    const QDir fds(QStringLiteral("/proc/self/fd"));
    for (const QString& name : fds.entryList(QDir::NoDotAndDotDot | QDir::AllEntries | QDir::System)) {
        char target[64] {};
        const QByteArray path = fds.filePath(name).toLocal8Bit();
        if (::readlink(path.constData(), target, sizeof target - 1) > 0 && std::strncmp(target, "socket:", 7) == 0)
            ++count;
    }
    return count;
}

TEST(FullSession, ANewcomerIsRefusedAtOnceWithAWordAndAFreedPlaceTakesTheNext)
{
    SessionRig host("Hal", HostId);
    ASSERT_TRUE(host.Host());
    RawPeer ann;
    ASSERT_TRUE(Admit(ann, host, IdA, "Ann"));
    const auto connected = [&] { return ConnectedSlots(host); };
    std::vector<std::unique_ptr<QTcpSocket>> others;
    others.push_back(nullptr); // Ann's place
    ASSERT_TRUE(FillSession(host, others));
    others.erase(others.begin());
    EXPECT_LT(host.session->Sockets().ListeningSlot(), 1);
    EXPECT_EQ(host.window.status[0], "LT149");

    // A bare newcomer gets the word and its connection ends, whatever it sends.
    RawPeer bare;
    bare.socket->connectToHost("127.0.0.1", host.Port());
    EXPECT_TRUE(bare.WaitFor("full"));
    EXPECT_TRUE(bare.WaitClosed());
    EXPECT_EQ(bare.received.size(), 1u);

    // A joining member is told the session is full and goes on offline.
    SessionRig member("Mia", IdB);
    member.window.fields.joinHost = "127.0.0.1";
    member.window.fields.joinPort = QString::number(host.Port());
    member.session->JoinServer(-1);
    ASSERT_TRUE(WaitUntil([&] { return !member.session->Joined(); }));
    EXPECT_EQ(member.window.messages, std::vector<QString> { "LT366|LT352" });
    EXPECT_TRUE(member.session->OfflineSession());
    EXPECT_TRUE(member.window.prompts.empty());
    EXPECT_EQ(connected(), 255);

    // A place freed listens again and lets the next newcomer in.
    others.front()->abort();
    ASSERT_TRUE(WaitUntil([&] { return host.session->Sockets().ListeningSlot() >= 1; }));
    RawPeer late;
    EXPECT_TRUE(Admit(late, host, IdC, "Cal"));
    EXPECT_EQ(late.Count("full"), 0);
}

// A newcomer that sent its login before the host answered and reads only after
// the host is done with it still finds the word: the host shuts its side and
// reads what the newcomer sent, so the connection ends in order rather than with
// a reset, which may throw away what the newcomer had not read yet. One that then
// never closes is cut after a short while.
TEST(FullSession, ANewcomerThatLoggedInAndReadsLateStillFindsTheWord)
{
    SessionRig host("Hal", HostId);
    ASSERT_TRUE(host.Host());
    std::vector<std::unique_ptr<QTcpSocket>> others;
    ASSERT_TRUE(FillSession(host, others));

    LateReader late(host.Port());
    ASSERT_TRUE(late.connected);
    ASSERT_TRUE(late.Send(LoginBytes(IdA, "Ann")));
    ASSERT_TRUE(WaitUntil([&] { return late.State() != TCP_ESTABLISHED; }));
    EXPECT_EQ(late.State(), TCP_CLOSE_WAIT); // the host's end, not a reset
    bool reset = false;
    EXPECT_EQ(late.ReadToEnd(reset), EncodeNetMessage("full" + HostId));
    EXPECT_FALSE(reset);

    // Whatever it goes on sending is taken for a while; then the host lets go
    // (further bytes meet a reset).
    EXPECT_TRUE(WaitUntil(
        [&] {
            late.Send("x");
            return late.State() == TCP_CLOSE;
        },
        8000));
    EXPECT_EQ(ConnectedSlots(host), 255);
}

// A storm of newcomers that log in and never close costs the host a bounded
// number of open connections while it waits for them, and each still gets the word.
TEST(FullSession, NewcomersThatNeverCloseHoldFewOfTheHostsFiles)
{
    SessionRig host("Hal", HostId);
    ASSERT_TRUE(host.Host());
    std::vector<std::unique_ptr<QTcpSocket>> others;
    ASSERT_TRUE(FillSession(host, others));
    WaitUntil([] { return false; }, 200);
    const int before = OpenSockets();

    constexpr int Storm = 150;
    std::vector<std::unique_ptr<LateReader>> storm;
    for (int n = 0; n < Storm; ++n) {
        storm.push_back(std::make_unique<LateReader>(host.Port()));
        ASSERT_TRUE(storm.back()->connected) << n;
        storm.back()->Send(LoginBytes(NumberedId(n), QStringLiteral("N%1").arg(n)));
        ASSERT_TRUE(WaitUntil([&] { return storm.back()->State() != TCP_ESTABLISHED; })) << n;
    }
    // The storm's own sockets, and at most 64 of the host's ends waiting for theirs
    // to close (connections let go are deleted on a later turn).
    EXPECT_TRUE(WaitUntil([&] { return OpenSockets() <= before + Storm + 64; })) << OpenSockets() - before - Storm;
    for (auto& newcomer : storm) {
        bool reset = false;
        EXPECT_EQ(newcomer->ReadToEnd(reset), EncodeNetMessage("full" + HostId));
    }
    EXPECT_EQ(ConnectedSlots(host), 255);
}

// A newcomer of a storm on a plain system socket: it sends its login as soon as
// the system has it connected and, while it reads, takes what comes until the
// end, noting whether the end was a reset.
struct StormNewcomer {
    StormNewcomer(quint16 port, int n, bool reads)
        : login(LoginBytes(NumberedId(n), QStringLiteral("N%1").arg(n)))
        , reader(reads)
        , reads(reads)
    {
        sockaddr_in address {};
        address.sin_family = AF_INET;
        address.sin_port = htons(port);
        address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        fd = ::socket(AF_INET, SOCK_STREAM | SOCK_NONBLOCK, 0);
        ::connect(fd, reinterpret_cast<const sockaddr*>(&address), sizeof address);
    }
    ~StormNewcomer() { ::close(fd); }
    // Does what the system lets it do now.
    void Poll()
    {
        pollfd entry { fd, short(sent ? POLLIN : POLLOUT), 0 };
        if (ended || (sent && !reads) || ::poll(&entry, 1, 0) != 1)
            return;
        if (!sent) {
            sent = true;
            if (::send(fd, login.constData(), size_t(login.size()), MSG_NOSIGNAL) < 0) {
                failure = errno;
                ended = true;
            }
            return;
        }
        char buffer[4096];
        ssize_t got = 0;
        while ((got = ::recv(fd, buffer, sizeof buffer, 0)) > 0)
            received.append(buffer, got);
        if (got == 0 || (errno != EAGAIN && errno != EWOULDBLOCK)) {
            failure = got < 0 ? errno : 0;
            ended = true;
        }
    }

    int fd = -1;
    QByteArray login;
    const bool reader; // reads from the start
    bool reads;
    bool sent = false;
    bool ended = false;
    int failure = 0; // what ended it: 0 for the remote side's orderly end
    QByteArray received;
};

// Files enough for a storm of newcomers on top of the host's members.
void AllowFiles(rlim_t wanted)
{
    rlimit limit {};
    ::getrlimit(RLIMIT_NOFILE, &limit);
    if (limit.rlim_cur < wanted) {
        limit.rlim_cur = std::min(wanted, limit.rlim_max);
        ::setrlimit(RLIMIT_NOFILE, &limit);
    }
}

// A storm of newcomers arriving all at once, half of them reading and half
// never reading nor closing. The host takes them faster than it could wait for
// any, and keeps few; yet each that reads gets the word and then an orderly end,
// never a reset (which may throw away what it had not read yet), and each of the
// others finds the word when it reads at last.
TEST(FullSession, EveryNewcomerOfAStormGetsTheWordAndAnOrderlyEnd)
{
    constexpr int Storm = 1000;
    AllowFiles(2048 + 4 * Storm);
    SessionRig host("Hal", HostId);
    ASSERT_TRUE(host.Host());
    std::vector<std::unique_ptr<QTcpSocket>> others;
    ASSERT_TRUE(FillSession(host, others));
    WaitUntil([] { return false; }, 200);
    const int before = OpenSockets();

    std::vector<std::unique_ptr<StormNewcomer>> storm;
    for (int n = 0; n < Storm; ++n)
        storm.push_back(std::make_unique<StormNewcomer>(host.Port(), n, n % 2 == 0));
    const auto readersDone = [&] {
        for (auto& newcomer : storm)
            newcomer->Poll();
        return std::ranges::all_of(storm, [](const auto& newcomer) { return newcomer->ended || !newcomer->reads; });
    };
    WaitUntil(readersDone, 20000);
    // The storm's own sockets, and at most 64 of the host's ends waiting for theirs
    // to close (connections let go are deleted on a later turn).
    EXPECT_TRUE(WaitUntil([&] { return OpenSockets() <= before + Storm + 64; })) << OpenSockets() - before - Storm;

    const QByteArray word = EncodeNetMessage("full" + HostId);
    const auto tally = [&](bool readers) {
        int wordInOrder = 0, noWord = 0, reset = 0;
        for (const auto& newcomer : storm) {
            if (newcomer->reader != readers)
                continue;
            wordInOrder += newcomer->received == word && newcomer->ended && newcomer->failure == 0;
            noWord += newcomer->received != word;
            reset += newcomer->failure == ECONNRESET;
        }
        return std::array { wordInOrder, noWord, reset };
    };
    EXPECT_EQ(tally(true), (std::array { Storm / 2, 0, 0 })) << "word then an orderly end, no word, reset";

    // The others read at last: each finds the word, then the host's end.
    for (auto& newcomer : storm)
        newcomer->reads = true;
    WaitUntil(readersDone);
    EXPECT_EQ(tally(false), (std::array { Storm / 2, 0, 0 })) << "word then an orderly end, no word, reset";
    EXPECT_EQ(ConnectedSlots(host), 255);
}

} // namespace
} // namespace network::test
