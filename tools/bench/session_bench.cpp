// The peer session on loopback, run by hand:
//   build/tools/bench/session_bench [--benchmark_filter=...]
// The host is always a real Brontal host (the session-peer tool) in a process of
// its own; the members that read and send are the session-members tool, another
// process, so neither the bench's own thread nor the members' reading runs on
// the host's cores.
// - BM_SessionRoundTrip: a member session of this process against the host
//   process, its round trip as the round-trip tests make it, in pairs with a plain
//   Qt socket of this process against a plain Qt ping-pong server process
//   (ping-pong) trading the same framed texts; prints the ratio of the two rates
//   (session / raw; goal 0.8 or more).
// - BM_SessionBroadcast: the host pinned to two cores (taskset), 255 members in
//   the members process on the other cores; one member says a line and the time
//   until each of the 254 others has it is taken on the system's monotonic clock;
//   7 batches of 20 lines, the p50 and p99 of each batch (goal: p99 50 ms at most).
// - BM_GroupRunThroughWindow: the host's window on two cores (taskset), 255
//   members in the members process on the others, a group run (each member 24
//   scores); meanwhile the host's user types a line every 100 ms. Every score
//   delivered (had of due), the window's longest event-loop pause (goal 200 ms at
//   most), and each typed line's delay until each member had it, p50/p99/max (goal
//   p99 250 ms at most); then all members leave at once, and the window's
//   longest pause as they go; 7 rounds (or SESSION_BENCH_ROUNDS). The window
//   shows on an X server of the bench's own (Xvfb, with openbox when installed)
//   and its pauses are the longest waits for the answer to a _NET_WM_PING sent
//   from outside; the window's own timer's figure is printed beside them.
// - BM_HostMemory: a real host and 255 members of this process: the host's
//   resident memory over its idle size after a join storm, after all left, after
//   two more rounds of joining and leaving, after joins 30 ms apart, and at its
//   most while 250 members do not read what 5 others say.
// - BM_HostMemoryUnderTraffic: a host and the members process, 7 rounds (or
//   SESSION_BENCH_ROUNDS) of: a group run of 255 members (24 scores each) and the
//   host's memory once it settled; 200 members that never read while 10 send scores
//   with a 4 KB field 5 times a second (45 read); one member sending 24 scores with
//   a 500,000-character field in one write to 30 readers; one member sending 300
//   comments of 1 MB to 30 readers. For each the host's growth over its idle size at
//   its most, once settled, and after the members left (goal: within 100 MB, back
//   near idle), and how many members of each kind were still connected.
// - BM_SessionNames (phase "names"): the host pinned to two cores, 254 members of
//   the members process joining with names of their own and, on a fresh host,
//   with names that look like one another's: the time until all were in and the
//   host's processor time for each, and no two names alike in the list; then 200
//   of them asking for look-alikes once a second while a pair talks (its p99, the
//   host's share of a core).
// - BM_SessionFloods: the host pinned to two cores (taskset), the members in their
//   own process on the others; each phase against a fresh host. long_lines: 100
//   readers, a pair, and 5 members saying 60,000-byte chat lines as fast as their
//   connections take them while the pair says 412 lines 25 ms apart; the host's
//   growth over idle at its most and after the members left (goal: 100 MB at most,
//   back near idle) and how many of the pair's lines arrived (goal: all).
//   non_readers: 210 members that never read, 5 sending scores with 128-character
//   fields 30 times a second, 40 that read; 7 batches of 20 lines said between
//   readers, the p50 and p99 of each (goal: p99 100 ms at most).
// - BM_SessionBudgets: the host pinned as above; members at their budget's edge
//   with 4,000-byte lines, members keeping their connections full of 20-byte
//   lines, and members sending bytes with no end of message, each beside a pair
//   that talks (see the function).
// The benches that pin the host refuse to run, saying so, where fewer than four
// cores may be used. SESSION_BENCH_PEER runs another build's session-peer as the host.
#include "network/framing.h"
#include "network/user_names.h"
#include "network/session_rig.h"
#include "paired_ratio.h"
#include "session-peer/peer_process.h"
#include "support/staged_modules.h"
#include "window_ping.h"

#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QElapsedTimer>
#include <QFile>
#include <QProcess>
#include <QTcpServer>
#include <QTcpSocket>
#include <algorithm>
#include <benchmark/benchmark.h>
#include <chrono>
#include <cstdio>
#include <functional>
#include <memory>
#include <string>
#include <sched.h>
#include <unistd.h>
#include <utility>
#include <vector>

