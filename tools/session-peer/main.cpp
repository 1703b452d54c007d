// session-peer: one real Brontal (program object, main window, engine and
// commands, built as the program builds them) that hosts or joins a session from
// its command line and then takes commands on standard input, one per line, so a
// test or a person can drive several of them on loopback.
//
//   session-peer --name NAME [--lan ADDRESS] [--dialup ADDRESS] [--listen ADDRESS]
//                [--bind ADDRESS] [--host PORT [--password TEXT] [--server-name TEXT]
//                [--catchup]] [--join HOST:PORT] [--scan-port PORT]
//
// --lan is the LAN address the session takes as its own (a LAN search scans its
// /24, on --scan-port, the usual port unless given), --dialup its Internet address
// (none unless given), --listen the address a host listens on and --bind the
// address a member connects from; all default to 127.0.0.1, so nothing outside
// the loopback range is ever reached. The site
// is the one BRONTAL_SITE names. Settings and data live in a temporary folder of
// their own. Every command answers with one line, "ok ..." or "fail ...":
//
//   host PORT [PASSWORD]      hosts through the hosting dialog
//   list REGION PORT [PASSWORD]
//                             hosts an Internet session in REGION (a tag of the
//                             site's regions), listed in the site's directory
//   join HOST PORT            joins through the join-by-address dialog
//   online                    goes online (the site file, the regions)
//   find REGION               searches the directory for REGION's sessions;
//                             answers the found servers
//   pick NAME                 joins the found server NAME (the Join button)
//   recent                    the recent servers, label@host:port, newest first
//   answer TEXT | cancel      answers the password prompt
//   say TEXT                  a public chat line (Send)
//   tell NAME TEXT            a private line to the user NAME of the user list
//   users                     the user list, names joined by ","
//   platforms                 the platform list's names
//   chat                      the chat lines as speaker|text, joined by " / "
//   has TEXT                  whether a chat line holds TEXT (ok yes / ok no)
//   wait users A,B,...        until the user list holds exactly those names (in any
//                             order); answers them sorted
//   wait chat TEXT            until a chat line holds TEXT; answers the line
//   wait role ROLE            until the role is hosting, joined, offline or none
//   wait prompt               until the password prompt is shown
//   wait score T              until test T has a score row; answers its fields
//   wait message              until a message box shows; answers its text
//   run T,T,...               runs those tests (command 50); answers each row
//   runwait T,T,...           the same, answering "ok waiting" first, as soon as a
//                             round trip waits for the host's answer
//   clock MS                  moves the session's clock MS milliseconds on and
//                             lets the session look at its deadlines
//   wait busy                 until the host has said that its run started
//   command N                 whether command N is available (ok yes / ok no)
//   status                    the text of status cell 1
//   select NAME               chooses the user NAME in the user list
//   whisper TEXT              a private line to the user chosen in the list
//   scan [STEP]               a LAN search, STEP ms a host (20, 50 or 100; 20
//                             unless given); answers the found servers
//   leave                     the disconnect command
//   role                      hosting, joined, offline or none
//   stall                     the longest pause of the window's event loop, in ms,
//                             since the last "stall" (or the start); a timer of the
//                             window's thread looks every 5 ms
//   window                    the main window's identifier in the window system
//   quit
// A wait gives up after 40 seconds with "fail timeout". The runs' clock stands
// still from the moment the host's connection closes under a round trip that
// waits for its answer, until the run ends: only the close can end that wait.
#include "common/running_program.h"
#include "mainwindow/dialog_buttons.h"
#include "mainwindow/dialog_frames.h"
#include "mainwindow/manager.h"
#include "mainwindow/message_boxes.h"
#include "session-peer/window_fields.h"

#include <QApplication>
#include <QDeadlineTimer>
#include <QElapsedTimer>
#include <QSocketNotifier>
#include <QTemporaryDir>
#include <QTextStream>
#include <QTimer>
#include <algorithm>
#include <cstdio>
#include <deque>
#include <functional>
#include <memory>
#include <unistd.h>

