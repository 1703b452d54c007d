// A peer session on 127.0.0.1 with a recording window, a hand-moved clock and
// fixed loopback addresses, and RawPeer: a bare socket that speaks the wire
// format, so a test can play a well-behaved or a hostile member or host.
#pragma once

#include "core/settings.h"
#include "core/shared_tables.h"
#include "network/field_bounds.h"
#include "network/framing.h"
#include "network/peer_session.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QTcpServer>
#include <QTcpSocket>
#include <functional>
#include <map>
#include <memory>
#include <vector>

namespace network::test {

// Lets socket events run until done() or a generous bound; the bound only keeps a
// broken test from hanging.
inline bool WaitUntil(const std::function<bool()>& done, int boundMs = 5000)
{
    QElapsedTimer elapsed;
    elapsed.start();
    while (!done()) {
        if (elapsed.elapsed() > boundMs)
            return false;
        QCoreApplication::processEvents(QEventLoop::AllEvents | QEventLoop::WaitForMoreEvents, 20);
    }
    return true;
}

class FakeWindow : public SessionWindow {
public:
    explicit FakeWindow(core::SharedTables& tables) : tables(tables) { }

    QString LanguageText(int number) const override
    {
        static const std::map<int, QString> words { { 264, "yes" }, { 265, "no" }, { 270, "kick" }, { 271, "ban" },
            { 282, "addlink" }, { 283, "dellink" } };
        const auto it = words.find(number);
        return it != words.end() ? it->second : QStringLiteral("LT%1").arg(number);
    }
    SessionFields Fields() const override { return fields; }
    void ShowChat(const core::TextTable&) override { ++chatShown; }
    void ShowUserLists(const core::TextTable&, const core::TextTable&) override { ++listsShown; }
    void ShowFoundServers(const core::TextTable& rows) override { foundShown = rows; }
    void ScoreReceived(int test) override { scores.push_back(test); }
    void ShowMessage(const QString& text, const QString& title, int) override { messages.push_back(text + "|" + title); }
    bool AskYesNo(const QString&, const QString&) override { return answerYes; }
    void PromptForPassword(int serial, const QString& note) override
    {
        prompts.push_back(serial);
        promptNotes.push_back(note);
    }
    void ClosePasswordPrompt(int serial) override { closedPrompts.push_back(serial); }
    void EnableMainWindow(bool enabled) override { windowEnabled = enabled; }
    void SetStatusCell(int cell, const QString& text) override { status[cell] = text; }
    void ShowPage(int page) override { pages.push_back(page); }
    void HideFrame(int) override { }
    void UpdateCommandStates() override { ++commandRefreshes; }
    void EnableSearchControls(int, bool) override { }
    void UpdateListButtons() override { }
    void SetRunStateIdle() override { }
    void DescribeOwnSystem() override { }
    void SetTimerInterval(int timer, int milliseconds) override { timers[timer] = milliseconds; }
    void AddLinkFromChat(const QString& address) override { addedLinks.push_back(address); }
    void BeginSharedLinks() override { linkEvents.push_back("begin"); }
    void AddSharedLink(const QString& address) override { linkEvents.push_back("add " + address); }
    void CheckSharedLinks() override { linkEvents.push_back("check"); }
    void RemoveSharedLink(int row) override { core::DeleteRow(tables.linkList, row); }

    core::SharedTables& tables;
    SessionFields fields;
    bool answerYes = true;
    int chatShown = 0;
    int listsShown = 0;
    core::TextTable foundShown;
    std::vector<int> scores;
    std::vector<QString> messages;
    std::vector<int> prompts;
    std::vector<QString> promptNotes;
    std::vector<int> closedPrompts;
    bool windowEnabled = true;
    std::map<int, QString> status;
    std::vector<int> pages;
    std::map<int, int> timers;
    std::vector<QString> addedLinks;
    std::vector<QString> linkEvents;
    int commandRefreshes = 0;
};

// One message seen by the session: its slot, tag and whether the gates let it in.
struct Seen {
    int slot;
    QString tag;
    bool handled;
};

// A program's state around one session.
class SessionRig {
public:
    // scanPort: the port every LAN scan of this rig probes.
    explicit SessionRig(const QString& name, const QString& id, const QString& bindAddress = "127.0.0.1",
        quint16 scanPort = DefaultSessionPort)
        : addresses("testhost", LocalAddressTable { true, { { bindAddress, "255.255.255.0", false } } }, bindAddress)
        , window(tables)
        , bindAddress(bindAddress)
        , scanPort(scanPort)
    {
        core::ResetSharedTables(tables, core::FullReset);
        tables.userTable.Cell(0, 0) = name;
        tables.userTable.Cell(1, 0) = id;
        tables.hardwareTable.Cell(0, 0) = name;
        tables.hardwareTable.Cell(1, 0) = "Linux";
        settings.maxChatLines = "100";
        settings.maxScoreLines = "10";
        UseLimits({});
    }