namespace {

const QHostAddress Loopback(QStringLiteral("127.0.0.1"));
constexpr int MemberCount = 255;
constexpr int BroadcastRounds = 20;
constexpr int BroadcastBatches = 7;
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

// A plain QTcpSocket of this process and the ping-pong server process trading
// the same framed "ping"/"ring" texts the session sends, nothing else in between.
class RawPingPong {
public:
    bool Open()
    {
        server.setProgram(QStringLiteral(PING_PONG));
        server.start();
        if (!server.waitForStarted(10000) || !server.waitForReadyRead(10000))
            return false;
        const quint16 port = quint16(server.readLine().trimmed().toUInt());
        client.connectToHost(Loopback, port);
        if (!client.waitForConnected(10000))
            return false;
        QObject::connect(&client, &QTcpSocket::readyRead, &client, [this] {
            for (const QString& message : atClient.Append(client.readAll()))
                answered = answered || message.startsWith(QLatin1String("ring"));
        });
        return true;
    }
    ~RawPingPong()
    {
        client.abort();
        server.kill();
        server.waitForFinished(5000);
    }
    bool Trip()
    {
        answered = false;
        client.write(ping);
        return Pump([&] { return answered; });
    }

private:
    QProcess server;
    QTcpSocket client;
    const QByteArray ping = network::EncodeNetMessage(QStringLiteral("ping") + NumberedId(1));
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

std::unique_ptr<sessionpeer::PeerProcess> StartHost(
    quint16 port, benchmark::State& state, const QString& cpus = {}, const QString& display = {});

// A member session of this process (the network tests' rig) against a host
// process, its round trip as the round-trip tests make it (ping pending, "ping" to
// the host, wait for its "ring"), in pairs with the raw ping-pong; the ratio is
// the session's rate over the raw one.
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
    const quint16 port = FreePort();
    const std::unique_ptr<sessionpeer::PeerProcess> host = StartHost(port, state);
    if (!host)
        return;
    network::test::SessionRig member(QStringLiteral("Member"), NumberedId(2));
    member.session->SetConnectTarget(QStringLiteral("127.0.0.1"), port, false);
    member.session->JoinServer(-2);
    if (!Pump([&] { return member.tables.userList.CellOr(0, 1) == QLatin1String("Member"); })) {
        state.SkipWithError("the member was not admitted");
        return;
    }
    RawPingPong raw;
    if (!raw.Open()) {
        state.SkipWithError("the ping-pong server did not answer (build ping-pong)");
        return;
    }
    // As a run does before its tests: the host answers a running member's round trips at once.
    member.session->SendNetMessage(QStringLiteral("busy") + member.session->PeerId(), -1, -1);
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
            socket.write(network::test::MemberLogin(id, QStringLiteral("Member%1").arg(n)));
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

// A real Brontal host on port, on the given cores when cpus names some (a
// taskset list), its window on display when one is named; none (the run
// skipped) when it does not start.
std::unique_ptr<sessionpeer::PeerProcess> StartHost(
    quint16 port, benchmark::State& state, const QString& cpus, const QString& display)
{
    QStringList arguments { QStringLiteral("--name"), QStringLiteral("Host"), QStringLiteral("--host"), QString::number(port) };
    // SESSION_BENCH_PEER names another build's session-peer, to set the two side by side.
    QString program = qEnvironmentVariable("SESSION_BENCH_PEER", QStringLiteral(SESSION_PEER));
    if (!cpus.isEmpty()) {
        arguments = QStringList { QStringLiteral("-c"), cpus, program } + arguments;
        program = QStringLiteral("taskset"); // it becomes the host, same process
    }
    auto host = std::make_unique<sessionpeer::PeerProcess>(program, arguments, 120000, display);
    if (host->Started())
        return host;
    state.SkipWithError("the host did not start (build session-peer)");
    return nullptr;
}

int AdmittedCount(const Members& members)
{
    return int(std::count_if(members.begin(), members.end(), [](const auto& m) { return m->admitted; }));
}

// The cores this process may use, split into two for the host (the last two) and
// the rest for the members. With fewer than four the figures would not be the
// host's own: the run is refused, saying why.
bool SplitCores(benchmark::State& state, QString& hostCores, QString& memberCores)
{
    cpu_set_t set;
    CPU_ZERO(&set);
    std::vector<int> cores;
    if (sched_getaffinity(0, sizeof set, &set) == 0)
        for (int cpu = 0; cpu < CPU_SETSIZE; ++cpu)
            if (CPU_ISSET(cpu, &set))
                cores.push_back(cpu);
    if (cores.size() < 4) {
        static std::string why; // the benchmark keeps the pointer
        why = "not run: the host needs two cores of its own and the members the others, but only "
            + std::to_string(cores.size()) + " may be used";
        std::fprintf(stderr, "%s\n", why.c_str());
        state.SkipWithError(why.c_str());
        return false;
    }
    QStringList host, rest;
    for (size_t n = 0; n < cores.size(); ++n)
        (n + 2 >= cores.size() ? host : rest).append(QString::number(cores[n]));
    hostCores = host.join(QLatin1Char(','));
    memberCores = rest.join(QLatin1Char(','));
    std::fprintf(stderr, "host on cores %s, members on %s\n", qPrintable(hostCores), qPrintable(memberCores));
    return true;
}

// The session-members tool: a process of members driven one command at a time.
class MemberProcess {
public:
    explicit MemberProcess(const QString& cpus = {})
    {
        if (cpus.isEmpty()) {
            process.setProgram(QStringLiteral(SESSION_MEMBERS));
        } else {
            process.setProgram(QStringLiteral("taskset"));
            process.setArguments({ QStringLiteral("-c"), cpus, QStringLiteral(SESSION_MEMBERS) });
        }
        process.setProcessChannelMode(QProcess::ForwardedErrorChannel);
        process.start();
        started = process.waitForStarted(10000) && Answer() == QLatin1String("ready");
    }
    ~MemberProcess()
    {
        if (process.state() != QProcess::NotRunning) {
            process.write("quit\n");
            if (!process.waitForFinished(10000))
                process.kill();
            process.waitForFinished(5000);
        }
    }
    bool Started() const { return started; }
    // The command's answer line; meanwhile sample runs every 50 ms.
    QString Ask(const QString& command, const std::function<void()>& sample = {})
    {
        process.write((command + QLatin1Char('\n')).toUtf8());
        return Answer(sample);
    }

private:
    QString Answer(const std::function<void()>& sample = {})
    {
        QDeadlineTimer deadline(300000);
        while (!process.canReadLine()) {
            if (deadline.hasExpired() || process.state() == QProcess::NotRunning)
                return QStringLiteral("no answer");
            process.waitForReadyRead(50);
            if (sample)
                sample();
        }
        return QString::fromUtf8(process.readLine()).trimmed();
    }