namespace {

using mainwindow::Manager;

// The session's clock, which the "clock" command moves on.
class MovedClock : public network::SessionClock {
public:
    MovedClock() { timer.start(); }
    qint64 Milliseconds() const override { return timer.elapsed() + offset; }
    void Advance(qint64 milliseconds) { offset += milliseconds; }

private:
    QElapsedTimer timer;
    qint64 offset = 0;
};

// The runs' clock: the system's, or standing still once held.
class HeldClock : public platform::forms::Clock {
public:
    double SecondsSinceMidnight() const override { return held ? heldAt : system.SecondsSinceMidnight(); }
    void Hold()
    {
        if (!held)
            heldAt = system.SecondsSinceMidnight();
        held = true;
    }
    void Release() { held = false; }

private:
    platform::forms::SystemClock system;
    bool held = false;
    double heldAt = 0;
};

constexpr int WaitLimitMs = 40000;
constexpr int PollMs = 20;
constexpr int StallProbeMs = 5;

struct Options {
    QString name;
    QString lan = QStringLiteral("127.0.0.1");
    QString dialUp;
    QString listen = QStringLiteral("127.0.0.1");
    QString bind = QStringLiteral("127.0.0.1");
    int hostPort = 0;
    QString password;
    QString serverName;
    bool catchup = false;
    QString joinHost;
    int joinPort = 0;
    quint16 scanPort = network::DefaultSessionPort;
};

bool ParseOptions(const QStringList& args, Options& options)
{
    for (int i = 1; i < args.size(); ++i) {
        const QString& arg = args[i];
        const bool hasValue = i + 1 < args.size();
        if (arg == QLatin1String("--name") && hasValue)
            options.name = args[++i];
        else if (arg == QLatin1String("--lan") && hasValue)
            options.lan = args[++i];
        else if (arg == QLatin1String("--dialup") && hasValue)
            options.dialUp = args[++i];
        else if (arg == QLatin1String("--listen") && hasValue)
            options.listen = args[++i];
        else if (arg == QLatin1String("--bind") && hasValue)
            options.bind = args[++i];
        else if (arg == QLatin1String("--host") && hasValue)
            options.hostPort = args[++i].toInt();
        else if (arg == QLatin1String("--password") && hasValue)
            options.password = args[++i];
        else if (arg == QLatin1String("--server-name") && hasValue)
            options.serverName = args[++i];
        else if (arg == QLatin1String("--scan-port") && hasValue)
            options.scanPort = quint16(args[++i].toUInt());
        else if (arg == QLatin1String("--catchup"))
            options.catchup = true;
        else if (arg == QLatin1String("--join") && hasValue) {
            const QString target = args[++i];
            const int colon = target.lastIndexOf(QLatin1Char(':'));
            if (colon <= 0)
                return false;
            options.joinHost = target.left(colon);
            options.joinPort = target.mid(colon + 1).toInt();
        } else
            return false;
    }
    return !options.name.isEmpty();
}

// One line in, one line out.
class Driver : public QObject {
public:
    Driver(Manager& window, const Options& options, MovedClock& sessionClock, HeldClock& runClock)
        : window(window)
        , options(options)
        , sessionClock(sessionClock)
        , runClock(runClock)
        , input(STDIN_FILENO, QSocketNotifier::Read)
        , out(stdout)
    {
        connect(&input, &QSocketNotifier::activated, this, [this] { ReadInput(); });
        poll.setInterval(PollMs);
        connect(&poll, &QTimer::timeout, this, [this] { CheckWait(); });
        loopClock.start();
        connect(&stallProbe, &QTimer::timeout, this, [this] {
            longestStall = std::max(longestStall, loopClock.restart());
        });
        stallProbe.start(StallProbeMs);
    }

    void Reply(const QString& line)
    {
        out << line << "\n";
        out.flush();
    }

    void SetUserName(const QString& name)
    {
        window.WriteBox[6]->SetText(name);
        window.DialogButton(mainwindow::UserDetailsOkButton);
    }

