// manager-shot's live session with real peers on loopback.
#include "live_session.h"

#include "mainwindow/dialog_buttons.h"
#include "mainwindow/manager.h"
#include "session-peer/peer_process.h"
#include "session-peer/window_fields.h"

#include <QApplication>
#include <QDeadlineTimer>
#include <QHostAddress>
#include <QTcpServer>
#include <QTextStream>
#include <memory>
#include <vector>

namespace managershot {

namespace {

using sessionpeer::PeerProcess;

// Pumps the event loop in slices of at most 20 ms until done() holds or the deadline passes.
// done() is checked once more at the end, so a condition met during the last slice still counts as
// success.
bool RunUntil(const std::function<bool()>& done, int milliseconds)
{
    QDeadlineTimer deadline(milliseconds);
    while (!done() && !deadline.hasExpired())
        QApplication::processEvents(QEventLoop::AllEvents, 20);
    return done();
}

} // namespace

quint16 LiveSessionPort()
{
    for (int attempt = 0; attempt < 20; ++attempt) {
        QTcpServer first;
        if (!first.listen(QHostAddress(QStringLiteral("127.0.0.2")), 0))
            continue;
        QTcpServer second;
        if (second.listen(QHostAddress(QStringLiteral("127.0.0.3")), first.serverPort()))
            return first.serverPort();
    }
    return 0;
}

namespace {

// Counts only rows whose first cell is non-empty, so blank rows in the user list are not counted
// as users.
int UserCount(const mainwindow::Manager& window)
{
    const core::TextTable& users = const_cast<mainwindow::Manager&>(window).State().tables.userList;
    int count = 0;
    for (int row = 0; row < users.Rows(); ++row)
        count += users.CellOr(0, row).isEmpty() ? 0 : 1;
    return count;
}

// Substring match against column 1 of every chat row, so a partial phrase is enough.
bool ChatHas(mainwindow::Manager& window, const QString& text)
{
    const core::TextTable& chat = window.State().tables.chatTable;
    for (int row = 0; row < chat.Rows(); ++row)
        if (chat.CellOr(1, row).contains(text))
            return true;
    return false;
}

} // namespace

bool PictureLiveSession(
    mainwindow::Manager& window, quint16 port, const std::function<bool(const QString&)>& take)
{
    QTextStream err(stderr);
    const QString p = QString::number(port);
    const QString program = QStringLiteral(SESSION_PEER);
    // Hana and Hedda each listen on their own loopback address at the same port. That is why
    // LiveSessionPort needs a port free on both addresses. Arlo and Bea join Hana only.
    PeerProcess hana(program, { QStringLiteral("--name"), QStringLiteral("Hana"), QStringLiteral("--listen"),
        QStringLiteral("127.0.0.2"), QStringLiteral("--host"), p, QStringLiteral("--server-name"),
        QStringLiteral("Hana's benchmark night"), QStringLiteral("--catchup") });
    PeerProcess hedda(program, { QStringLiteral("--name"), QStringLiteral("Hedda"), QStringLiteral("--listen"),
        QStringLiteral("127.0.0.3"), QStringLiteral("--host"), p, QStringLiteral("--server-name"),
        QStringLiteral("Hedda's quiet room"), QStringLiteral("--password"), QStringLiteral("sesame") });
    const QString atHana = QStringLiteral("127.0.0.2:") + p;
    PeerProcess arlo(program, { QStringLiteral("--name"), QStringLiteral("Arlo"), QStringLiteral("--join"), atHana });
    PeerProcess bea(program, { QStringLiteral("--name"), QStringLiteral("Bea"), QStringLiteral("--join"), atHana });
    // The port is checked only after all four processes are constructed. A port of 0 still fails
    // here, before any waiting begins.
    if (port == 0 || !hana.Started() || !hedda.Started() || !arlo.Started() || !bea.Started()) {
        err << "manager-shot: the session's peers did not start\n";
        return false;
    }
    // Each peer's say follows a wait for the users or chat text it expects, so the chat lines
    // arrive in a fixed order.
    hana.Ask(QStringLiteral("wait users Hana,Arlo,Bea"));
    hana.Ask(QStringLiteral("say Welcome to the benchmark night. Round one starts at nine."));
    arlo.Ask(QStringLiteral("wait chat Round one"));
    arlo.Ask(QStringLiteral("say Evening, all. Mine is the noisy one in the corner."));

    // The window looks for servers on 127.0.0.0/24 and finds the two hosts.
    mainwindow::BrontalState& state = window.State();
    window.ShowPage(mainwindow::ChatPage);
    window.RunCommand(-1, 0, 32);
    sessionpeer::SelectTag(*window.WriteBox[4], QStringLiteral("lan"), state.texts.LanguageText(37));
    window.WriteBox[16]->SwitchToIndex(0);
    window.DialogButton(10);
    // Part-way: the first server found while the scan goes on.
    RunUntil([&] { return !state.tables.foundServers.CellOr(0, 0).isEmpty() || !window.Session().Joined(); },
        60000);
    // If the scan has already ended, the scanning picture is skipped without counting as a
    // failure.
    bool ok = !window.Session().Joined() || take(QStringLiteral("session-found-servers-scanning.png"));
    if (!RunUntil([&] { return !window.Session().Joined(); }, 60000)) {
        err << "manager-shot: the LAN scan did not end\n";
        return false;
    }
    ok = take(QStringLiteral("session-found-servers.png")) && ok;

    // It joins the first one and talks with the others.
    window.FrameList[0]->SetListIndex(0);
    window.DialogButton(mainwindow::JoinFoundButton);
    // Four users: Hana, Arlo and Bea plus the window's own user, Shot.
    if (!RunUntil([&] { return UserCount(window) == 4; }, 30000)) {
        err << "manager-shot: joining the session did not complete\n";
        return false;
    }
    bea.Ask(QStringLiteral("wait users Hana,Arlo,Bea,Shot"));
    bea.Ask(QStringLiteral("say Hello Shot! Have you run the round trips yet?"));
    window.WriteBox[5]->SetText(QStringLiteral("Not yet - starting with test 17."));
    window.FrameButtonClick(0);
    arlo.Ask(QStringLiteral("wait chat starting with test 17"));
    arlo.Ask(QStringLiteral("tell Shot Psst: the host's machine is the one to beat."));
    // This wait's result is ignored, so the chat picture is taken even if the private line has not
    // arrived.
    RunUntil([&] { return ChatHas(window, QStringLiteral("the one to beat")); }, 20000);
    window.ShowPage(mainwindow::ChatPage);
    // A user chosen in the list, as for a private line.
    window.FrameList[1]->SetListIndex(1);
    window.FrameList[1]->setFocus();
    ok = take(QStringLiteral("session-chat.png")) && ok;

    window.ShowPage(3);
    ok = take(QStringLiteral("session-platforms.png")) && ok;
    window.ShowPage(mainwindow::ChatPage);

    window.RunCommand(-1, 0, 101);
    sessionpeer::SelectTag(*window.WriteBox[21], QStringLiteral("lan"), state.texts.LanguageText(41));
    ok = take(QStringLiteral("session-host.png")) && ok;

    // The window hosts and two of the peers join it: the status bar with members.
    const quint16 ownPort = LiveSessionPort();
    window.WriteBox[2]->SetText(QString::number(ownPort));
    window.DialogButton(mainwindow::HostButton);
    const QString atWindow = QStringLiteral("127.0.0.1:") + QString::number(ownPort);
    PeerProcess cleo(program, { QStringLiteral("--name"), QStringLiteral("Cleo"), QStringLiteral("--join"), atWindow });
    PeerProcess dev(program, { QStringLiteral("--name"), QStringLiteral("Dev"), QStringLiteral("--join"), atWindow });
    // Three users: the window's own plus Cleo and Dev. A timeout here is only reported, and the
    // remaining pictures are still taken.
    if (!RunUntil([&] { return UserCount(window) == 3; }, 30000))
        err << "manager-shot: the members did not join the hosting window\n";
    window.ShowPage(mainwindow::ChatPage);
    ok = take(QStringLiteral("session-hosting-members.png")) && ok;
    window.RunCommand(-1, 0, 36);
    // ok turns false if any picture failed, even though every later step still runs.
    return ok;
}

} // namespace managershot
