// session-members: the session bench's members, a process of their own so what
// they read and send is not done on the host's cores nor by the bench's own
// thread. Members are plain sockets that log in as the program does; commands
// come on standard input, one per line, and each is answered with one line:
//
//   join PORT N SPACING_MS [wide]
//                             dials N members SPACING_MS apart; "ok ADMITTED" once
//                             all are let in (or after 60 s); wide: each with every
//                             platform field at its bound
//   say I TEXT                member I says the chat line TEXT; "ok US US ..." with
//                             the microseconds until each other reading member had
//                             it (after 10 s those missing are left out)
//   stop A B                  members A to B-1 read nothing from now on
//   run A B                   members A to B-1 start a run, each send 24 scores
//                             and end it; "ok HAD DUE" once the readers among all
//                             members had every score of the others (or after
//                             120 s): the scores they had of those due to them
//   typed                     when each reading member had each chat line
//                             "typed N" so far: "ok N:NS,NS,... N:..." in
//                             nanoseconds of the system's monotonic clock
//   scores A B FIELD RATE MS  members A to B-1 each send RATE scores a second with
//                             a field of FIELD characters for MS milliseconds
//   bomb I COUNT FIELD        member I sends COUNT scores with a field of FIELD
//                             characters in one write
//   big I COUNT BYTES         member I sends COUNT comments ("come") of BYTES
//                             characters, as fast as its connection takes them
//   flood A B BYTES           members A to B-1 say chat lines of BYTES bytes as fast
//                             as their connections take them, until "calm"
//   calm                      every member stops flooding, scoring and churning
//   scoring A B FIELD RATE    members A to B-1 each send RATE scores a second with
//                             a field of FIELD characters, until "calm"
//   chatting A B BYTES RATE   members A to B-1 each say chat lines of BYTES bytes
//                             RATE times a second, evenly, until "calm"
//   endless A B               members A to B-1 send bytes with no end of message as
//                             fast as their connections take them, until "calm"
//   pair I J COUNT SPACING_MS member I says COUNT numbered lines SPACING_MS apart;
//                             "ok GOT P50 P99 MAX" once member J had them all (or
//                             after 30 s): how many it had, and in microseconds
//                             their delays from saying to having
//   pace I BYTES              member I reads at most BYTES a second from now on
//   got I                     "ok N": the lines of the last pair member I read
//   churn PORT N              N connections, each from an address of its own
//                             (127.0.0.10 on), log in with wide fields, leave as
//                             soon as they are let in and dial again, until "calm"
//   churned                   "ok ADMITTED DIALLED" of the churning connections so far
//   state A B                 "ok OPEN TOLD LEFTOUT" of members A to B-1: how many are
//                             still connected, how many were told a reason by the host,
//                             and how many were told that lines of chat were left out
//   lookalikes PORT N SPACING_MS  as join, each member asking for a name that looks
//                             like "Alice" (written another way each time);
//                             "ok ADMITTED TOLD": how many were let in and how
//                             many of them were told the host named them
//   renaming A B RATE         members A to B-1 each ask RATE times a second for a
//                             name that looks like "Alice", until "calm"
//   leave                     closes every member
//   quit
#include "network/framing.h"
#include "network/session_rig.h"

#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QSocketNotifier>
#include <QTcpSocket>
#include <QTimer>
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <functional>
#include <limits>
#include <map>
#include <memory>
#include <unistd.h>
#include <vector>

