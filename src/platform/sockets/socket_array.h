// The session's array of 256 TCP sockets: one listener that stands for whichever
// slot listens, connected slots, and the socket events as signals that carry the
// slot first. The sockets themselves come from the network module, loaded the
// first time a slot listens or dials.
#pragma once

#include "platform/sockets/socket_backend.h"

#include <QByteArray>
#include <QObject>
#include <QString>
#include <array>
#include <cstdint>
#include <memory>

namespace platform::sockets {

inline constexpr int SlotCount = 256;

// The error number of a dial that could not start because the network module
// cannot be loaded (10000 + the unknown socket error).
inline constexpr int NetworkMissingError = 9999;

// Unsent bytes one slot may queue before SendData refuses.
inline constexpr qint64 DefaultWriteLimit = qint64(8) * 1024 * 1024;

class SocketArray : public QObject {
    Q_OBJECT
public:
    explicit SocketArray(QObject* parent = nullptr);
    ~SocketArray() override;

    SlotState State(int slot) const;
    // The slot still holds its connection (also once the remote side closed it
    // and until Close or Abort).
    bool Attached(int slot) const { return ValidSlot(slot) && entries[size_t(slot)].connection; }
    // Grows each time the slot gets a new connection (accepted or dialled), so work
    // keyed on a connection never reaches its successor on the same slot.
    uint32_t Serial(int slot) const;
    // The remote address of a connected slot, without an IPv4-mapped prefix.
    QString PeerAddress(int slot) const;

    // The numeric address of the interface the listener binds to; empty (every
    // interface) unless set (tests bind one loopback address).
    void SetListenAddress(const QString& address) { listenAddress = address; }
    // Makes slot the listening one on port (0: a port chosen by the system). The
    // open listener is kept when the port stays the same, so moving it to another
    // slot loses no waiting newcomer. False when the port cannot be opened or the
    // network module cannot be loaded.
    bool Listen(int slot, quint16 port);
    // The slot that listens, or -1.
    int ListeningSlot() const { return listeningSlot; }
    // The port the listener is bound to (the chosen one for port 0); 0 when none.
    quint16 ListenPort() const;
    // No slot listens; newcomers wait in the system's queue until Listen runs again.
    void PauseListening();
    // No slot listens, and every newcomer is taken at once, sent word and let go,
    // until Listen runs again.
    void RefuseNewcomers(const QByteArray& word);
    // Closes the listener itself.
    void StopListening();
    // Takes the waiting newcomer into slot (the listening slot, which stops listening).
    bool Accept(int slot);

    // Dials host:port on slot; the outcome arrives as Connected or Error (also
    // when the network module cannot be loaded: NetworkMissingError).
    void Connect(int slot, const QString& host, quint16 port);
    // Queues bytes on a connected slot. False when the slot is not connected or its
    // unsent bytes would pass the write limit (a message alone on the slot may);
    // nothing is queued then.
    bool SendData(int slot, const QByteArray& bytes);
    // Bytes queued on the slot that have not left yet; and those of all slots together.
    qint64 UnsentBytes(int slot) const;
    qint64 TotalUnsent() const;
    // Writes to the system what it takes now of the slot's unsent bytes.
    void Flush(int slot);
    // Everything received on the slot so far.
    QByteArray ReadAll(int slot);
    // At most maxBytes of it, the rest left for a later read; and how much is there.
    QByteArray Read(int slot, qint64 maxBytes);
    qint64 Available(int slot) const;
    // Closes the slot at once; bytes already queued are still delivered in the
    // background, the slot itself is free immediately.
    void Close(int slot);
    // Closes the slot and drops what is queued on it.
    void Abort(int slot);

    void SetWriteLimit(qint64 bytes) { writeLimit = bytes; }

signals:
    void ConnectionRequest(int slot);
    void Connected(int slot);
    void DataArrival(int slot, qint64 bytes);
    void SendComplete(int slot);
    // The remote side closed the connection.
    void Closed(int slot);
    // number: 10000 + QAbstractSocket::SocketError.
    void Error(int slot, int number, const QString& description);
    // The listener itself failed (it no longer accepts anyone).
    void ListenerError(int number, const QString& description);

private:
    // One slot's events, told as the array's signals.
    class SlotEvents : public ConnectionEvents {
    public:
        void Connected() override { emit array->Connected(slot); }
        void DataArrival(qint64 bytes) override { emit array->DataArrival(slot, bytes); }
        void SendComplete() override { emit array->SendComplete(slot); }
        void Closed() override { emit array->Closed(slot); }
        void Error(int number, const QString& description) override { emit array->Error(slot, number, description); }

        SocketArray* array = nullptr;
        int slot = 0;
    };
    class ListenEvents : public ListenerEvents {
    public:
        void NewConnection() override { array->OnNewConnection(); }
        void AcceptError(int number, const QString& description) override
        {
            emit array->ListenerError(number, description);
        }

        SocketArray* array = nullptr;
    };

    bool ValidSlot(int slot) const { return slot >= 0 && slot < SlotCount; }
    // Gives slot its new connection (counted in its serial).
    void Attach(int slot, Connection* connection);
    void Detach(int slot, bool dropUnsent = false);
    void OnNewConnection();
    void RefusePending();

    struct Slot {
        Connection* connection = nullptr;
        uint32_t serial = 0;
        SlotEvents events;
    };
    std::array<Slot, SlotCount> entries {};
    ListenEvents listenEvents;
    QString listenAddress;
    int listeningSlot = -1;
    QByteArray refusal; // while not empty: what every newcomer is told before it is let go
    qint64 writeLimit = DefaultWriteLimit;
    // Last: it goes before the events it reports to.
    std::unique_ptr<Listener> listener;
};

} // namespace platform::sockets
