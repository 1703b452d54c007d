// The socket array over the network module's listener and connections.
#include "platform/sockets/socket_array.h"

#include "platform/netmodule/network_module.h"

#include <QTimer>

namespace platform::sockets {

namespace {

SocketBackend* Sockets(QString* why)
{
    netmodule::NetworkBackend* network = netmodule::Backend(why);
    return network ? &network->Sockets() : nullptr;
}

// A refused newcomer is let go before any of its events could be told.
class NoEvents : public ConnectionEvents {
public:
    void Connected() override { }
    void DataArrival(qint64) override { }
    void SendComplete() override { }
    void Closed() override { }
    void Error(int, const QString&) override { }
};

// A refused newcomer's login, sent before it was told, is read and dropped for
// this long, so the word reaches even a newcomer that reads late; one that then
// still has not closed is cut.
constexpr int RefusalReadMs = 2000;

} // namespace

// Each slot's event object is told its array and its own index once, here, so whichever connection
// the slot later holds reports through it as signals carrying that slot. The entries live inside
// the array object and never move, so these back pointers stay valid.
SocketArray::SocketArray(QObject* parent)
    : QObject(parent)
{
    for (int slot = 0; slot < SlotCount; ++slot) {
        entries[size_t(slot)].events.array = this;
        entries[size_t(slot)].events.slot = slot;
    }
    listenEvents.array = this;
}

// Every held connection is cut at once and its unsent bytes are dropped. The slot's pointer is
// cleared before Destroy, so the slot no longer refers to a connection that is being torn down.
SocketArray::~SocketArray()
{
    for (Slot& entry : entries) {
        if (Connection* connection = entry.connection) {
            entry.connection = nullptr;
            connection->Destroy();
        }
    }
}

// The listening slot holds no connection of its own, yet it reads as Listening. Any other slot
// reads as its connection's state, and an out-of-range index reads as Closed.
SlotState SocketArray::State(int slot) const
{
    if (!ValidSlot(slot))
        return SlotState::Closed;
    if (slot == listeningSlot)
        return SlotState::Listening;
    const Connection* connection = entries[size_t(slot)].connection;
    return connection ? connection->State() : SlotState::Closed;
}

uint32_t SocketArray::Serial(int slot) const
{
    return ValidSlot(slot) ? entries[size_t(slot)].serial : 0;
}

QString SocketArray::PeerAddress(int slot) const
{
    if (!ValidSlot(slot) || !entries[size_t(slot)].connection)
        return {};
    return entries[size_t(slot)].connection->PeerAddress();
}

// The listener is made on the first Listen and kept afterwards. An open listener is only resumed
// when the port is 0 or equals its bound port, so with the listener on 51234, Listen(5, 0) keeps
// 51234. Any other port re-opens the listener on that port.
bool SocketArray::Listen(int slot, quint16 port)
{
    if (!ValidSlot(slot))
        return false;
    if (entries[size_t(slot)].connection)
        Close(slot);
    if (!listener) {
        SocketBackend* backend = Sockets(nullptr);
        if (!backend) {
            listeningSlot = -1;
            return false;
        }
        listener = backend->NewListener(listenEvents);
    }
    if (listener->IsListening() && (port == 0 || listener->Port() == port)) {
        listener->Resume();
    } else if (!listener->Listen(listenAddress, port)) {
        listeningSlot = -1;
        return false;
    }
    listeningSlot = slot;
    // Clearing the refusal word means newcomers are offered to the slot again instead of being
    // turned away.
    refusal.clear();
    // Newcomers that queued while no slot listened are offered at once.
    if (listener->HasPending())
        QTimer::singleShot(0, this, [this] {
            // This is checked again when the queued call runs, because by then the slot may have
            // paused, accepted or closed.
            if (listeningSlot >= 0 && listener && listener->HasPending())
                emit ConnectionRequest(listeningSlot);
        });
    return true;
}

quint16 SocketArray::ListenPort() const
{
    return listener && listener->IsListening() ? listener->Port() : 0;
}

void SocketArray::PauseListening()
{
    listeningSlot = -1;
    refusal.clear();
    if (listener)
        listener->Pause();
}

// The word is stored even when nothing is listening. Resuming makes queued and later newcomers
// reach the refusal: the queued ones right here, later ones through OnNewConnection.
void SocketArray::RefuseNewcomers(const QByteArray& word)
{
    listeningSlot = -1;
    refusal = word;
    if (!listener || !listener->IsListening())
        return;
    listener->Resume();
    RefusePending();
}

void SocketArray::StopListening()
{
    listeningSlot = -1;
    refusal.clear();
    if (listener)
        listener->Close();
}

// With no listening slot and no refusal word, a newcomer stays queued until the next Listen offers
// it.
void SocketArray::OnNewConnection()
{
    if (listeningSlot >= 0)
        emit ConnectionRequest(listeningSlot);
    else if (!refusal.isEmpty())
        RefusePending();
}

// One shared ignoring events object serves every refused connection, since none of them belongs to
// a slot. Each one is sent the word and then hung up, so it can read the word before the end. A
// null TakePending ends the loop.
void SocketArray::RefusePending()
{
    static NoEvents none;
    while (listener && listener->HasPending()) {
        Connection* connection = listener->TakePending(none);
        if (!connection)
            return;
        connection->Write(refusal);
        connection->HangUp(RefusalReadMs);
    }
}

// Any valid slot may accept. listeningSlot is cleared before Close, so the Close below does not
// pause the listener for the newcomers still waiting.
bool SocketArray::Accept(int slot)
{
    if (!ValidSlot(slot) || !listener || !listener->HasPending())
        return false;
    if (slot == listeningSlot)
        listeningSlot = -1;
    if (entries[size_t(slot)].connection)
        Close(slot);
    Connection* connection = listener->TakePending(entries[size_t(slot)].events);
    if (!connection)
        return false;
    Attach(slot, connection);
    // Bytes that came before the accept raised no DataArrival for this slot, so a queued check
    // reports them after the caller returns. The serial captured here keeps that report from
    // reaching a later connection on the same slot.
    if (connection->BytesAvailable() > 0)
        QTimer::singleShot(0, this, [this, slot, serial = entries[size_t(slot)].serial] {
            const Connection* current = entries[size_t(slot)].connection;
            if (current && entries[size_t(slot)].serial == serial && current->BytesAvailable() > 0)
                emit DataArrival(slot, current->BytesAvailable());
        });
    return true;
}

void SocketArray::Connect(int slot, const QString& host, quint16 port)
{
    if (!ValidSlot(slot))
        return;
    if (entries[size_t(slot)].connection)
        Close(slot);
    if (slot == listeningSlot)
        listeningSlot = -1;
    QString why;
    SocketBackend* backend = Sockets(&why);
    if (!backend) {
        // Told later, as a failed dial is, so the caller has finished with the slot first.
        const uint32_t serial = ++entries[size_t(slot)].serial;
        QTimer::singleShot(0, this, [this, slot, serial, why] {
            if (entries[size_t(slot)].serial == serial && !entries[size_t(slot)].connection)
                emit Error(slot, NetworkMissingError, why);
        });
        return;
    }
    Connection* connection = backend->NewConnection(entries[size_t(slot)].events);
    Attach(slot, connection);
    connection->ConnectTo(host, port);
}

// The serial is a uint32_t and wraps to 0 after 2^32 connections on one slot.
void SocketArray::Attach(int slot, Connection* connection)
{
    Slot& entry = entries[size_t(slot)];
    entry.connection = connection;
    ++entry.serial;
}

// By default Release is used, so queued bytes still leave in the background. With dropUnsent,
// Destroy cuts them off. Either way the slot is free as soon as its pointer is cleared.
void SocketArray::Detach(int slot, bool dropUnsent)
{
    Slot& entry = entries[size_t(slot)];
    Connection* connection = entry.connection;
    entry.connection = nullptr;
    if (connection && dropUnsent)
        connection->Destroy();
    else if (connection)
        connection->Release();
}

// This needs the Connected state, so a slot whose remote side has closed refuses. With the 8 MiB
// default, 7 MiB already queued plus a 2 MiB message is refused. A 20 MiB message on a slot with
// nothing queued is accepted.
bool SocketArray::SendData(int slot, const QByteArray& bytes)
{
    if (State(slot) != SlotState::Connected)
        return false;
    Connection* connection = entries[size_t(slot)].connection;
    // A message longer than the bound still goes when nothing else waits on the slot.
    if (connection->BytesToWrite() > 0 && connection->BytesToWrite() + bytes.size() > writeLimit)
        return false;
    connection->Write(bytes);
    return true;
}

qint64 SocketArray::UnsentBytes(int slot) const
{
    const Connection* connection = ValidSlot(slot) ? entries[size_t(slot)].connection : nullptr;
    return connection ? connection->BytesToWrite() : 0;
}

qint64 SocketArray::TotalUnsent() const
{
    qint64 total = 0;
    for (const Slot& entry : entries)
        if (entry.connection)
            total += entry.connection->BytesToWrite();
    return total;
}

void SocketArray::Flush(int slot)
{
    if (State(slot) == SlotState::Connected)
        entries[size_t(slot)].connection->Flush();
}

// Reading only needs an attached connection, so bytes left after the remote side closed can still
// be read until Close or Abort.
QByteArray SocketArray::ReadAll(int slot)
{
    if (!ValidSlot(slot) || !entries[size_t(slot)].connection)
        return {};
    return entries[size_t(slot)].connection->ReadAll();
}

QByteArray SocketArray::Read(int slot, qint64 maxBytes)
{
    if (!ValidSlot(slot) || !entries[size_t(slot)].connection)
        return {};
    return entries[size_t(slot)].connection->Read(maxBytes);
}

qint64 SocketArray::Available(int slot) const
{
    const Connection* connection = ValidSlot(slot) ? entries[size_t(slot)].connection : nullptr;
    return connection ? connection->BytesAvailable() : 0;
}

// Closing the listening slot pauses the listener, which leaves newcomers queued rather than
// refused.
void SocketArray::Close(int slot)
{
    if (!ValidSlot(slot))
        return;
    if (slot == listeningSlot)
        PauseListening();
    Detach(slot);
}

void SocketArray::Abort(int slot)
{
    if (!ValidSlot(slot))
        return;
    if (slot == listeningSlot)
        PauseListening();
    Detach(slot, true);
}

} // namespace platform::sockets