namespace {

const QHostAddress Loopback(QStringLiteral("127.0.0.1"));
constexpr int ScoresPerRun = 24;
constexpr int TypedLineAt = 14; // a chat line's text follows its tag and identity

qint64 NowNs()
{
    // The system's monotonic clock, the same in every process.
    return std::chrono::duration_cast<std::chrono::nanoseconds>(std::chrono::steady_clock::now().time_since_epoch())
        .count();
}

using network::test::NumberedId;

// "Alice" written another way for each n: in other letter cases, with look-alike
// letters of other scripts, with characters that are never drawn or that turn
// the text, so the host must make a name for nearly every member that asks.
QString LookAlike(int n)
{
    static const QStringList forms { QStringLiteral("Alice"), QStringLiteral("ALICE"), QStringLiteral("AIice"),
        QStringLiteral("A1ice"), QStringLiteral("\u0410lice"), QStringLiteral("Al\u200Bice"),
        QStringLiteral("Alice "), QStringLiteral(" Alice"), QStringLiteral("Al\u034Fice"),
        QStringLiteral("Ali\u0441e"), QStringLiteral("Al\u00ADice"), QStringLiteral("\u2067Alice\u2069"),
        QStringLiteral("Alice\u2028"), QStringLiteral("\u202EecilA") };
    return forms.at(n % forms.size());
}

// A score row: six fields, each followed by the character of code 0, one of them long.
QString ScorePayload(int field)
{
    const QChar end(0);
    return QStringLiteral("Member") + end + QString(field, QLatin1Char('s')) + end + QStringLiteral("1") + end
        + QStringLiteral("2") + end + QStringLiteral("3") + end + QStringLiteral("4") + end;
}

struct Member {
    void Dial(quint16 port, int n, bool wide = false)
    {
        id = NumberedId(1000 + n);
        QObject::connect(&socket, &QTcpSocket::readyRead, &socket, [this] {
            if (paceBytes <= 0)
                Read(socket.readAll());
        });
        QObject::connect(&socket, &QTcpSocket::connected, &socket, [this, n, wide] {
            const QString login = name.isEmpty() ? QStringLiteral("Member%1").arg(n) : name;
            socket.write(wide ? network::test::WideMemberLogin(id, login) : network::test::MemberLogin(id, login));
        });
        QObject::connect(&socket, &QTcpSocket::bytesWritten, &socket, [this] { TopUp(); });
        socket.connectToHost(Loopback, port);
    }
    // From now on at most bytesPerSecond is read: what else the host sends waits
    // in the system, as it does for a member on a slower network.
    void Pace(qint64 bytesPerSecond)
    {
        paceBytes = bytesPerSecond;
        socket.setReadBufferSize(64 * 1024);
        paceStarted = NowNs();
        paceRead = 0;
        QObject::connect(&paceTimer, &QTimer::timeout, &socket, [this] {
            const qint64 due = qint64(double(NowNs() - paceStarted) / 1e9 * double(paceBytes)) - paceRead;
            if (due <= 0 || socket.bytesAvailable() <= 0)
                return;
            const QByteArray data = socket.read(due);
            paceRead += data.size();
            Read(data);
        });
        paceTimer.start(2);
    }
    void Read(const QByteArray& data)
    {
        if (!reading)
            return;
        // 255 members share this one thread: a score is counted on its tag, and only
        // the texts looked into are decoded, so the members read about as fast as
        // members on machines of their own would.
        for (const network::Frame& frame : cutter.AppendFrames(data)) {
            const QByteArray& bytes = frame.bytes;
            if (bytes.startsWith("bmu")) {
                ++scores;
                continue;
            }
            if (!bytes.startsWith("urin") && !bytes.startsWith("sybl") && !bytes.startsWith("syal"))
                continue;
            // A chat line is looked into only when it may be one this member waits for.
            if (bytes.startsWith("syal") && waitingFor.isEmpty() && !bytes.contains("pairline ")
                && !(typedArrivals && bytes.contains("typed ")))
                continue;
            const QString text = network::DecodeNetMessage(bytes);
            if (bytes.startsWith("urin")) {
                admitted = true;
            } else if (bytes.startsWith("sybl")) {
                ++told;
                if (text.contains(QLatin1String("host named you")))
                    ++toldName;
                if (text.contains(QLatin1String("left out")))
                    ++toldLeftOut;
            } else {
                if (!waitingFor.isEmpty() && arrivedNs < 0 && text.endsWith(waitingFor))
                    arrivedNs = NowNs();
                if (const qsizetype at = text.indexOf(QLatin1String("pairline ")); at >= 0) {
                    ++pairLines;
                    pairArrivals[QStringView(text).mid(at + 9).toInt()] = NowNs();
                }
                // A line typed in the host's window, with its number.
                const QStringView line = QStringView(text).mid(TypedLineAt);
                if (typedArrivals && line.startsWith(u"typed "))
                    (*typedArrivals)[line.mid(6).toInt()].push_back(NowNs());
            }
        }
    }
    void StopReading()
    {
        reading = false;
        socket.setReadBufferSize(1);
    }
    bool Open() const { return socket.state() == QAbstractSocket::ConnectedState; }
    bool Reads() const { return reading && admitted && Open(); }
    void Send(const QString& text) { socket.write(network::EncodeNetMessage(text)); }
    // What waits to be written goes on as the connection takes it, a few MiB at a time.
    void TopUp()
    {
        while (queuedCount > 0 && socket.bytesToWrite() < topUpBytes && Open()) {
            socket.write(queued);
            --queuedCount;
        }
    }