    // The session built (again) with these bounds and the rig's own seams.
    void UseLimits(SessionLimits limits)
    {
        session.reset();
        SessionContext context { tables, settings, "1.0", addresses, clock };
        limits.sweepIntervalMs = 0;
        context.limits = limits;
        context.listenAddress = bindAddress;
        context.allowSystemPort = true;
        context.scanPort = scanPort;
        session = std::make_unique<PeerSession>(context, window);
        QObject::connect(session.get(), &PeerSession::MessageReceived,
            [this](int slot, const QString& tag, bool handled) { seen.push_back({ slot, tag, handled }); });
    }

    bool Host(const QString& password = {})
    {
        window.fields.hostPort = "0";
        window.fields.countryTag = "lan";
        window.fields.serverName = "Test;Server";
        window.fields.password = password;
        return session->HostServer();
    }
    quint16 Port() const { return session->ListenPort(); }

    // The last message with tag seen, once it arrives.
    std::optional<Seen> WaitSeen(const QString& tag, size_t from = 0)
    {
        std::optional<Seen> found;
        WaitUntil([&] {
            for (size_t i = from; i < seen.size(); ++i)
                if (seen[i].tag == tag)
                    found = seen[i];
            return found.has_value();
        });
        return found;
    }
    int ChatRowsWith(const QString& text) const
    {
        int count = 0;
        for (int row = 0; row < tables.chatTable.Rows(); ++row)
            if (tables.chatTable.Cell(1, row).contains(text))
                ++count;
        return count;
    }
    int SlotOf(const QString& id) const { return session->SlotFromPeerId(id); }

    core::SharedTables tables;
    core::Settings settings;
    ManualSessionClock clock;
    FixedAddressSource addresses;
    FakeWindow window;
    QString bindAddress;
    quint16 scanPort;
    std::unique_ptr<PeerSession> session;
    std::vector<Seen> seen;
};

// A bare connection that speaks the wire format.
class RawPeer {
public:
    bool Connect(quint16 port, const QString& from = "127.0.0.1", const QString& to = "127.0.0.1")
    {
        if (!socket->bind(QHostAddress(from), 0))
            return false;
        // Set before connecting: the system then keeps to it for the whole connection.
        if (receiveBuffer > 0)
            socket->setSocketOption(QAbstractSocket::ReceiveBufferSizeSocketOption, receiveBuffer);
        socket->connectToHost(to, port);
        return WaitUntil([&] { return socket->state() == QAbstractSocket::ConnectedState; });
    }
    void Send(const QString& text)
    {
        socket->write(EncodeNetMessage(text));
        socket->flush();
    }
    void SendBytes(const QByteArray& bytes)
    {
        socket->write(bytes);
        socket->flush();
    }
    void Login(const QString& id, const QString& name, const QString& password = {})
    {
        Send("guid" + id + id);
        Send("name" + id + name);
        for (const char* tag : { "opsy", "cput", "cpus", "memi", "come" })
            Send(QString::fromLatin1(tag) + id + QStringLiteral("x"));
        Send("amin" + id + password);
    }
    void Pump()
    {
        for (const QString& text : cutter.Append(socket->readAll()))
            if (auto message = SplitNetMessage(text))
                received.push_back(*message);
    }
    int Count(const QString& tag, const QString& payloadPart = {})
    {
        Pump();
        int count = 0;
        for (const NetMessage& message : received)
            if (message.tag == tag && message.payload.contains(payloadPart))
                ++count;
        return count;
    }
    // The payloads received with tag, oldest first.
    QStringList Payloads(const QString& tag)
    {
        Pump();
        QStringList payloads;
        for (const NetMessage& message : received)
            if (message.tag == tag)
                payloads.append(message.payload);
        return payloads;
    }
    // The newest payload received with tag; empty when none came.
    QString LastPayload(const QString& tag)
    {
        const QStringList payloads = Payloads(tag);
        return payloads.isEmpty() ? QString() : payloads.last();
    }
    // What the host has told this member in notices carrying text (a number of
    // lines or messages), added up.
    int Told(const QString& text)
    {
        int count = 0;
        for (const QString& notice : Payloads("sybl"))
            if (notice.contains(text))
                count += notice.section(' ', -2, -2).toInt();
        return count;
    }
    bool WaitFor(const QString& tag, const QString& payloadPart = {})
    {
        return WaitUntil([&] { return Count(tag, payloadPart) > 0; });
    }
    bool WaitClosed()
    {
        return WaitUntil([&] { return socket->state() == QAbstractSocket::UnconnectedState; });
    }
    bool Open() const { return socket->state() == QAbstractSocket::ConnectedState; }