    // region empty: a LAN session; otherwise an Internet session listed in that region.
    void Host(int port, const QString& password, const QString& region = QString())
    {
        const bool internet = !region.isEmpty();
        window.RunCommand(-1, 0, internet ? 100 : 101); // the hosting dialog
        if (internet)
            sessionpeer::SelectTag(*window.WriteBox[21], region, region);
        else
            sessionpeer::SelectTag(*window.WriteBox[21], QStringLiteral("lan"), window.State().texts.LanguageText(41));
        window.WriteBox[1]->SetText(options.serverName.isEmpty() ? options.name + QStringLiteral("'s server")
                                                                 : options.serverName);
        window.WriteBox[2]->SetText(QString::number(port));
        window.WriteBox[3]->SetText(password);
        window.OptionBox[4]->SetValue(internet);
        window.OptionBox[5]->SetValue(false);
        window.OptionBox[6]->SetValue(internet);
        window.OptionBox[7]->SetValue(options.catchup);
        window.DialogButton(mainwindow::HostButton);
    }

    void Join(const QString& host, int port)
    {
        window.RunCommand(-1, 0, 33); // the join-by-address dialog
        window.WriteBox[8]->SetText(host);
        window.WriteBox[9]->SetText(QString::number(port));
        window.OptionBox[13]->SetValue(false);
        window.DialogButton(mainwindow::JoinAddressButton);
    }

private:
    QString Role() const
    {
        mainwindow::SessionServices& session = window.Session();
        if (session.Hosting())
            return QStringLiteral("hosting");
        if (session.Joined())
            return QStringLiteral("joined");
        if (session.OfflineSession())
            return QStringLiteral("offline");
        return QStringLiteral("none");
    }

    QStringList UserNames() const
    {
        QStringList names;
        const core::TextTable& list = window.State().tables.userList;
        for (int row = 0; row < list.Rows(); ++row)
            if (!list.CellOr(0, row).isEmpty())
                names << list.CellOr(0, row);
        return names;
    }

    QStringList PlatformNames() const
    {
        QStringList names;
        const core::TextTable& list = window.State().tables.platformList;
        for (int row = 0; row < list.Rows(); ++row)
            if (!list.CellOr(0, row).isEmpty())
                names << list.CellOr(0, row);
        return names;
    }

    // The chat line that holds text, as speaker|text; empty when none does.
    QString ChatLineWith(const QString& text) const
    {
        const core::TextTable& chat = window.State().tables.chatTable;
        for (int row = 0; row < chat.Rows(); ++row)
            if (chat.CellOr(1, row).contains(text))
                return chat.CellOr(0, row) + QLatin1Char('|') + chat.CellOr(1, row);
        return {};
    }

    QString ScoreRow(int test) const
    {
        const core::TextTable3D& scores = window.State().tables.scoreTable;
        if (test < 0 || test >= scores.Groups() || scores.Rows() == 0 || scores.Cell(test, 0, 0).isEmpty())
            return {};
        QStringList fields;
        for (int field = 0; field < scores.Columns(); ++field)
            fields << scores.Cell(test, field, 0);
        return fields.join(QStringLiteral(" | "));
    }

    bool FrameShown(int frame) const
    {
        const controls::ControllerBox* box = window.Frames().Frame(frame);
        return box && box->isVisible();
    }

    void ReadInput()
    {
        char buffer[4096];
        const ssize_t got = ::read(STDIN_FILENO, buffer, sizeof buffer);
        if (got <= 0) {
            input.setEnabled(false);
            pending.push_back(QStringLiteral("quit"));
        } else {
            partial += QString::fromUtf8(buffer, int(got));
            int end;
            while ((end = partial.indexOf(QLatin1Char('\n'))) >= 0) {
                pending.push_back(partial.left(end).trimmed());
                partial.remove(0, end + 1);
            }
        }
        QTimer::singleShot(0, this, [this] { RunPending(); });
    }