    QTcpSocket socket;
    network::MessageCutter cutter { qsizetype(256) * 1024 * 1024 };
    QString id;
    QString name; // asked for at login; empty: "Member" and its number
    bool admitted = false;
    bool reading = true;
    int told = 0;
    int toldLeftOut = 0; // told that lines of chat were left out for it
    int toldName = 0; // told the name the host gave it
    qint64 scores = 0;
    QString waitingFor;
    qint64 arrivedNs = -1;
    QByteArray queued; // sent queuedCount times more
    int queuedCount = 0;
    std::map<int, std::vector<qint64>>* typedArrivals = nullptr; // the members' common record
    qint64 topUpBytes = 8 * 1024 * 1024;
    int pairLines = 0; // lines of the pair read
    std::map<int, qint64> pairArrivals; // when each was read
    qint64 paceBytes = 0; // bytes read a second at most (0: all that comes)
    qint64 paceStarted = 0;
    qint64 paceRead = 0;
    QTimer paceTimer;
};

// A connection that joins and leaves in a loop: it logs in with wide fields,
// goes the moment it is let in and dials again at once; also when the host closes
// it first. Each visit under an identity of its own.
struct Looper {
    void Start(quint16 toPort, int n)
    {
        port = toPort;
        index = n;
        address = QHostAddress(QStringLiteral("127.0.0.%1").arg(10 + n));
        Dial();
    }
    void Dial()
    {
        if (stopped)
            return;
        socket = std::make_unique<QTcpSocket>();
        cutter = network::MessageCutter(qsizetype(64) * 1024 * 1024);
        QTcpSocket* dialled = socket.get();
        QObject::connect(dialled, &QTcpSocket::connected, dialled, [this, dialled] {
            const QString id = NumberedId(100000 + index * 10000 + int(dials % 10000));
            dialled->write(network::test::WideMemberLogin(id, QStringLiteral("Loop%1").arg(index)));
        });
        QObject::connect(dialled, &QTcpSocket::readyRead, dialled, [this, dialled] {
            for (const network::Frame& frame : cutter.AppendFrames(dialled->readAll()))
                if (frame.bytes.startsWith("urin")) {
                    ++admitted;
                    Again(dialled);
                    return;
                }
        });
        QObject::connect(dialled, &QTcpSocket::disconnected, dialled, [this, dialled] { Again(dialled); });
        QObject::connect(dialled, &QTcpSocket::errorOccurred, dialled, [this, dialled] { Again(dialled); });
        ++dials;
        if (!socket->bind(address, 0)) {
            stopped = true;
            return;
        }
        socket->connectToHost(Loopback, port);
    }
    // Leaves and dials again once the event loop comes round.
    void Again(QTcpSocket* dialled)
    {
        if (dialled != socket.get())
            return;
        QObject::disconnect(dialled, nullptr, nullptr, nullptr);
        dialled->abort();
        socket.release()->deleteLater();
        QTimer::singleShot(0, &context, [this] { Dial(); });
    }
    void Stop()
    {
        stopped = true;
        if (socket) {
            QObject::disconnect(socket.get(), nullptr, nullptr, nullptr);
            socket->abort();
            socket.release()->deleteLater();
        }
    }