    void Adopt(QTcpSocket* adopted)
    {
        adopted->setParent(nullptr);
        socket.reset(adopted);
    }

    std::unique_ptr<QTcpSocket> socket = std::make_unique<QTcpSocket>();
    // The system's receive buffer for the connection in bytes (0: the system's own
    // choice); a member that will stop reading is given a small one, so what it
    // does not take is soon the host's to keep.
    int receiveBuffer = 0;
    MessageCutter cutter;
    std::vector<NetMessage> received;
};

// Identities of the host and of members A to D, in the 10-character form.
inline const QString HostId = "HHHHHHHHHH";
inline const QString IdA = "AAAAAAAAAA";
inline const QString IdB = "BBBBBBBBBB";
inline const QString IdC = "CCCCCCCCCC";
inline const QString IdD = "DDDDDDDDDD";

// Identity n of many, ten characters of 1-9 and A-Y as the program's own.
inline QString NumberedId(int n)
{
    static const QString digits = QStringLiteral("123456789ABCDEFGHIJKLMNOPQRSTUVWXY");
    QString id;
    for (int i = 0; i < 10; ++i) {
        id.prepend(digits.at(n % digits.size()));
        n /= int(digits.size());
    }
    return id;
}

// Everything a member sends to log in, in one write: what the bench's many
// members send as they connect.
inline QByteArray MemberLogin(const QString& id, const QString& name)
{
    QByteArray login;
    for (const QString& message : { "guid" + id + id, "name" + id + name, "opsy" + id + "Linux", "cput" + id + "CPU",
             "cpus" + id + "1000", "memi" + id + "1024", "come" + id, "amin" + id })
        login += EncodeNetMessage(message);
    return login;
}

// The same with every platform field at its bound, in characters of four bytes:
// the longest lists a session of such members sends.
inline QByteArray WideMemberLogin(const QString& id, const QString& name)
{
    const QString wide = QString::fromUtf8("\xF0\x9D\x92\xB6");
    QByteArray login;
    for (const QString& message : { "guid" + id + id, "name" + id + name, "opsy" + id + wide.repeated(SystemFieldLength),
             "cput" + id + wide.repeated(SystemFieldLength), "cpus" + id + wide.repeated(FigureFieldLength),
             "memi" + id + wide.repeated(FigureFieldLength), "come" + id + wide.repeated(CommentLength), "amin" + id })
        login += EncodeNetMessage(message);
    return login;
}

// Cells each followed by NUL, as lists travel.
inline QString ListText(const QStringList& cells)
{
    QString text;
    for (const QString& cell : cells)
        text += cell + QChar(0);
    return text;
}

// A user's name as notices show it: set apart, so it cannot turn the words around it.
inline QString Named(const QString& name)
{
    return QChar(0x2068) + name + QChar(0x2069);
}

// Logs a raw member in and waits for its admission.
inline bool Admit(RawPeer& peer, SessionRig& host, const QString& id, const QString& name,
    const QString& from = "127.0.0.1", const QString& password = {})
{
    if (!peer.Connect(host.Port(), from))
        return false;
    peer.Login(id, name, password);
    return peer.WaitFor("urin");
}

} // namespace network::test