    QProcess process;
    bool started = false;
};

// p of the sorted values (0 to 1).
double Percentile(const std::vector<double>& sorted, double p)
{
    return sorted.empty() ? -1.0 : sorted[size_t(p * double(sorted.size() - 1))];
}

void ReportSpread(benchmark::State& state, const std::string& name, const std::vector<double>& figures, const char* unit)
{
    if (figures.empty())
        return;
    std::vector<double> sorted = figures;
    std::sort(sorted.begin(), sorted.end());
    state.counters[name] = PairedRatio::MedianOf(sorted);
    state.counters[name + "_low"] = sorted.front();
    state.counters[name + "_high"] = sorted.back();
    std::fprintf(stderr, "%s: median %.2f %s (%.2f to %.2f over %zu)\n", name.c_str(), PairedRatio::MedianOf(sorted),
        unit, sorted.front(), sorted.back(), sorted.size());
}

// One line to 255 members: the host on two cores of its own, the members in
// their own process on the others.
void BM_SessionBroadcast(benchmark::State& state)
{
    QString hostCores, memberCores;
    if (!SplitCores(state, hostCores, memberCores))
        return;
    const quint16 port = FreePort();
    const std::unique_ptr<sessionpeer::PeerProcess> started = StartHost(port, state, hostCores);
    if (!started)
        return;
    sessionpeer::PeerProcess& host = *started;
    Pump([] { return false; }, 1000);
    const double before = ResidentMiB(host.ProcessId());
    MemberProcess members(memberCores);
    if (!members.Started()) {
        state.SkipWithError("the members did not start (build session-members)");
        return;
    }
    const int admitted = members.Ask(QStringLiteral("join %1 %2 5").arg(port).arg(MemberCount)).mid(3).toInt();
    std::fprintf(stderr, "%d admitted\n", admitted);

    std::vector<double> all, p50s, p99s;
    qint64 missing = 0;
    for (auto _ : state) {
        for (int batch = 0; batch < BroadcastBatches; ++batch) {
            std::vector<double> latencies;
            for (int round = 0; round < BroadcastRounds; ++round) {
                const int speaker = (batch * BroadcastRounds + round) % MemberCount;
                const QStringList answer
                    = members.Ask(QStringLiteral("say %1 batch %2 round %3").arg(speaker).arg(batch).arg(round))
                          .split(QLatin1Char(' '), Qt::SkipEmptyParts);
                missing += (MemberCount - 1) - (answer.size() - 1);
                for (int n = 1; n < answer.size(); ++n)
                    latencies.push_back(answer[n].toDouble() / 1000.0);
                // The line has settled everywhere before the next.
                Pump([] { return false; }, 20);
            }
            std::sort(latencies.begin(), latencies.end());
            p50s.push_back(Percentile(latencies, 0.50));
            p99s.push_back(Percentile(latencies, 0.99));
            all.insert(all.end(), latencies.begin(), latencies.end());
            std::fprintf(stderr, "batch %d: p50 %.2f ms, p99 %.2f ms, max %.2f ms\n", batch + 1, p50s.back(),
                p99s.back(), latencies.empty() ? -1.0 : latencies.back());
        }
    }
    std::sort(all.begin(), all.end());
    state.counters["admitted"] = admitted;
    state.counters["received"] = double(all.size());
    state.counters["missing"] = double(missing);
    state.counters["p50_ms_all"] = Percentile(all, 0.50);
    state.counters["p99_ms_all"] = Percentile(all, 0.99);
    ReportSpread(state, "p50_ms", p50s, "ms");
    ReportSpread(state, "p99_ms", p99s, "ms (goal 50 or less)");
    state.counters["host_growth_MiB"] = ResidentMiB(host.ProcessId()) - before;
}
BENCHMARK(BM_SessionBroadcast)->Iterations(1)->UseRealTime()->Unit(benchmark::kMillisecond);

// --- A group run through the host's window, with lines typed in it meanwhile -------------

int Rounds();

qint64 SteadyNs()
{
    // The system's monotonic clock, as the members process reads it.
    return std::chrono::duration_cast<std::chrono::nanoseconds>(std::chrono::steady_clock::now().time_since_epoch())
        .count();
}

// The host's window's longest pause since the last look: seen from outside (the
// longest wait for the answer to a _NET_WM_PING, the window on an X server of
// the bench's own), and by the window's own timer, printed beside it.
class WindowPauses {
public:
    WindowPauses(const QString& display, sessionpeer::PeerProcess& host)
        : host(host)
        , probe(display, host.Ask(QStringLiteral("window")).mid(3).toUInt())
    {
    }
    bool Ready() const { return probe.Ready(); }
    void Restart()
    {
        host.Ask(QStringLiteral("stall"));
        probe.TakeLongest();
    }
    // From outside, then by the window's own timer.
    std::pair<double, double> Take()
    {
        const double own = host.Ask(QStringLiteral("stall")).mid(3).toDouble();
        return { probe.TakeLongest(), own };
    }

private:
    sessionpeer::PeerProcess& host;
    windowping::Probe probe;
};

// An X server for the host's window, or the run skipped, saying why.
bool OpenDisplay(benchmark::State& state, const windowping::PrivateDisplay& display)
{
    if (!display.Name().isEmpty())
        return true;
    std::fprintf(stderr, "not run: no X server (Xvfb) could be started for the host's window\n");
    state.SkipWithError("no X server (Xvfb) for the host's window");
    return false;
}

void BM_GroupRunThroughWindow(benchmark::State& state)
{
    constexpr qint64 TypeEveryNs = 100'000'000;
    QString hostCores, memberCores;
    if (!SplitCores(state, hostCores, memberCores))
        return;
    const windowping::PrivateDisplay display;
    if (!OpenDisplay(state, display))
        return;
    std::vector<double> stalls, ownStalls, p50s, p99s, maxima, leaves, ownLeaves;
    qint64 had = 0, due = 0, linesMissing = 0;
    for (auto _ : state) {
        for (int round = 0; round < Rounds(); ++round) {
            const quint16 port = FreePort();
            const std::unique_ptr<sessionpeer::PeerProcess> started = StartHost(port, state, hostCores, display.Name());
            if (!started)
                return;
            sessionpeer::PeerProcess& host = *started;
            WindowPauses pauses(display.Name(), host);
            if (!pauses.Ready()) {
                state.SkipWithError("the host's window could not be pinged");
                return;
            }
            MemberProcess members(memberCores);
            if (!members.Started()) {
                state.SkipWithError("the members did not start (build session-members)");
                return;
            }
            const int admitted
                = members.Ask(QStringLiteral("join %1 %2 5").arg(port).arg(MemberCount)).mid(3).toInt();
            pauses.Restart(); // the joins' pauses are not the run's
            std::vector<qint64> typedAt;
            qint64 nextLine = SteadyNs();
            const auto type = [&] {
                if (SteadyNs() < nextLine)
                    return;
                typedAt.push_back(SteadyNs());
                host.Send(QStringLiteral("say typed %1").arg(typedAt.size() - 1));
                nextLine += TypeEveryNs;
            };
            const QStringList ran = members.Ask(QStringLiteral("run 0 %1").arg(MemberCount), type)
                                        .split(QLatin1Char(' '), Qt::SkipEmptyParts);
            // A second more of lines, the run's last scores settling.
            const qint64 after = SteadyNs() + 1'000'000'000;
            while (SteadyNs() < after) {
                type();
                Pump([] { return false; }, 10);
            }
            for (size_t n = 0; n < typedAt.size(); ++n)
                host.Answer();
            const auto [stall, ownStall] = pauses.Take();
            Pump([] { return false; }, 500); // the last lines arrive
            const QStringList typed = members.Ask(QStringLiteral("typed")).split(QLatin1Char(' '), Qt::SkipEmptyParts);
            std::vector<double> delays;
            qint64 seen = 0;
            for (int n = 1; n < typed.size(); ++n) {
                const size_t line = typed[n].section(QLatin1Char(':'), 0, 0).toULong();
                if (line >= typedAt.size())
                    continue;
                for (const QString& stamp : typed[n].section(QLatin1Char(':'), 1).split(QLatin1Char(','), Qt::SkipEmptyParts)) {
                    delays.push_back(double(stamp.toLongLong() - typedAt[line]) / 1e6);
                    ++seen;
                }
            }
            std::sort(delays.begin(), delays.end());
            // Then the whole group leaves at once.
            pauses.Restart();
            members.Ask(QStringLiteral("leave"));
            Pump([] { return false; }, 3000);
            const auto [leave, ownLeave] = pauses.Take();
            leaves.push_back(leave);
            ownLeaves.push_back(ownLeave);
            const qint64 roundHad = ran.value(1).toLongLong(), roundDue = ran.value(2).toLongLong();
            had += roundHad;
            due += roundDue;
            linesMissing += qint64(typedAt.size()) * MemberCount - seen;
            stalls.push_back(stall);
            ownStalls.push_back(ownStall);
            p50s.push_back(Percentile(delays, 0.50));
            p99s.push_back(Percentile(delays, 0.99));
            maxima.push_back(delays.empty() ? -1.0 : delays.back());
            std::fprintf(stderr,
                "round %d: %d admitted, %lld of %lld scores delivered; longest pause %.0f ms (own timer %.0f); %zu "
                "lines typed, delay p50 %.1f ms, p99 %.1f ms, max %.1f ms (%lld arrivals missing); longest pause as all "
                "left %.0f ms (own timer %.0f)\n",
                round + 1, admitted, roundHad, roundDue, stall, ownStall, typedAt.size(), p50s.back(), p99s.back(),
                maxima.back(), qint64(typedAt.size()) * MemberCount - seen, leaves.back(), ownLeaves.back());
        }
    }
    state.counters["scores_had"] = double(had);
    state.counters["scores_due"] = double(due);
    state.counters["line_arrivals_missing"] = double(linesMissing);
    ReportSpread(state, "longest_pause_ms", stalls, "ms, pinged from outside (goal 200 or less)");
    ReportSpread(state, "own_timer_pause_ms", ownStalls, "ms, by the window's own timer");
    ReportSpread(state, "typed_p50_ms", p50s, "ms");
    ReportSpread(state, "typed_p99_ms", p99s, "ms (goal 250 or less)");
    ReportSpread(state, "typed_max_ms", maxima, "ms");
    ReportSpread(state, "leave_pause_ms", leaves, "ms, pinged from outside (goal 200 or less)");
    ReportSpread(state, "own_timer_leave_pause_ms", ownLeaves, "ms, by the window's own timer");
}
BENCHMARK(BM_GroupRunThroughWindow)->Iterations(1)->UseRealTime()->Unit(benchmark::kMillisecond);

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

// --- The host's memory under traffic, with the members in their own process ----------

int Rounds()
{
    const int rounds = qEnvironmentVariableIntValue("SESSION_BENCH_ROUNDS");
    return rounds > 0 ? rounds : 7;
}

// Whether the phase named runs: SESSION_BENCH_PHASES lists those to run, by name
// and comma-separated; without it every phase runs.
bool PhaseRuns(const char* name)
{
    const QString phases = qEnvironmentVariable("SESSION_BENCH_PHASES");
    return phases.isEmpty() || phases.split(QLatin1Char(',')).contains(QLatin1String(name));
}

// The numbers of an "ok A B ..." answer.
std::vector<int> Numbers(const QString& answer)
{
    std::vector<int> numbers;
    const QStringList words = answer.split(QLatin1Char(' '), Qt::SkipEmptyParts);
    for (int n = 1; n < words.size(); ++n)
        numbers.push_back(words[n].toInt());
    return numbers;
}

// One phase's figures over the rounds.
struct Phase {
    std::string name;
    std::vector<double> peak, settled, left;
    std::vector<std::string> kept; // who was still connected, round by round

