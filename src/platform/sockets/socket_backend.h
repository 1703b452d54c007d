// What the socket array needs of TCP: a listener and connections, made by the
// network module (Qt Network) and reporting back through small event interfaces.
// Events come on the user-interface thread, one at a time.
#pragma once

#include <QByteArray>
#include <QString>
#include <QtGlobal>
#include <memory>

namespace platform::sockets {

// The states the session reads.
enum class SlotState : int {
    Closed = 0,
    Listening = 2,
    Connecting = 6,
    Connected = 7,
};

// What one connection tells its owner until it is let go.
class ConnectionEvents {
public:
    virtual ~ConnectionEvents() = default;
    virtual void Connected() = 0;
    // bytes: what can be read now.
    virtual void DataArrival(qint64 bytes) = 0;
    // Everything queued has left.
    virtual void SendComplete() = 0;
    // The remote side closed the connection.
    virtual void Closed() = 0;
    // number: 10000 + the socket error; the remote side closing is not one.
    virtual void Error(int number, const QString& description) = 0;
};

// One TCP connection. It is never deleted by its owner, who lets it go through
// Release or Destroy instead.
class Connection {
public:
    // Connecting, Connected, or Closed for anything else.
    virtual SlotState State() const = 0;
    // The remote address, without an IPv4-mapped prefix.
    virtual QString PeerAddress() const = 0;
    virtual qint64 BytesAvailable() const = 0;
    virtual qint64 BytesToWrite() const = 0;
    virtual void Write(const QByteArray& bytes) = 0;
    // Hands the system what it takes of the queued bytes now, without waiting for
    // the event loop; what it does not take stays queued.
    virtual void Flush() = 0;
    virtual QByteArray ReadAll() = 0;
    // At most maxBytes of what was received; the rest stays for a later read.
    virtual QByteArray Read(qint64 maxBytes) = 0;
    // Dials host (a name or an address) and port; the outcome arrives as an event.
    virtual void ConnectTo(const QString& host, quint16 port) = 0;
    // Tells nothing more; bytes already queued still leave in the background for
    // a while, then the connection is gone. Allowed inside one of its own events.
    virtual void Release() = 0;
    // Tells nothing more and cuts the connection at once.
    virtual void Destroy() = 0;
    // Tells nothing more; what is queued leaves, then the sending side is shut and
    // what the remote side still sends is read and dropped until it closes or
    // readMs pass, then the connection is gone. Closing over bytes never read ends
    // a connection with a reset, which may throw away what the remote side had
    // not read yet: this way it reads all it was sent before the end. When many
    // are hung up at once the oldest goes sooner, still after what it was sent and
    // with what it sent read.
    virtual void HangUp(int readMs) = 0;

protected:
    ~Connection() = default;
};

class ListenerEvents {
public:
    virtual ~ListenerEvents() = default;
    virtual void NewConnection() = 0;
    // The listener itself failed (number as for a connection).
    virtual void AcceptError(int number, const QString& description) = 0;
};

// The listening socket; deleting it closes it.
class Listener {
public:
    virtual ~Listener() = default;
    // Closes, then listens on address (empty: every interface) and port (0: one
    // the system chooses). False when that cannot be opened.
    virtual bool Listen(const QString& address, quint16 port) = 0;
    virtual bool IsListening() const = 0;
    virtual quint16 Port() const = 0;
    // Newcomers wait in the system's queue until Resume.
    virtual void Pause() = 0;
    virtual void Resume() = 0;
    virtual void Close() = 0;
    virtual bool HasPending() const = 0;
    // The next waiting newcomer, now reporting to events; null when none waits.
    virtual Connection* TakePending(ConnectionEvents& events) = 0;
};

class SocketBackend {
public:
    virtual ~SocketBackend() = default;
    virtual std::unique_ptr<Listener> NewListener(ListenerEvents& events) = 0;
    // A connection not yet dialled, reporting to events.
    virtual Connection* NewConnection(ConnectionEvents& events) = 0;
};

} // namespace platform::sockets
