// The session's array of 256 TCP sockets: one listener that stands for whichever
// slot listens, connected slots over QTcpSocket, and the socket events as signals
// that carry the slot first.
#pragma once

#include <QByteArray>
#include <QHostAddress>
#include <QObject>
#include <QString>
#include <array>
#include <cstdint>

class QTcpServer;
class QTcpSocket;

namespace platform::sockets {

inline constexpr int SlotCount = 256;

// The states the session reads.
enum class SlotState : int {
    Closed = 0,
    Listening = 2,
    Connecting = 6,
    Connected = 7,
};

// Unsent bytes one slot may queue before SendData refuses.
inline constexpr qint64 DefaultWriteLimit = qint64(8) * 1024 * 1024;

class SocketArray : public QObject {
    Q_OBJECT
public:
    explicit SocketArray(QObject* parent = nullptr);
    ~SocketArray() override;

    SlotState State(int slot) const;
    // Grows each time the slot gets a new connection (accepted or dialled), so work
    // keyed on a connection never reaches its successor on the same slot.
    uint32_t Serial(int slot) const;
    // The remote address of a connected slot, without an IPv4-mapped prefix.
    QString PeerAddress(int slot) const;

    // The interface the listener binds to; Any unless set (tests bind one loopback address).
    void SetListenAddress(const QHostAddress& address) { listenAddress = address; }
    // Makes slot the listening one on port (0: a port chosen by the system). The
    // open listener is kept when the port stays the same, so moving it to another
    // slot loses no waiting newcomer. False when the port cannot be opened.
    bool Listen(int slot, quint16 port);
    // The slot that listens, or -1.
    int ListeningSlot() const { return listeningSlot; }
    // The port the listener is bound to (the chosen one for port 0); 0 when none.
    quint16 ListenPort() const;
    // No slot listens; newcomers wait in the system's queue until Listen runs again.
    void PauseListening();
    // Closes the listener itself.
    void StopListening();
    // Takes the waiting newcomer into slot (the listening slot, which stops listening).
    bool Accept(int slot);

    // Dials host:port on slot; the outcome arrives as Connected or Error.
    void Connect(int slot, const QString& host, quint16 port);
    // Queues bytes on a connected slot. False when the slot is not connected or its
    // unsent bytes would pass the write limit; nothing is queued then.
    bool SendData(int slot, const QByteArray& bytes);
    // Everything received on the slot so far.
    QByteArray ReadAll(int slot);
    // Closes the slot at once; bytes already queued are still delivered in the
    // background, the slot itself is free immediately.
    void Close(int slot);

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
    bool ValidSlot(int slot) const { return slot >= 0 && slot < SlotCount; }
    void Attach(int slot, QTcpSocket* socket);
    void Detach(int slot);
    void OnNewConnection();

    struct Slot {
        QTcpSocket* socket = nullptr;
        uint32_t serial = 0;
    };
    std::array<Slot, SlotCount> entries {};
    QTcpServer* server = nullptr;
    QHostAddress listenAddress { QHostAddress::Any };
    int listeningSlot = -1;
    qint64 writeLimit = DefaultWriteLimit;
};

} // namespace platform::sockets
