// The peer session on loopback against plain Qt sockets, run by hand:
//   build/tools/bench/session_bench
// - BM_SessionRoundTrip: a hosting and a member session in this process (the
//   network tests' rig, on the staged network module), the member's round trip as
//   the round-trip tests make it, in pairs with a plain Qt ping-pong of the same
//   framed texts; prints the ratio of the two rates (session / raw).
// - BM_HostMemory: a real Brontal host (session-peer) and 255 members of this
//   process: the host's resident memory over its idle size after a join storm,
//   after all left, after two more rounds of joining and leaving, after joins 30 ms
//   apart, and at its most while 250 members do not read what 5 others say.
// - BM_SessionBroadcast: a real Brontal host (the session-peer tool, its own
//   process) and 255 members on plain sockets of this process that log in as the
//   program does; each round one member says a line and the time until every other
//   member has it is taken per receiver (p50, p99), and the host's resident memory
//   before the members came and after the rounds (its growth in MiB).
#include "network/framing.h"
#include "network/session_rig.h"
#include "paired_ratio.h"
#include "session-peer/peer_process.h"
#include "support/staged_modules.h"

#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QElapsedTimer>
#include <QFile>
#include <QTcpServer>
#include <QTcpSocket>
#include <algorithm>
#include <benchmark/benchmark.h>
#include <cstdio>
#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace {

const QHostAddress Loopback(QStringLiteral("127.0.0.1"));
constexpr int MemberCount = 255;
constexpr int BroadcastRounds = 20;
constexpr int RoundTripPairs = 9;
constexpr int TripsPerSide = 2000;

bool Pump(const std::function<bool()>& done, int milliseconds = 10000)
{
    QDeadlineTimer deadline(milliseconds);
    while (!done() && !deadline.hasExpired())
        QCoreApplication::processEvents(QEventLoop::AllEvents, 5);
    return done();
}

quint16 FreePort()
{
    QTcpServer probe;
    probe.listen(Loopback, 0);
    return probe.serverPort();
}

using network::test::NumberedId;

// --- The round trip: the session's against a plain Qt ping-pong ------------------------

// A QTcpServer and a QTcpSocket in this process trading the same framed
// "ping"/"ring" texts the session sends, nothing else in between.
class RawPingPong {
public:
    bool Open()
    {
        server.listen(Loopback, 0);
        client.connectToHost(Loopback, server.serverPort());
        if (!Pump([&] { return server.hasPendingConnections(); }))
            return false;
        far.reset(server.nextPendingConnection());
        QObject::connect(far.get(), &QTcpSocket::readyRead, far.get(), [this] {
            for (const QString& message : atServer.Append(far->readAll()))
                if (message.startsWith(QLatin1String("ping")))
                    far->write(ring);
        });
        QObject::connect(&client, &QTcpSocket::readyRead, &client, [this] {
            for (const QString& message : atClient.Append(client.readAll()))
                answered = answered || message.startsWith(QLatin1String("ring"));
        });
        return true;
    }
    bool Trip()
    {
        answered = false;
        client.write(ping);
        return Pump([&] { return answered; });
    }

private:
    QTcpServer server;
    QTcpSocket client;
    std::unique_ptr<QTcpSocket> far;
    const QByteArray ping = network::EncodeNetMessage(QStringLiteral("ping") + NumberedId(1));
    const QByteArray ring = network::EncodeNetMessage(QStringLiteral("ring") + NumberedId(2));
    network::MessageCutter atServer;
    network::MessageCutter atClient;
    bool answered = false;
};

// Trips per second over count trips; negative when one was not answered.
double TripsPerSecond(int count, const std::function<bool()>& trip)
{
    QElapsedTimer elapsed;
    elapsed.start();
    for (int n = 0; n < count; ++n)
        if (!trip())
            return -1;
    return count / (double(elapsed.nsecsElapsed()) / 1e9);
}

// A hosting and a member session in this process (the network tests' rig), the
// member's round trip as the round-trip tests make it (ping pending, "ping" to the
// host, wait for its "ring"), in pairs with the raw ping-pong; the ratio is the
// session's rate over the raw one.
void BM_SessionRoundTrip(benchmark::State& state)
{
    // The sockets come from the network module, as in the program.
    QString error;
    if (!testsupport::UseStagedNetwork(error)) {
        static std::string why; // the benchmark keeps the pointer
        why = error.toStdString();
        state.SkipWithError(why.c_str());
        return;
    }
    network::test::SessionRig host(QStringLiteral("Host"), NumberedId(1));
    network::test::SessionRig member(QStringLiteral("Member"), NumberedId(2));
    if (!host.Host()) {
        state.SkipWithError("hosting failed");
        return;
    }
    member.session->SetConnectTarget(QStringLiteral("127.0.0.1"), host.Port(), false);
    member.session->JoinServer(-2);
    if (!Pump([&] { return host.session->PeerAdmitted(1) && member.tables.userList.CellOr(0, 1) == QLatin1String("Member"); })) {
        state.SkipWithError("the member was not admitted");
        return;
    }
    RawPingPong raw;
    if (!raw.Open()) {
        state.SkipWithError("the raw sockets did not connect");
        return;
    }
    const QString ping = QStringLiteral("ping") + member.session->PeerId();
    const auto sessionTrip = [&] {
        member.session->SetPingPending(true);
        member.session->SendNetMessage(ping, -1, 0);
        return Pump([&] { return !member.session->PingPending(); });
    };
    for (auto _ : state) {
        const PairedRatio pairs = TakePairs(
            RoundTripPairs, [&] { return TripsPerSecond(TripsPerSide, sessionTrip); },
            [&] { return TripsPerSecond(TripsPerSide, [&] { return raw.Trip(); }); }, "session/raw trips per second");
        ReportPairs(state, pairs, "session_trips_s", "raw_trips_s");
        std::fprintf(stderr, "session/raw round trips: median %.3f (%.3f to %.3f over %zu pairs; goal 0.8 or more)\n",
            pairs.Median(), pairs.Lowest(), pairs.Highest(), pairs.ratios.size());
    }
}
BENCHMARK(BM_SessionRoundTrip)->Iterations(1)->UseRealTime()->Unit(benchmark::kMillisecond);