    void Report(benchmark::State& state) const
    {
        ReportSpread(state, name + "_peak_MiB", peak, "MiB over idle at most (goal 100 or less)");
        ReportSpread(state, name + "_settled_MiB", settled, "MiB over idle once settled");
        ReportSpread(state, name + "_left_MiB", left, "MiB over idle after all left");
        for (size_t n = 0; n < kept.size(); ++n)
            std::fprintf(stderr, "%s round %zu: %s\n", name.c_str(), n + 1, kept[n].c_str());
    }
};

// Rounds of four phases, each round against a fresh host (growth over that
// host's idle size), each phase with fresh members: a group run of 255 members;
// 200 members that never read while 10 send scores with a 4 KB field 5 times a
// second for 15 s and 45 read; a member sending 24 scores with a
// 500,000-character field in one write to 30 readers; a member sending 300
// comments of 1 MB to 30 readers. What one phase leaves behind counts in the next.
void BM_HostMemoryUnderTraffic(benchmark::State& state)
{
    const int trafficMs = 15000;
    Phase run, traffic, bomb, queue;
    run.name = "group_run";
    traffic.name = "score_traffic";
    bomb.name = "score_bomb";
    queue.name = "large_queue";
    std::vector<double> idles;
    for (auto _ : state) {
        for (int round = 0; round < Rounds(); ++round) {
            const quint16 port = FreePort();
            const std::unique_ptr<sessionpeer::PeerProcess> host = StartHost(port, state);
            if (!host)
                return;
            const qint64 pid = host->ProcessId();
            const double idle = SettledMiB(*host);
            idles.push_back(idle);
            double peak = 0;
            const auto sample = [&] { peak = std::max(peak, ResidentMiB(pid)); };
            const auto phase = [&](Phase& p, const std::function<void(MemberProcess&)>& load) {
                MemberProcess members;
                if (!members.Started()) {
                    state.SkipWithError("the members did not start (build session-members)");
                    return false;
                }
                peak = 0;
                load(members);
                Pump([] { return false; }, 1000);
                sample();
                p.peak.push_back(peak - idle);
                p.settled.push_back(SettledMiB(*host) - idle);
                members.Ask(QStringLiteral("leave"));
                p.left.push_back(SettledMiB(*host) - idle);
                // Each round as it ends, so a cut-short run still tells what it saw.
                std::fprintf(stderr, "%s: at most %.1f, settled %.1f, after leaving %.1f MiB over idle; %s\n",
                    p.name.c_str(), p.peak.back(), p.settled.back(), p.left.back(),
                    p.kept.empty() ? "" : p.kept.back().c_str());
                return true;
            };
            const auto join = [&](MemberProcess& members, int count) {
                const std::vector<int> n = Numbers(members.Ask(QStringLiteral("join %1 %2 5").arg(port).arg(count), sample));
                return n.empty() ? 0 : n.front();
            };
            const auto kept = [&](MemberProcess& members, int from, int to) {
                const std::vector<int> n = Numbers(members.Ask(QStringLiteral("state %1 %2").arg(from).arg(to)));
                if (n.size() < 2)
                    return QStringLiteral("unknown (the members did not answer)");
                return QStringLiteral("%1 of %2 connected, %3 told a reason").arg(n[0]).arg(to - from).arg(n[1]);
            };
            bool ok = phase(run, [&](MemberProcess& members) {
                const int admitted = join(members, MemberCount);
                QElapsedTimer took;
                took.start();
                members.Ask(QStringLiteral("run 0 %1").arg(MemberCount), sample);
                run.kept.push_back(QStringLiteral("%1 admitted, every score read in %2 ms; members: %3")
                        .arg(admitted)
                        .arg(took.elapsed())
                        .arg(kept(members, 0, MemberCount))
                        .toStdString());
            });
            ok = ok && phase(traffic, [&](MemberProcess& members) {
                const int admitted = join(members, MemberCount);
                members.Ask(QStringLiteral("stop 0 200"));
                members.Ask(QStringLiteral("scores 200 210 4000 5 %1").arg(trafficMs), sample);
                traffic.kept.push_back(QStringLiteral("%1 admitted; non-readers: %2; senders: %3; readers: %4")
                        .arg(admitted)
                        .arg(kept(members, 0, 200), kept(members, 200, 210), kept(members, 210, MemberCount))
                        .toStdString());
            });
            ok = ok && phase(bomb, [&](MemberProcess& members) {
                join(members, 31);
                members.Ask(QStringLiteral("bomb 0 24 500000"));
                QElapsedTimer watch;
                watch.start();
                while (watch.elapsed() < 6000)
                    Pump(
                        [&] {
                            sample();
                            return false;
                        },
                        50);
                bomb.kept.push_back(QStringLiteral("sender: %1; readers: %2")
                        .arg(kept(members, 0, 1), kept(members, 1, 31))
                        .toStdString());
            });
            ok = ok && phase(queue, [&](MemberProcess& members) {
                join(members, 31);
                members.Ask(QStringLiteral("big 0 300 1000000"));
                QElapsedTimer watch;
                watch.start();
                while (watch.elapsed() < 12000)
                    Pump(
                        [&] {
                            sample();
                            return false;
                        },
                        50);
                queue.kept.push_back(QStringLiteral("sender: %1; readers: %2")
                        .arg(kept(members, 0, 1), kept(members, 1, 31))
                        .toStdString());
            });
            if (!ok)
                return;
            std::fprintf(stderr, "round %d done (idle %.1f MiB)\n", round + 1, idle);
        }
    }
    ReportSpread(state, "idle_MiB", idles, "MiB");
    for (const Phase* p : { &run, &traffic, &bomb, &queue })
        p->Report(state);
}
BENCHMARK(BM_HostMemoryUnderTraffic)->Iterations(1)->UseRealTime()->Unit(benchmark::kMillisecond);

// --- Names: members asking for names that look like another's ------------------------------

double ProcessorSeconds(qint64 pid);
int At(const std::vector<int>& numbers, size_t n);

// Pairs of names in the list that look the same (by the session's keys), and
// how many names it holds.
std::pair<int, int> LookAlikePairs(const QString& listText)
{
    core::TextTable list;
    if (!core::SplitTable(QStringView(listText), list, 1024) || list.Columns() != 2)
        return { -1, 0 };
    std::vector<network::NameKey> keys;
    for (int row = 0; row < list.Rows(); ++row)
        if (!list.Cell(0, row).isEmpty())
            keys.push_back(network::KeyOfName(list.Cell(0, row)));
    int pairs = 0;
    for (size_t a = 0; a < keys.size(); ++a)
        for (size_t b = a + 1; b < keys.size(); ++b)
            pairs += keys[a].SameAs(keys[b]) ? 1 : 0;
    return { pairs, int(keys.size()) };
}

// Rounds of the phase "names", each part against a fresh host on two cores of its
// own, the members in their own process on the others:
// - 254 members joining 5 ms apart with names of their own, then, on another
//   host, 254 asking for names that look like "Alice" (the same letters in other
//   cases and scripts, with characters that are never drawn or turn the text): the
//   time until all were let in and the host's processor seconds for each; how
//   many look-alikes the host named; a reader's list then holds no two names that
//   look the same (goal 0 pairs).
// - then 200 of them each asking once a second for a look-alike of a name that is
//   taken while a pair says 400 lines 32 ms apart: the pair's p99 (goal 100 ms at
//   most) and the host's share of a core meanwhile.
void BM_SessionNames(benchmark::State& state)
{
    if (!PhaseRuns("names"))
        return;
    QString hostCores, memberCores;
    if (!SplitCores(state, hostCores, memberCores))
        return;
    constexpr int Joining = 254;
    constexpr int PairLines = 400;
    std::vector<double> plainMs, plainProcessor, alikeMs, alikeProcessor, pairs, p99, renameProcessor;
    const auto join = [&](const QString& command, std::vector<double>& ms, std::vector<double>& processor,
                          const std::function<void(sessionpeer::PeerProcess&, MemberProcess&, quint16,
                              const std::vector<int>&)>& then) {
        const quint16 port = FreePort();
        const std::unique_ptr<sessionpeer::PeerProcess> host = StartHost(port, state, hostCores);
        if (!host)
            return false;
        MemberProcess members(memberCores);
        if (!members.Started()) {
            state.SkipWithError("the members did not start (build session-members)");
            return false;
        }
        const double before = ProcessorSeconds(host->ProcessId());
        QElapsedTimer wall;
        wall.start();
        const std::vector<int> admitted = Numbers(members.Ask(command.arg(port).arg(Joining)));
        // The answer waits a second past the last admission for the last lists.
        ms.push_back(double(wall.elapsed() - 1000));
        processor.push_back(ProcessorSeconds(host->ProcessId()) - before);
        if (then)
            then(*host, members, port, admitted);
        members.Ask(QStringLiteral("leave"));
        return true;
    };
    for (auto _ : state) {
        for (int round = 0; round < Rounds(); ++round) {
            bool ok = join(QStringLiteral("join %1 %2 5"), plainMs, plainProcessor, {});
            ok = ok && join(QStringLiteral("lookalikes %1 %2 5"), alikeMs, alikeProcessor,
                [&](sessionpeer::PeerProcess& host, MemberProcess& members, quint16 port, const std::vector<int>& admitted) {
                    network::test::RawPeer reader;
                    int same = -1, listed = 0;
                    if (reader.Connect(port)) {
                        reader.Login(NumberedId(5000), QStringLiteral("Reader"));
                        if (reader.WaitFor(QStringLiteral("urin"))
                            && network::test::WaitUntil([&] { return reader.LastPayload(QStringLiteral("upul")).contains(QStringLiteral("Reader")); }))
                            std::tie(same, listed) = LookAlikePairs(reader.LastPayload(QStringLiteral("upul")));
                    }
                    pairs.push_back(same);
                    members.Ask(QStringLiteral("renaming 0 200 1"));
                    const double before = ProcessorSeconds(host.ProcessId());
                    QElapsedTimer wall;
                    wall.start();
                    const std::vector<int> n
                        = Numbers(members.Ask(QStringLiteral("pair 200 201 %1 32").arg(PairLines)));
                    const double share
                        = 100.0 * (ProcessorSeconds(host.ProcessId()) - before) / (double(wall.elapsed()) / 1000.0);
                    members.Ask(QStringLiteral("calm"));
                    const std::vector<int> open = Numbers(members.Ask(QStringLiteral("state 0 %1").arg(Joining)));
                    p99.push_back(At(n, 2) / 1000.0);
                    renameProcessor.push_back(share);
                    std::fprintf(stderr,
                        "names round %d: plain join %.0f ms, host %.2f s; look-alikes %d admitted, %d named, in "
                        "%.0f ms, host %.2f s; reader's list %d names, %d pairs alike; renaming: pair %d of %d "
                        "lines, p50 %.1f ms, p99 %.1f ms, host %.1f%% of a core; %d of %d still connected\n",
                        round + 1, plainMs.back(), plainProcessor.back(), At(admitted, 0), At(admitted, 1),
                        alikeMs.back(), alikeProcessor.back(), listed, same, At(n, 0), PairLines, At(n, 1) / 1000.0,
                        At(n, 2) / 1000.0, share, At(open, 0), Joining);
                });
            if (!ok)
                return;
        }
    }
    ReportSpread(state, "names_plain_join_ms", plainMs, "ms, 254 members 5 ms apart");
    ReportSpread(state, "names_plain_join_host_s", plainProcessor, "s of the host's processor");
    ReportSpread(state, "names_lookalike_join_ms", alikeMs, "ms, 254 members 5 ms apart");
    ReportSpread(state, "names_lookalike_join_host_s", alikeProcessor, "s of the host's processor");
    ReportSpread(state, "names_lookalike_pairs", pairs, "pairs of listed names alike (goal 0)");
    ReportSpread(state, "names_renaming_pair_p99_ms", p99, "ms (goal 100 or less)");
    ReportSpread(state, "names_renaming_host_pct", renameProcessor, "% of a core");
}
BENCHMARK(BM_SessionNames)->Iterations(1)->UseRealTime()->Unit(benchmark::kMillisecond);

// --- Floods of long lines, and members that never read, with the host on two cores --------

// The nth number of an answer, or -1.
int At(const std::vector<int>& numbers, size_t n)
{
    return n < numbers.size() ? numbers[n] : -1;
}

void BM_SessionFloods(benchmark::State& state)
{
    QString hostCores, memberCores;
    if (!SplitCores(state, hostCores, memberCores))
        return;
    const auto answer = [](MemberProcess& members, const QString& command, const std::function<void()>& sample = {}) {
        const std::vector<int> n = Numbers(members.Ask(command, sample));
        return n.empty() ? -1 : n.front();
    };
    for (auto _ : state) {
        {
            const quint16 port = FreePort();
            const std::unique_ptr<sessionpeer::PeerProcess> host = StartHost(port, state, hostCores);
            if (!host)
                return;
            const double idle = SettledMiB(*host);
            double peak = 0;
            const auto sample = [&] { peak = std::max(peak, ResidentMiB(host->ProcessId())); };
            MemberProcess members(memberCores);
            if (!members.Started()) {
                state.SkipWithError("the members did not start (build session-members)");
                return;
            }
            // Readers 0 to 99, the pair 100 and 101, the flooders 102 to 106.
            const int admitted = answer(members, QStringLiteral("join %1 107 5").arg(port), sample);
            members.Ask(QStringLiteral("flood 102 107 60000"));
            QElapsedTimer took;
            took.start();
            const int got = answer(members, QStringLiteral("pair 100 101 412 25"), sample);
            const qint64 pairMs = took.elapsed();
            members.Ask(QStringLiteral("calm"));
            Pump(
                [&] {
                    sample();
                    return false;
                },
                2000);
            const std::vector<int> readers = Numbers(members.Ask(QStringLiteral("state 0 100")));
            const std::vector<int> flooders = Numbers(members.Ask(QStringLiteral("state 102 107")));
            const double settled = SettledMiB(*host) - idle;
            members.Ask(QStringLiteral("leave"));
            const double left = SettledMiB(*host) - idle;
            state.counters["long_lines_admitted"] = admitted;
            state.counters["long_lines_pair_got"] = got;
            state.counters["long_lines_peak_MiB"] = peak - idle;
            state.counters["long_lines_settled_MiB"] = settled;
            state.counters["long_lines_left_MiB"] = left;
            std::fprintf(stderr,
                "long_lines: %d admitted; the pair's lines %d of 412 in %lld ms; host at most %.1f MiB over idle "
                "(goal 100 or less), settled %.1f, after leaving %.1f; readers connected %d of 100 (%d told a "
                "reason, %d that lines were left out), flooders connected %d of 5 (%d told a reason)\n",
                admitted, got, static_cast<long long>(pairMs), peak - idle, settled, left, At(readers, 0),
                At(readers, 1), At(readers, 2), At(flooders, 0), At(flooders, 1));
        }
        {
            const quint16 port = FreePort();
            const std::unique_ptr<sessionpeer::PeerProcess> host = StartHost(port, state, hostCores);
            if (!host)
                return;
            const double idle = SettledMiB(*host);
            double peak = 0;
            const auto sample = [&] { peak = std::max(peak, ResidentMiB(host->ProcessId())); };
            MemberProcess members(memberCores);
            if (!members.Started()) {
                state.SkipWithError("the members did not start (build session-members)");
                return;
            }
            // Non-readers 0 to 209, the scorers 210 to 214, readers 215 to 254.
            const int admitted = answer(members, QStringLiteral("join %1 %2 5").arg(port).arg(MemberCount), sample);
            members.Ask(QStringLiteral("stop 0 210"));
            members.Ask(QStringLiteral("scoring 210 215 128 30"));
            std::vector<double> all, p50s, p99s;
            for (int batch = 0; batch < BroadcastBatches; ++batch) {
                std::vector<double> latencies;
                for (int round = 0; round < BroadcastRounds; ++round) {
                    const int speaker = 215 + (batch * BroadcastRounds + round) % 40;
                    const QStringList words
                        = members.Ask(QStringLiteral("say %1 batch %2 round %3").arg(speaker).arg(batch).arg(round), sample)
                              .split(QLatin1Char(' '), Qt::SkipEmptyParts);
                    for (int n = 1; n < words.size(); ++n)
                        latencies.push_back(words[n].toDouble() / 1000.0);
                    Pump(
                        [&] {
                            sample();
                            return false;
                        },
                        50);
                }
                std::sort(latencies.begin(), latencies.end());
                p50s.push_back(Percentile(latencies, 0.50));
                p99s.push_back(Percentile(latencies, 0.99));
                all.insert(all.end(), latencies.begin(), latencies.end());
                std::fprintf(stderr, "non_readers batch %d: p50 %.2f ms, p99 %.2f ms, max %.2f ms over %zu\n", batch + 1,
                    p50s.back(), p99s.back(), latencies.empty() ? -1.0 : latencies.back(), latencies.size());
            }
            members.Ask(QStringLiteral("calm"));
            const std::vector<int> scorers = Numbers(members.Ask(QStringLiteral("state 210 215")));
            const std::vector<int> readers = Numbers(members.Ask(QStringLiteral("state 215 255")));
            members.Ask(QStringLiteral("leave"));
            std::sort(all.begin(), all.end());
            state.counters["non_readers_admitted"] = admitted;
            state.counters["non_readers_p50_ms"] = Percentile(all, 0.50);
            state.counters["non_readers_p99_ms"] = Percentile(all, 0.99);
            state.counters["non_readers_peak_MiB"] = peak - idle;
            ReportSpread(state, "non_readers_p99_batch_ms", p99s, "ms (goal 100 or less)");
            std::fprintf(stderr,
                "non_readers: %d admitted; chat p50 %.2f ms, p99 %.2f ms over %zu (goal p99 100 or less); host at "
                "most %.1f MiB over idle; scorers connected %d of 5, readers %d of 40\n",
                admitted, Percentile(all, 0.50), Percentile(all, 0.99), all.size(), peak - idle, At(scorers, 0),
                At(readers, 0));
        }
    }
}
BENCHMARK(BM_SessionFloods)->Iterations(1)->UseRealTime()->Unit(benchmark::kMillisecond);

// --- Budgets at their edges: long lines at the budget's rate, tiny lines, endless messages ----

// The processor time the process has used, in seconds.
double ProcessorSeconds(qint64 pid)
{
    QFile stat(QStringLiteral("/proc/%1/stat").arg(pid));
    if (!stat.open(QIODevice::ReadOnly))
        return 0;
    const QByteArray line = stat.readAll();
    // The fields after the command's closing parenthesis: utime and stime are the 12th and 13th.
    const QList<QByteArray> fields = line.mid(line.lastIndexOf(')') + 2).split(' ');
    const double ticks = double(sysconf(_SC_CLK_TCK));
    return (fields.value(11).toDouble() + fields.value(12).toDouble()) / ticks;
}

// Each phase against a fresh host on two cores of its own, the members in their
// own process on the others (SESSION_BENCH_PHASES: only the phases it names, e.g.
// "tiny_lines,endless"), rounds of:
// - budget_edge: 20 members each saying 4,000-byte lines 32 times a second (their
//   budget's rate), 10 readers and a pair saying 400 lines 32 ms apart: the pair's
//   lines had and their delay p50/p99 (goal: 99% of them, p99 250 ms at most),
//   readers told lines were left out (goal: none, they take everything), the
//   window's longest pause (goal 200 ms at most).
// - tiny_lines: 150 members keeping their connections full of 20-byte lines and
//   a pair as above: its delay p99 (goal 100 ms at most) and the host's growth
//   over idle at its most (goal 20 MiB at most).
// - endless: 10 members sending bytes with no end of message as fast as their
//   connections take them and a pair as above: the host's share of a core while
//   the pair talks (goal 20% at most) and the pair's p99 (goal 50 ms at most).
// - churn_one, churn_four: one or four connections, each from an address of its
//   own, that log in with every platform field at its bound, leave the moment
//   they are let in and dial again at once, beside 100 members with such fields,
//   a member reading 12.5 MB a second at most (a 100 Mbit LAN) and a pair as
//   above; then the host's user says 60 lines 200 ms apart as the churn goes on.
//   The pair's p99 (goal 50 ms at most), the pair's lines the slow reader had
//   (goal: all), the host's share of a core while the pair talks (goal 50% at
//   most), the host user's lines its chat still holds (goal: all 60), and the
//   churning connections' visits.
void BM_SessionBudgets(benchmark::State& state)
{
    QString hostCores, memberCores;
    if (!SplitCores(state, hostCores, memberCores))
        return;
    const windowping::PrivateDisplay display;
    if (!OpenDisplay(state, display))
        return;
    constexpr int PairLines = 400;
    // The pair talks within its own budget (32 short lines a second at most): any
    // faster and its later lines wait for that budget, however idle the host
    // (25 ms apart, its p99 is about 480 ms with nothing else in the session).
    // SESSION_BENCH_PAIR_MS sets another spacing.
    const int pairMs = qEnvironmentVariableIntValue("SESSION_BENCH_PAIR_MS") > 0
        ? qEnvironmentVariableIntValue("SESSION_BENCH_PAIR_MS")
        : 32;
    struct Figures {
        std::vector<double> got, p50, p99, told, stall, peak, processor, reader, kept, visits;
    };
    Figures edge, tiny, endless, churnOne, churnFour;
    const auto pair = [pairMs](MemberProcess& members, int speaker, Figures& figures, const std::function<void()>& sample) {
        const std::vector<int> n = Numbers(members.Ask(
            QStringLiteral("pair %1 %2 %3 %4").arg(speaker).arg(speaker + 1).arg(PairLines).arg(pairMs), sample));
        figures.got.push_back(100.0 * At(n, 0) / PairLines);
        figures.p50.push_back(At(n, 1) / 1000.0);
        figures.p99.push_back(At(n, 2) / 1000.0);
        return n;
    };
    for (auto _ : state) {
        for (int round = 0; round < Rounds(); ++round) {
            const auto phase = [&](const char* name,
                                   const std::function<bool(sessionpeer::PeerProcess&, MemberProcess&, double, quint16)>& run,
                                   const QString& on = {}) {
                if (!PhaseRuns(name))
                    return true;
                const quint16 port = FreePort();
                const std::unique_ptr<sessionpeer::PeerProcess> host = StartHost(port, state, hostCores, on);
                if (!host)
                    return false;
                const double idle = SettledMiB(*host);
                MemberProcess members(memberCores);
                if (!members.Started()) {
                    state.SkipWithError("the members did not start (build session-members)");
                    return false;
                }
                const bool ok = run(*host, members, idle, port);
                members.Ask(QStringLiteral("leave"));
                return ok;
            };
            bool ok = phase("budget_edge", [&](sessionpeer::PeerProcess& host, MemberProcess& members, double, quint16 port) {
                WindowPauses pauses(display.Name(), host);
                if (!pauses.Ready()) {
                    state.SkipWithError("the host's window could not be pinged");
                    return false;
                }
                // Senders 0 to 19, readers 20 to 29, the pair 30 and 31.
                const std::vector<int> admitted = Numbers(members.Ask(QStringLiteral("join %1 32 5").arg(port)));
                members.Ask(QStringLiteral("chatting 0 20 4000 32"));
                Pump([] { return false; }, 1000);
                pauses.Restart();
                const std::vector<int> n = pair(members, 30, edge, {});
                const auto [stall, ownStall] = pauses.Take();
                members.Ask(QStringLiteral("calm"));
                Pump([] { return false; }, 1000);
                const std::vector<int> readers = Numbers(members.Ask(QStringLiteral("state 20 32")));
                edge.told.push_back(At(readers, 2));
                edge.stall.push_back(stall);
                std::fprintf(stderr,
                    "budget_edge round %d: %d admitted; pair %d of %d lines, p50 %.1f ms, p99 %.1f ms, max %.1f ms; "
                    "readers and pair connected %d of 12, told lines were left out %d; longest pause %.0f ms (own "
                    "timer %.0f)\n",
                    round + 1, At(admitted, 0), At(n, 0), PairLines, At(n, 1) / 1000.0, At(n, 2) / 1000.0,
                    At(n, 3) / 1000.0, At(readers, 0), At(readers, 2), stall, ownStall);
                return true;
            }, display.Name());
            ok = ok && phase("tiny_lines", [&](sessionpeer::PeerProcess& host, MemberProcess& members, double idle, quint16 port) {
                double peak = 0;
                const auto sample = [&] { peak = std::max(peak, ResidentMiB(host.ProcessId())); };
                const std::vector<int> admitted
                    = Numbers(members.Ask(QStringLiteral("join %1 152 5").arg(port), sample));
                members.Ask(QStringLiteral("flood 0 150 20"));
                Pump(
                    [&] {
                        sample();
                        return false;
                    },
                    2000);
                const std::vector<int> n = pair(members, 150, tiny, sample);
                sample();
                members.Ask(QStringLiteral("calm"));
                const std::vector<int> fillers = Numbers(members.Ask(QStringLiteral("state 0 150")));
                tiny.peak.push_back(peak - idle);
                std::fprintf(stderr,
                    "tiny_lines round %d: %d admitted; pair %d of %d lines, p50 %.1f ms, p99 %.1f ms, max %.1f ms; "
                    "host at most %.1f MiB over idle; fillers connected %d of 150\n",
                    round + 1, At(admitted, 0), At(n, 0), PairLines, At(n, 1) / 1000.0, At(n, 2) / 1000.0,
                    At(n, 3) / 1000.0, peak - idle, At(fillers, 0));
                return true;
            });
            ok = ok && phase("endless", [&](sessionpeer::PeerProcess& host, MemberProcess& members, double, quint16 port) {
                const std::vector<int> admitted = Numbers(members.Ask(QStringLiteral("join %1 12 5").arg(port)));
                members.Ask(QStringLiteral("endless 0 10"));
                const double before = ProcessorSeconds(host.ProcessId());
                QElapsedTimer wall;
                wall.start();
                const std::vector<int> n = pair(members, 10, endless, {});
                const double share = 100.0 * (ProcessorSeconds(host.ProcessId()) - before) / (double(wall.elapsed()) / 1000.0);
                members.Ask(QStringLiteral("calm"));
                const std::vector<int> senders = Numbers(members.Ask(QStringLiteral("state 0 10")));
                endless.processor.push_back(share);
                std::fprintf(stderr,
                    "endless round %d: %d admitted; pair %d of %d lines, p50 %.1f ms, p99 %.1f ms, max %.1f ms; "
                    "host %.1f%% of a core; senders still connected %d of 10, told a reason %d\n",
                    round + 1, At(admitted, 0), At(n, 0), PairLines, At(n, 1) / 1000.0, At(n, 2) / 1000.0,
                    At(n, 3) / 1000.0, share, At(senders, 0), At(senders, 1));
                return true;
            });
            for (const int loopers : { 1, 4 }) {
                Figures& figures = loopers == 1 ? churnOne : churnFour;
                const char* name = loopers == 1 ? "churn_one" : "churn_four";
                ok = ok && phase(name, [&](sessionpeer::PeerProcess& host, MemberProcess& members, double, quint16 port) {
                    // The pair 0 and 1 and the slow reader 2 first, then 100 members with wide fields.
                    const std::vector<int> admitted = Numbers(members.Ask(QStringLiteral("join %1 3 5").arg(port)));
                    const std::vector<int> wide = Numbers(members.Ask(QStringLiteral("join %1 100 5 wide").arg(port)));
                    members.Ask(QStringLiteral("pace 2 12500000"));
                    // The pair's budgets fill before it talks.
                    Pump([] { return false; }, 2000);
                    members.Ask(QStringLiteral("churn %1 %2").arg(port).arg(loopers));
                    Pump([] { return false; }, 2000);
                    const double before = ProcessorSeconds(host.ProcessId());
                    QElapsedTimer wall;
                    wall.start();
                    const std::vector<int> n = pair(members, 0, figures, {});
                    const double share
                        = 100.0 * (ProcessorSeconds(host.ProcessId()) - before) / (double(wall.elapsed()) / 1000.0);
                    // The slow reader reads what it is owed at its pace: it has every line once it caught up.
                    int reader = At(Numbers(members.Ask(QStringLiteral("got 2"))), 0);
                    for (QElapsedTimer catchUp; reader < PairLines && (!catchUp.isValid() || catchUp.elapsed() < 10000);) {
                        if (!catchUp.isValid())
                            catchUp.start();
                        Pump([] { return false; }, 200);
                        reader = At(Numbers(members.Ask(QStringLiteral("got 2"))), 0);
                    }
                    const std::vector<int> readerState = Numbers(members.Ask(QStringLiteral("state 2 3")));
                    constexpr int HostLines = 60;
                    for (int line = 0; line < HostLines; ++line) {
                        host.Ask(QStringLiteral("say hostline %1 of the churn").arg(line));
                        Pump([] { return false; }, 200);
                    }
                    const QString chat = host.Ask(QStringLiteral("chat"));
                    int kept = 0;
                    for (int line = 0; line < HostLines; ++line)
                        kept += chat.contains(QStringLiteral("hostline %1 of the churn").arg(line));
                    const std::vector<int> visits = Numbers(members.Ask(QStringLiteral("churned")));
                    members.Ask(QStringLiteral("calm"));
                    const double seconds = double(wall.elapsed()) / 1000.0;
                    figures.processor.push_back(share);
                    figures.reader.push_back(100.0 * reader / PairLines);
                    figures.kept.push_back(kept);
                    figures.visits.push_back(At(visits, 0) / seconds);
                    std::fprintf(stderr,
                        "%s round %d: %d and %d admitted; pair %d of %d lines, p50 %.1f ms, p99 %.1f ms, max %.1f ms; "
                        "slow reader %d of %d lines, told lines were left out %d; host %.1f%% of a core; host's chat "
                        "keeps %d of its user's %d lines; churning connections let in %d times of %d dialled (%.2f a "
                        "second)\n",
                        name, round + 1, At(admitted, 0), At(wide, 0), At(n, 0), PairLines, At(n, 1) / 1000.0,
                        At(n, 2) / 1000.0, At(n, 3) / 1000.0, reader, PairLines, At(readerState, 2), share, kept,
                        HostLines, At(visits, 0), At(visits, 1), At(visits, 0) / seconds);
                    return true;
                });
            }
            if (!ok)
                return;
        }
    }
    for (const auto& [name, figures] : { std::pair { "churn_one", &churnOne }, std::pair { "churn_four", &churnFour } }) {
        const std::string prefix = name;
        ReportSpread(state, prefix + "_pair_p99_ms", figures->p99, "ms (goal 50 or less)");
        ReportSpread(state, prefix + "_reader_got_pct", figures->reader, "% (goal 100)");
        ReportSpread(state, prefix + "_processor_pct", figures->processor, "% of a core (goal 50 or less)");
        ReportSpread(state, prefix + "_host_chat_kept", figures->kept, "of 60 lines (goal 60)");
        ReportSpread(state, prefix + "_visits_per_s", figures->visits, "visits a second");
    }
    ReportSpread(state, "budget_edge_pair_got_pct", edge.got, "% (goal 99 or more)");
    ReportSpread(state, "budget_edge_pair_p99_ms", edge.p99, "ms (goal 250 or less)");
    ReportSpread(state, "budget_edge_readers_told_left_out", edge.told, "(goal 0)");
    ReportSpread(state, "budget_edge_longest_pause_ms", edge.stall, "ms, pinged from outside (goal 200 or less)");
    ReportSpread(state, "tiny_lines_pair_p99_ms", tiny.p99, "ms (goal 100 or less)");
    ReportSpread(state, "tiny_lines_peak_MiB", tiny.peak, "MiB over idle (goal 20 or less)");
    ReportSpread(state, "endless_processor_pct", endless.processor, "% of a core (goal 20 or less)");
    ReportSpread(state, "endless_pair_p99_ms", endless.p99, "ms (goal 50 or less)");
}
BENCHMARK(BM_SessionBudgets)->Iterations(1)->UseRealTime()->Unit(benchmark::kMillisecond);

} // namespace