    void RunPending()
    {
        // A command that runs the event queue (a run, a scan) must not start the next one.
        if (busy || waiting)
            return;
        while (!pending.empty() && !busy && !waiting) {
            const QString line = pending.front();
            pending.pop_front();
            if (line.isEmpty())
                continue;
            busy = true;
            Run(line);
            busy = false;
        }
    }

    // condition gives the answer once the wait is over, a null text until then;
    // seen says what there is instead when the time is up.
    void StartWait(std::function<QString()> condition, std::function<QString()> seen = {})
    {
        waitCondition = std::move(condition);
        waitSeen = std::move(seen);
        waitDeadline = QDeadlineTimer(WaitLimitMs);
        waiting = true;
        poll.start();
        CheckWait();
    }

    void CheckWait()
    {
        if (!waiting)
            return;
        const QString answer = waitCondition();
        if (answer.isNull() && !waitDeadline.hasExpired())
            return;
        waiting = false;
        poll.stop();
        if (!answer.isNull())
            Reply(QStringLiteral("ok ") + answer);
        else
            Reply(QStringLiteral("fail timeout") + (waitSeen ? QStringLiteral(": ") + waitSeen() : QString()));
        QTimer::singleShot(0, this, [this] { RunPending(); });
    }

    void Run(const QString& line)
    {
        const QString word = line.section(QLatin1Char(' '), 0, 0);
        const QString rest = line.section(QLatin1Char(' '), 1);
        if (word == QLatin1String("host")) {
            Host(rest.section(QLatin1Char(' '), 0, 0).toInt(), rest.section(QLatin1Char(' '), 1));
            Reply(QStringLiteral("ok ") + Role());
        } else if (word == QLatin1String("list")) {
            Host(rest.section(QLatin1Char(' '), 1, 1).toInt(), rest.section(QLatin1Char(' '), 2),
                rest.section(QLatin1Char(' '), 0, 0));
            Reply(QStringLiteral("ok ") + Role());
        } else if (word == QLatin1String("online")) {
            window.Network().GoOnline(0);
            Reply(window.Network().LinkState(1) == 2 ? QStringLiteral("ok online") : QStringLiteral("fail offline"));
        } else if (word == QLatin1String("find")) {
            Find(rest);
        } else if (word == QLatin1String("pick")) {
            Pick(rest);
        } else if (word == QLatin1String("recent")) {
            QStringList servers;
            const core::TextTable recent = window.Session().RecentServers();
            for (int row = 0; row < recent.Rows(); ++row)
                if (!recent.CellOr(2, row).isEmpty())
                    servers << recent.CellOr(0, row) + QLatin1Char('@') + recent.CellOr(1, row) + QLatin1Char(':')
                            + recent.CellOr(2, row);
            Reply(QStringLiteral("ok ") + servers.join(QLatin1Char(',')));
        } else if (word == QLatin1String("join")) {
            Join(rest.section(QLatin1Char(' '), 0, 0), rest.section(QLatin1Char(' '), 1, 1).toInt());
            Reply(QStringLiteral("ok ") + Role());
        } else if (word == QLatin1String("answer") || word == QLatin1String("cancel")) {
            if (!FrameShown(mainwindow::PromptFrame)) {
                Reply(QStringLiteral("fail no prompt"));
                return;
            }
            window.WriteBox[10]->SetText(rest);
            window.DialogButton(word == QLatin1String("answer") ? mainwindow::PromptOkButton
                                                                : mainwindow::PromptCancelButton);
            Reply(QStringLiteral("ok"));
        } else if (word == QLatin1String("say") || word == QLatin1String("tell")) {
            Chat(word == QLatin1String("tell"), rest);
        } else if (word == QLatin1String("users")) {
            Reply(QStringLiteral("ok ") + UserNames().join(QLatin1Char(',')));
        } else if (word == QLatin1String("platforms")) {
            Reply(QStringLiteral("ok ") + PlatformNames().join(QLatin1Char(',')));
        } else if (word == QLatin1String("chat")) {
            QStringList lines;
            const core::TextTable& chat = window.State().tables.chatTable;
            for (int row = 0; row < chat.Rows(); ++row)
                lines << chat.CellOr(0, row) + QLatin1Char('|') + chat.CellOr(1, row);
            Reply(QStringLiteral("ok ") + lines.join(QStringLiteral(" / ")));
        } else if (word == QLatin1String("has")) {
            Reply(ChatLineWith(rest).isEmpty() ? QStringLiteral("ok no") : QStringLiteral("ok yes"));
        } else if (word == QLatin1String("role")) {
            Reply(QStringLiteral("ok ") + Role());
        } else if (word == QLatin1String("stall")) {
            longestStall = std::max(longestStall, loopClock.restart());
            Reply(QStringLiteral("ok %1").arg(longestStall));
            longestStall = 0;
        } else if (word == QLatin1String("window")) {
            Reply(QStringLiteral("ok %1").arg(quint64(window.winId())));
        } else if (word == QLatin1String("wait")) {
            Wait(rest.section(QLatin1Char(' '), 0, 0), rest.section(QLatin1Char(' '), 1));
        } else if (word == QLatin1String("run") || word == QLatin1String("runwait")) {
            RunTests(rest, word == QLatin1String("runwait"));
        } else if (word == QLatin1String("clock")) {
            // The session looks at its deadlines as soon as its clock has moved.
            sessionClock.Advance(rest.toLongLong());
            running->program.Session().Peer().Sweep();
            Reply(QStringLiteral("ok"));
        } else if (word == QLatin1String("command")) {
            const std::vector<bool>& enabled = window.State().window.CommandEnabled;
            const int command = rest.toInt();
            const bool on = command >= 0 && command < int(enabled.size()) && enabled[size_t(command)];
            Reply(on ? QStringLiteral("ok yes") : QStringLiteral("ok no"));
        } else if (word == QLatin1String("status")) {
            Reply(QStringLiteral("ok ") + window.State().window.StatusTexts[1]);
        } else if (word == QLatin1String("select")) {
            Reply(Select(rest) ? QStringLiteral("ok") : QStringLiteral("fail no user ") + rest);
        } else if (word == QLatin1String("whisper")) {
            SendLine(true, rest);
        } else if (word == QLatin1String("scan")) {
            Scan(rest.isEmpty() ? QStringLiteral("20") : rest);
        } else if (word == QLatin1String("leave")) {
            window.RunCommand(-1, 0, 36);
            Reply(QStringLiteral("ok ") + Role());
        } else if (word == QLatin1String("quit")) {
            Reply(QStringLiteral("ok"));
            QApplication::exit(0);
        } else
            Reply(QStringLiteral("fail unknown command ") + word);
    }