// --- 255 members and a real host -------------------------------------------------------

double ResidentMiB(qint64 pid)
{
    QFile status(QStringLiteral("/proc/%1/status").arg(pid));
    if (!status.open(QIODevice::ReadOnly))
        return 0;
    for (const QByteArray& line : status.readAll().split('\n'))
        if (line.startsWith("VmRSS:"))
            return line.mid(6).trimmed().split(' ').value(0).toDouble() / 1024.0;
    return 0;
}

// A member on a plain socket: logs in as the program does and notes the time each
// chat line with the round's text arrives.
struct Member {
    // Dials the host and logs in as member n once connected.
    void Dial(quint16 port, int n, const QElapsedTimer& clock)
    {
        id = NumberedId(1000 + n);
        QObject::connect(&socket, &QTcpSocket::readyRead, &socket, [this, &clock] {
            for (const QString& text : cutter.Append(socket.readAll())) {
                if (text.startsWith(QLatin1String("urin")))
                    admitted = true;
                else if (!waitingFor.isEmpty() && text.startsWith(QLatin1String("syal")) && text.endsWith(waitingFor)
                    && arrivedNs < 0)
                    arrivedNs = clock.nsecsElapsed();
            }
        });
        QObject::connect(&socket, &QTcpSocket::connected, &socket, [this, n] {
            const QString name = QStringLiteral("Member%1").arg(n);
            for (const QString& message : { QStringLiteral("guid") + id + id, QStringLiteral("name") + id + name,
                     QStringLiteral("opsy") + id + QStringLiteral("Linux"), QStringLiteral("cput") + id + QStringLiteral("CPU"),
                     QStringLiteral("cpus") + id + QStringLiteral("1000"), QStringLiteral("memi") + id + QStringLiteral("1024"),
                     QStringLiteral("come") + id, QStringLiteral("amin") + id })
                socket.write(network::EncodeNetMessage(message));
        });
        socket.connectToHost(Loopback, port);
    }
    // From now on the member reads (next to) nothing: what the host sends it piles up.
    void StopReading()
    {
        QObject::disconnect(&socket, &QTcpSocket::readyRead, nullptr, nullptr);
        socket.setReadBufferSize(1);
    }
    void Say(const QString& text) { socket.write(network::EncodeNetMessage(QStringLiteral("syal") + id + text)); }

    QTcpSocket socket;
    network::MessageCutter cutter;
    QString id;
    bool admitted = false;
    QString waitingFor;
    qint64 arrivedNs = -1;
};

using Members = std::vector<std::unique_ptr<Member>>;

// A real Brontal host on port; none (the run skipped) when it does not start.
std::unique_ptr<sessionpeer::PeerProcess> StartHost(quint16 port, benchmark::State& state)
{
    auto host = std::make_unique<sessionpeer::PeerProcess>(QStringLiteral(SESSION_PEER),
        QStringList { QStringLiteral("--name"), QStringLiteral("Host"), QStringLiteral("--host"), QString::number(port) });
    if (host->Started())
        return host;
    state.SkipWithError("the host did not start (build session-peer)");
    return nullptr;
}

int AdmittedCount(const Members& members)
{
    return int(std::count_if(members.begin(), members.end(), [](const auto& m) { return m->admitted; }));
}