    QObject context; // what waits for the loop goes with the looper
    std::unique_ptr<QTcpSocket> socket;
    network::MessageCutter cutter;
    QHostAddress address;
    quint16 port = 0;
    int index = 0;
    bool stopped = false;
    qint64 admitted = 0;
    qint64 dials = 0;
};

class Members {
public:
    Members() : input(STDIN_FILENO, QSocketNotifier::Read)
    {
        QObject::connect(&input, &QSocketNotifier::activated, [this] { ReadCommands(); });
    }

private:
    static bool Pump(const std::function<bool()>& done, int milliseconds)
    {
        QDeadlineTimer deadline(milliseconds);
        while (!done() && !deadline.hasExpired())
            QCoreApplication::processEvents(QEventLoop::AllEvents | QEventLoop::WaitForMoreEvents, 5);
        return done();
    }
    void Answer(const QString& line)
    {
        std::fputs((line + QLatin1Char('\n')).toUtf8().constData(), stdout);
        std::fflush(stdout);
    }
    Member* At(int n) { return n >= 0 && size_t(n) < members.size() ? members[size_t(n)].get() : nullptr; }
    int Admitted() const
    {
        int count = 0;
        for (const auto& m : members)
            count += m->admitted;
        return count;
    }

    void ReadCommands()
    {
        char buffer[4096];
        const ssize_t got = ::read(STDIN_FILENO, buffer, sizeof buffer);
        if (got <= 0) {
            QCoreApplication::exit(0);
            return;
        }
        pending.append(buffer, got);
        int end;
        while ((end = pending.indexOf('\n')) >= 0) {
            const QString line = QString::fromUtf8(pending.left(end)).trimmed();
            pending.remove(0, end + 1);
            // One command at a time: what arrives meanwhile waits its turn.
            input.setEnabled(false);
            Run(line.split(QLatin1Char(' '), Qt::SkipEmptyParts));
            input.setEnabled(true);
        }
    }