    // Chooses the user name in the chat page's user list.
    bool Select(const QString& name)
    {
        const core::TextTable& list = window.State().tables.userList;
        for (int row = 0, display = 0; row < list.Rows(); ++row) {
            if (list.CellOr(0, row).isEmpty())
                continue;
            if (list.CellOr(0, row) == name) {
                window.FrameList[1]->SetListIndex(display);
                return true;
            }
            ++display;
        }
        return false;
    }

    void Chat(bool privately, const QString& rest)
    {
        QString text = rest;
        if (privately) {
            const QString name = rest.section(QLatin1Char(' '), 0, 0);
            text = rest.section(QLatin1Char(' '), 1);
            if (!Select(name)) {
                Reply(QStringLiteral("fail no user ") + name);
                return;
            }
        }
        SendLine(privately, text);
    }

    void SendLine(bool privately, const QString& text)
    {
        window.WriteBox[14]->SwitchToIndex(privately ? 1 : 0);
        window.WriteBox[5]->SetText(text);
        window.FrameButton[0]->ClickNow();
        Reply(QStringLiteral("ok"));
    }

    void Wait(const QString& what, const QString& argument)
    {
        if (what == QLatin1String("users")) {
            // The list is in slot order, which follows who connected first.
            QStringList wanted = argument.split(QLatin1Char(','), Qt::SkipEmptyParts);
            wanted.sort();
            StartWait(
                [this, wanted] {
                    QStringList names = UserNames();
                    names.sort();
                    return names == wanted ? names.join(QLatin1Char(',')) : QString();
                },
                [this] { return UserNames().join(QLatin1Char(',')); });
        } else if (what == QLatin1String("chat")) {
            StartWait([this, argument] {
                const QString found = ChatLineWith(argument);
                return found.isEmpty() ? QString() : found;
            });
        } else if (what == QLatin1String("role")) {
            StartWait([this, argument] { return Role() == argument ? argument : QString(); }, [this] { return Role(); });
        } else if (what == QLatin1String("busy")) {
            StartWait([this] {
                const std::vector<bool>& busy = window.State().tables.peerBusy;
                return !busy.empty() && busy[0] ? QStringLiteral("busy") : QString();
            });
        } else if (what == QLatin1String("prompt")) {
            StartWait([this] { return FrameShown(mainwindow::PromptFrame) ? QStringLiteral("prompt") : QString(); });
        } else if (what == QLatin1String("score")) {
            const int test = argument.toInt();
            StartWait([this, test] {
                const QString row = ScoreRow(test);
                return row.isEmpty() ? QString() : row;
            });
        } else if (what == QLatin1String("message")) {
            StartWait([this] {
                if (!FrameShown(mainwindow::MessageFrame))
                    return QString();
                return window.FrameLabel[25]->Caption().simplified();
            });
        } else
            Reply(QStringLiteral("fail unknown wait ") + what);
    }