void BM_SessionBroadcast(benchmark::State& state)
{
    const quint16 port = FreePort();
    const std::unique_ptr<sessionpeer::PeerProcess> started = StartHost(port, state);
    if (!started)
        return;
    sessionpeer::PeerProcess& host = *started;
    const double before = ResidentMiB(host.ProcessId());

    QElapsedTimer clock;
    clock.start();
    Members members;
    for (int n = 0; n < MemberCount; ++n) {
        members.push_back(std::make_unique<Member>());
        Member* m = members.back().get();
        m->Dial(port, n, clock);
        // One newcomer at a time: the host answers each login before it listens again.
        Pump([m] { return m->admitted; }, 15000);
    }
    const int admitted = AdmittedCount(members);
    // The user lists each join sent have arrived everywhere.
    Pump([] { return false; }, 2000);

    std::vector<double> latenciesMs;
    for (auto _ : state) {
        for (int round = 0; round < BroadcastRounds; ++round) {
            Member& speaker = *members[size_t(round % MemberCount)];
            const QString text = QStringLiteral("round %1 line").arg(round);
            for (auto& m : members) {
                m->waitingFor = text;
                m->arrivedNs = -1;
            }
            const qint64 sent = clock.nsecsElapsed();
            speaker.Say(text);
            Pump([&] {
                return std::all_of(members.begin(), members.end(), [&](const auto& m) {
                    return m.get() == &speaker || !m->admitted || m->arrivedNs >= 0;
                });
            });
            for (auto& m : members)
                if (m.get() != &speaker && m->arrivedNs >= 0)
                    latenciesMs.push_back(double(m->arrivedNs - sent) / 1e6);
        }
    }
    const double after = ResidentMiB(host.ProcessId());
    std::sort(latenciesMs.begin(), latenciesMs.end());
    auto percentile = [&](double p) {
        return latenciesMs.empty() ? -1.0 : latenciesMs[size_t(p * double(latenciesMs.size() - 1))];
    };
    state.counters["admitted"] = admitted;
    state.counters["received"] = double(latenciesMs.size());
    state.counters["p50_ms"] = percentile(0.50);
    state.counters["p99_ms"] = percentile(0.99);
    state.counters["host_growth_MiB"] = after - before;
}
BENCHMARK(BM_SessionBroadcast)->Iterations(1)->UseRealTime()->Unit(benchmark::kMillisecond);

// --- The host's memory: join storms, leaving and rejoining, members that do not read --------

// Members dialled spacingMs apart, then given up to 60 s to be let in.
Members Join(quint16 port, int spacingMs, const QElapsedTimer& clock)
{
    Members members;
    for (int n = 0; n < MemberCount; ++n) {
        members.push_back(std::make_unique<Member>());
        members.back()->Dial(port, n, clock);
        Pump([] { return false; }, spacingMs);
    }
    Pump([&] { return AdmittedCount(members) == MemberCount; }, 60000);
    return members;
}

// The host's resident memory once what was sent has settled (the lists of the last
// joins read, its memory of those that left given back).
double SettledMiB(const sessionpeer::PeerProcess& host)
{
    Pump([] { return false; }, 8000);
    return ResidentMiB(host.ProcessId());
}

// A real host (session-peer) and 255 members of this process, each phase's growth
// of the host's resident memory over its idle size: the members join within 3 s
// (storm), all leave (left), join and leave twice more (rejoin_left), join 30 ms
// apart (paced), then all but 5 stop reading while those 5 say 4 KiB lines as fast
// as their budget lets them for 15 s (slow_peak, the most seen; slow_kept, the
// members still in when it ends).
void BM_HostMemory(benchmark::State& state)
{
    const quint16 port = FreePort();
    const std::unique_ptr<sessionpeer::PeerProcess> started = StartHost(port, state);
    if (!started)
        return;
    sessionpeer::PeerProcess& host = *started;
    QElapsedTimer clock;
    clock.start();
    const double idle = SettledMiB(host);
    for (auto _ : state) {
        Members members = Join(port, 3000 / MemberCount, clock);
        state.counters["storm_admitted"] = AdmittedCount(members);
        state.counters["storm_MiB"] = SettledMiB(host) - idle;
        members.clear();
        state.counters["left_MiB"] = SettledMiB(host) - idle;
        for (int round = 0; round < 2; ++round) {
            members = Join(port, 3000 / MemberCount, clock);
            members.clear();
        }
        state.counters["rejoin_left_MiB"] = SettledMiB(host) - idle;
        members = Join(port, 30, clock);
        state.counters["paced_MiB"] = SettledMiB(host) - idle;

        constexpr int Speakers = 5;
        for (size_t n = Speakers; n < members.size(); ++n)
            members[n]->StopReading();
        const QString line = QString(4000, QLatin1Char('w'));
        double peak = 0;
        QElapsedTimer slow;
        slow.start();
        while (slow.elapsed() < 15000) {
            for (int n = 0; n < Speakers; ++n)
                members[size_t(n)]->Say(line);
            Pump([] { return false; }, 1000 / 32);
            peak = std::max(peak, ResidentMiB(host.ProcessId()));
        }
        // The host's own list: a member that does not read cannot tell it was closed.
        const int kept = int(host.Ask(QStringLiteral("users")).count(QLatin1Char(',')));
        state.counters["slow_peak_MiB"] = peak - idle;
        state.counters["slow_kept"] = kept;
        members.clear();
        state.counters["slow_left_MiB"] = SettledMiB(host) - idle;
    }
    state.counters["idle_MiB"] = idle;
}
BENCHMARK(BM_HostMemory)->Iterations(1)->UseRealTime()->Unit(benchmark::kMillisecond);

} // namespace