    void Run(const QStringList& words)
    {
        const QString command = words.value(0);
        const auto number = [&](int i) { return words.value(i).toLongLong(); };
        if (command == QLatin1String("join")) {
            const int count = int(number(2));
            const bool wide = words.value(4) == QLatin1String("wide");
            for (int n = 0; n < count; ++n) {
                members.push_back(std::make_unique<Member>());
                members.back()->typedArrivals = &typedArrivals;
                members.back()->Dial(quint16(number(1)), int(members.size()) - 1, wide);
                Pump([] { return false; }, int(number(3)));
            }
            Pump([&] { return Admitted() == int(members.size()); }, 60000);
            Pump([] { return false; }, 1000); // the lists of the last joins
            Answer(QStringLiteral("ok %1").arg(Admitted()));
        } else if (command == QLatin1String("say")) {
            Member* speaker = At(int(number(1)));
            const QString text = words.mid(2).join(QLatin1Char(' '));
            if (!speaker) {
                Answer(QStringLiteral("fail no member"));
                return;
            }
            for (auto& m : members) {
                m->waitingFor = text;
                m->arrivedNs = -1;
            }
            const qint64 sent = NowNs();
            speaker->Send(QStringLiteral("syal") + speaker->id + text);
            speaker->socket.flush();
            const auto all = [&] {
                for (const auto& m : members)
                    if (m.get() != speaker && m->Reads() && m->arrivedNs < 0)
                        return false;
                return true;
            };
            Pump(all, 10000);
            QString answer = QStringLiteral("ok");
            for (const auto& m : members)
                if (m.get() != speaker && m->arrivedNs >= 0)
                    answer += QLatin1Char(' ') + QString::number((m->arrivedNs - sent) / 1000);
            for (auto& m : members)
                m->waitingFor.clear();
            Answer(answer);
        } else if (command == QLatin1String("stop")) {
            for (int n = int(number(1)); n < int(number(2)); ++n)
                if (Member* m = At(n))
                    m->StopReading();
            Answer(QStringLiteral("ok"));
        } else if (command == QLatin1String("run")) {
            const int from = int(number(1)), to = int(number(2));
            qint64 expected = 0;
            for (auto& m : members)
                m->scores = 0;
            for (int n = from; n < to; ++n) {
                Member* m = At(n);
                if (!m)
                    continue;
                m->Send(QStringLiteral("busy") + m->id);
                for (int test = 0; test < ScoresPerRun; ++test)
                    m->Send(QStringLiteral("bmu") + QChar(u'a' + test) + m->id + ScorePayload(8));
                m->Send(QStringLiteral("imdn") + m->id);
            }
            for (int n = from; n < to; ++n)
                if (At(n))
                    ++expected;
            const qint64 senders = expected;
            expected = (expected - 1) * ScoresPerRun;
            Pump(
                [&] {
                    for (const auto& m : members)
                        if (m->Reads() && m->scores < expected)
                            return false;
                    return true;
                },
                120000);
            // A reader that sent takes the others' scores; one that did not, everyone's.
            qint64 had = 0, due = 0;
            for (int n = 0; n < int(members.size()); ++n) {
                const Member& m = *members[size_t(n)];
                if (!m.Reads())
                    continue;
                const qint64 owed = (n >= from && n < to) ? expected : senders * ScoresPerRun;
                had += std::min(m.scores, owed);
                due += owed;
            }
            Answer(QStringLiteral("ok %1 %2").arg(had).arg(due));
        } else if (command == QLatin1String("typed")) {
            QString answer = QStringLiteral("ok");
            for (const auto& [line, times] : typedArrivals) {
                QStringList stamps;
                for (const qint64 ns : times)
                    stamps << QString::number(ns);
                answer += QStringLiteral(" %1:").arg(line) + stamps.join(QLatin1Char(','));
            }
            Answer(answer);
        } else if (command == QLatin1String("scores")) {
            const int from = int(number(1)), to = int(number(2));
            const QString payload = ScorePayload(int(number(3)));
            const int perSecond = std::max(1, int(number(4)));
            QDeadlineTimer deadline(number(5));
            qint64 sent = 0;
            while (!deadline.hasExpired()) {
                for (int n = from; n < to; ++n)
                    if (Member* m = At(n); m && m->Open()) {
                        m->Send(QStringLiteral("bmua") + m->id + payload);
                        ++sent;
                    }
                Pump([] { return false; }, 1000 / perSecond);
            }
            Answer(QStringLiteral("ok %1").arg(sent));
        } else if (command == QLatin1String("bomb")) {
            Member* m = At(int(number(1)));
            if (!m) {
                Answer(QStringLiteral("fail no member"));
                return;
            }
            const QString payload = ScorePayload(int(number(3)));
            QByteArray bytes;
            for (int n = 0; n < int(number(2)); ++n)
                bytes += network::EncodeNetMessage(QStringLiteral("bmu") + QChar(u'a' + n % ScoresPerRun) + m->id + payload);
            m->socket.write(bytes);
            Answer(QStringLiteral("ok"));
        } else if (command == QLatin1String("big")) {
            Member* m = At(int(number(1)));
            if (!m) {
                Answer(QStringLiteral("fail no member"));
                return;
            }
            const QByteArray comment
                = network::EncodeNetMessage(QStringLiteral("come") + m->id + QString(int(number(3)), QLatin1Char('c')));
            m->queued = comment;
            m->queuedCount = int(number(2));
            m->TopUp();
            Answer(QStringLiteral("ok"));
        } else if (command == QLatin1String("flood")) {
            for (int n = int(number(1)); n < int(number(2)); ++n)
                if (Member* m = At(n)) {
                    const int head = 4 + 10 + 1;
                    const QByteArray line = network::EncodeNetMessage(
                        QStringLiteral("syal") + m->id + QString(std::max(1, int(number(3)) - head), QLatin1Char('f')));
                    // Short lines are written many at a time, as a connection kept full of them is.
                    m->queued = line.repeated(std::max<qsizetype>(1, 64 * 1024 / line.size()));
                    m->queuedCount = std::numeric_limits<int>::max();
                    m->topUpBytes = 1024 * 1024; // as fast as the connection takes them
                    m->TopUp();
                }
            Answer(QStringLiteral("ok"));
        } else if (command == QLatin1String("calm")) {
            for (auto& m : members)
                m->queuedCount = 0;
            for (auto& looper : loopers)
                looper->Stop();
            scoring.stop();
            chatting.stop();
            renaming.stop();
            Answer(QStringLiteral("ok"));
        } else if (command == QLatin1String("scoring")) {
            const int from = int(number(1)), to = int(number(2));
            const QString payload = ScorePayload(int(number(3)));
            QObject::disconnect(&scoring, nullptr, nullptr, nullptr);
            QObject::connect(&scoring, &QTimer::timeout, [this, from, to, payload] {
                for (int n = from; n < to; ++n)
                    if (Member* m = At(n); m && m->Open())
                        m->Send(QStringLiteral("bmu") + QChar(u'a' + (scored++ % ScoresPerRun)) + m->id + payload);
            });
            scoring.start(int(1000 / std::max<qint64>(1, number(4))));
            Answer(QStringLiteral("ok"));
        } else if (command == QLatin1String("pair")) {
            Member* speaker = At(int(number(1)));
            Member* partner = At(int(number(2)));
            if (!speaker || !partner) {
                Answer(QStringLiteral("fail no member"));
                return;
            }
            const int count = int(number(3));
            for (auto& m : members) {
                m->pairLines = 0;
                m->pairArrivals.clear();
            }
            std::vector<qint64> said;
            for (int n = 0; n < count; ++n) {
                said.push_back(NowNs());
                speaker->Send(QStringLiteral("syal") + speaker->id + QStringLiteral("pairline %1").arg(n));
                speaker->socket.flush();
                Pump([] { return false; }, int(number(4)));
            }
            Pump([&] { return partner->pairLines >= count; }, 30000);
            std::vector<qint64> delays;
            for (const auto& [line, at] : partner->pairArrivals)
                if (line >= 0 && line < count)
                    delays.push_back((at - said[size_t(line)]) / 1000);
            std::sort(delays.begin(), delays.end());
            const auto at = [&](double p) { return delays.empty() ? -1 : delays[size_t(p * double(delays.size() - 1))]; };
            Answer(QStringLiteral("ok %1 %2 %3 %4").arg(partner->pairLines).arg(at(0.5)).arg(at(0.99)).arg(at(1.0)));
        } else if (command == QLatin1String("chatting")) {
            const int from = int(number(1)), to = int(number(2));
            const int head = 4 + 10 + 1;
            const QString text = QString(std::max(1, int(number(3)) - head), QLatin1Char('c'));
            const double perSecond = std::max<qint64>(1, number(4));
            chatStarted = NowNs();
            chatSaid = 0;
            QObject::disconnect(&chatting, nullptr, nullptr, nullptr);
            QObject::connect(&chatting, &QTimer::timeout, [this, from, to, text, perSecond] {
                // Evenly: the lines due by now, however late the timer came.
                const qint64 due = qint64(double(NowNs() - chatStarted) / 1e9 * perSecond);
                for (; chatSaid < due; ++chatSaid)
                    for (int n = from; n < to; ++n)
                        if (Member* m = At(n); m && m->Open())
                            m->Send(QStringLiteral("syal") + m->id + text);
            });
            chatting.start(5);
            Answer(QStringLiteral("ok"));
        } else if (command == QLatin1String("endless")) {
            for (int n = int(number(1)); n < int(number(2)); ++n)
                if (Member* m = At(n)) {
                    m->queued = QByteArray(64 * 1024, 'e');
                    m->queuedCount = std::numeric_limits<int>::max();
                    m->topUpBytes = 1024 * 1024;
                    m->TopUp();
                }
            Answer(QStringLiteral("ok"));
        } else if (command == QLatin1String("pace")) {
            Member* m = At(int(number(1)));
            if (!m) {
                Answer(QStringLiteral("fail no member"));
                return;
            }
            m->Pace(number(2));
            Answer(QStringLiteral("ok"));
        } else if (command == QLatin1String("got")) {
            Member* m = At(int(number(1)));
            Answer(m ? QStringLiteral("ok %1").arg(m->pairLines) : QStringLiteral("fail no member"));
        } else if (command == QLatin1String("churn")) {
            for (int n = 0; n < int(number(2)); ++n) {
                loopers.push_back(std::make_unique<Looper>());
                loopers.back()->Start(quint16(number(1)), int(loopers.size()) - 1);
            }
            Answer(QStringLiteral("ok"));
        } else if (command == QLatin1String("churned")) {
            qint64 admitted = 0, dialled = 0;
            for (const auto& looper : loopers) {
                admitted += looper->admitted;
                dialled += looper->dials;
            }
            Answer(QStringLiteral("ok %1 %2").arg(admitted).arg(dialled));
        } else if (command == QLatin1String("state")) {
            int open = 0, told = 0, leftOut = 0;
            for (int n = int(number(1)); n < int(number(2)); ++n)
                if (Member* m = At(n)) {
                    open += m->Open();
                    told += m->told > 0;
                    leftOut += m->toldLeftOut > 0;
                }
            Answer(QStringLiteral("ok %1 %2 %3").arg(open).arg(told).arg(leftOut));
        } else if (command == QLatin1String("lookalikes")) {
            const int count = int(number(2));
            const size_t first = members.size();
            for (int n = 0; n < count; ++n) {
                members.push_back(std::make_unique<Member>());
                members.back()->name = LookAlike(n);
                members.back()->Dial(quint16(number(1)), int(members.size()) - 1);
                Pump([] { return false; }, int(number(3)));
            }
            Pump([&] { return Admitted() == int(members.size()); }, 60000);
            Pump([] { return false; }, 1000); // the notices and lists of the last joins
            int named = 0;
            for (size_t n = first; n < members.size(); ++n)
                named += members[n]->toldName > 0;
            Answer(QStringLiteral("ok %1 %2").arg(Admitted()).arg(named));
        } else if (command == QLatin1String("renaming")) {
            const int from = int(number(1)), to = int(number(2));
            const double perSecond = std::max<qint64>(1, number(3));
            renameStarted = NowNs();
            renamesAsked = 0;
            QObject::disconnect(&renaming, nullptr, nullptr, nullptr);
            QObject::connect(&renaming, &QTimer::timeout, [this, from, to, perSecond] {
                const qint64 due = qint64(double(NowNs() - renameStarted) / 1e9 * perSecond);
                for (; renamesAsked < due; ++renamesAsked)
                    for (int n = from; n < to; ++n)
                        if (Member* m = At(n); m && m->Open())
                            m->Send(QStringLiteral("name") + m->id + LookAlike(int(renamesAsked) + n));
            });
            renaming.start(5);
            Answer(QStringLiteral("ok"));
        } else if (command == QLatin1String("leave")) {
            for (auto& looper : loopers)
                looper->Stop();
            loopers.clear();
            for (auto& m : members)
                m->socket.abort();
            members.clear();
            Answer(QStringLiteral("ok"));
        } else if (command == QLatin1String("quit")) {
            Answer(QStringLiteral("ok"));
            QCoreApplication::exit(0);
        } else {
            Answer(QStringLiteral("fail unknown command"));
        }
    }

    QSocketNotifier input;
    QTimer scoring;
    int scored = 0;
    QTimer renaming;
    qint64 renameStarted = 0;
    qint64 renamesAsked = 0; // names each renaming member has asked for
    QTimer chatting;
    qint64 chatStarted = 0;
    qint64 chatSaid = 0; // lines each chatting member has said
    QByteArray pending;
    std::vector<std::unique_ptr<Member>> members;
    std::vector<std::unique_ptr<Looper>> loopers;
    std::map<int, std::vector<qint64>> typedArrivals;
};

} // namespace

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    Members members;
    std::fputs("ready\n", stdout);
    std::fflush(stdout);
    return app.exec();
}