    void RunTests(const QString& list, bool sayWhenWaiting)
    {
        mainwindow::BrontalState& state = window.State();
        state.testSelection = {};
        QList<int> tests;
        for (const QString& part : list.split(QLatin1Char(','), Qt::SkipEmptyParts)) {
            const int test = part.trimmed().toInt();
            if (test >= 0 && test < appearance::TestCount) {
                state.testSelection[size_t(test)] = true;
                tests << test;
            }
        }
        bench::RunSession& session = window.Session().RunSession();
        // The host's connection closing under a waiting round trip stops the runs' clock.
        network::PeerSession& peer = running->program.Session().Peer();
        const QMetaObject::Connection closed = connect(&peer.Sockets(), &platform::sockets::SocketArray::Closed,
            this, [this, &session](int slot) {
                if (slot == 0 && session.PingPending())
                    runClock.Hold();
            });
        QTimer waitWatch;
        if (sayWhenWaiting) {
            connect(&waitWatch, &QTimer::timeout, this, [this, &session, &waitWatch] {
                if (!session.PingPending())
                    return;
                waitWatch.stop();
                Reply(QStringLiteral("ok waiting"));
            });
            waitWatch.start(1);
        }
        window.RunCommand(-1, 0, 50);
        waitWatch.stop();
        disconnect(closed);
        runClock.Release();
        window.Frames().HideFrame(mainwindow::RunFrame);
        QStringList rows;
        for (int test : tests) {
            const QString row = ScoreRow(test);
            rows << QStringLiteral("%1: %2").arg(test).arg(row.isEmpty() ? QStringLiteral("not run") : row);
        }
        Reply((state.run.LastRunRefused ? QStringLiteral("fail refused ") : QStringLiteral("ok "))
            + rows.join(QStringLiteral(" / ")));
    }

    void Scan(const QString& step)
    {
        window.RunCommand(-1, 0, 32); // the found-servers dialog
        sessionpeer::SelectTag(*window.WriteBox[4], QStringLiteral("lan"), window.State().texts.LanguageText(37));
        sessionpeer::SelectTag(*window.WriteBox[16], step, step);
        window.DialogButton(10);
        // A session that is open is left first; the scan asks, and is told yes.
        if (FrameShown(mainwindow::MessageFrame))
            window.DialogButton(mainwindow::QuestionYesButton);
        StartWait([this] { return window.Session().Joined() ? QString() : FoundServers(); });
    }

    // The found servers as name@address:port, joined by ",".
    QString FoundServers() const
    {
        QStringList found;
        const core::TextTable& servers = window.State().tables.foundServers;
        for (int row = 0; row < servers.Rows(); ++row)
            if (!servers.CellOr(0, row).isEmpty())
                found << servers.CellOr(0, row) + QLatin1Char('@') + servers.CellOr(2, row) + QLatin1Char(':')
                        + servers.CellOr(3, row);
        return found.join(QLatin1Char(','));
    }

    // The directory's search runs while the button is pressed; the list is there after it.
    void Find(const QString& region)
    {
        window.RunCommand(-1, 0, 32); // the found-servers dialog
        sessionpeer::SelectTag(*window.WriteBox[4], region, region);
        window.DialogButton(10);
        Reply(QStringLiteral("ok ") + FoundServers());
    }

    void Pick(const QString& name)
    {
        // The list shows the rows that have a name, in table order.
        const core::TextTable& servers = window.State().tables.foundServers;
        for (int row = 0, shown = 0; row < servers.Rows(); ++row) {
            if (servers.CellOr(0, row).isEmpty())
                continue;
            if (servers.CellOr(0, row) == name) {
                window.FrameList[0]->SetListIndex(shown);
                window.DialogButton(11);
                Reply(QStringLiteral("ok ") + Role());
                return;
            }
            ++shown;
        }
        Reply(QStringLiteral("fail no server ") + name);
    }

public:
    devtools::RunningProgram* running = nullptr;

private:
    Manager& window;
    const Options& options;
    MovedClock& sessionClock;
    HeldClock& runClock;
    QSocketNotifier input;
    QTextStream out;
    QString partial;
    std::deque<QString> pending;
    bool busy = false;
    bool waiting = false;
    std::function<QString()> waitCondition;
    std::function<QString()> waitSeen;
    QDeadlineTimer waitDeadline;
    QTimer poll;
    QTimer stallProbe;
    QElapsedTimer loopClock;
    qint64 longestStall = 0;
};

} // namespace

int main(int argc, char** argv)
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QTextStream err(stderr);

    // Settings, data and the run's scratch files in a folder of this process alone.
    QTemporaryDir home;
    if (!home.isValid()) {
        err << "session-peer: no temporary folder\n";
        return 1;
    }
    devtools::UsePrivateHome(home.path(), BRONTAL_STAGE_DIR);

    // Read before the application takes its own options out: on an X display it
    // takes --name for itself.
    QStringList arguments;
    for (int n = 0; n < argc; ++n)
        arguments << QString::fromLocal8Bit(argv[n]);
    QApplication app(argc, argv);
    QApplication::setApplicationName(QStringLiteral("Brontal"));
    QApplication::setOrganizationName(QStringLiteral("Velmori Software"));
    QApplication::setQuitOnLastWindowClosed(false);

    Options options;
    if (!ParseOptions(arguments, options)) {
        err << "usage: session-peer --name NAME [--lan A] [--dialup A] [--listen A] [--bind A] [--host PORT "
               "[--password P] [--server-name S] [--catchup]] [--join HOST:PORT] [--scan-port PORT]\n";
        return 2;
    }

    mainwindow::SessionPlaces places;
    places.addresses = mainwindow::FixedLanAddress(options.lan, options.dialUp);
    places.listenAddress = options.listen;
    places.scanPort = options.scanPort;
    auto sessionClock = std::make_shared<MovedClock>();
    places.clock = sessionClock;
    HeldClock runClock;
    devtools::RunningProgram running(std::move(places), &runClock);
    mainwindow::Manager& window = running.window;
    if (!running.WaitForWindow(20000)) {
        err << "session-peer: the main window did not come up\n";
        return 1;
    }
    window.Frames().HideFrame(mainwindow::TipFrame);

    Driver driver(window, options, *sessionClock, runClock);
    driver.running = &running;
    driver.SetUserName(options.name);
    if (options.hostPort > 0)
        driver.Host(options.hostPort, options.password);
    else if (options.joinPort > 0)
        driver.Join(options.joinHost, options.joinPort);
    driver.Reply(QStringLiteral("ready"));
    return app.exec();
}
