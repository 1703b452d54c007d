// The listener and the connections over QTcpServer and QTcpSocket.
#include "qt_sockets.h"

#include <QHostAddress>
#include <QPointer>
#include <QTcpServer>
#include <QTcpSocket>
#include <QTimer>
#include <deque>
#include <sys/socket.h>

namespace platform::netmodule::qt {

namespace {

using sockets::SlotState;

// A closed connection's queued bytes get this long to leave before it is cut.
constexpr int LingerMs = 5000;

// Connections hung up and not yet closed by their remote side each hold a file
// until their read bound passes; past this many the oldest is cut at once, so a
// storm of newcomers that never close cannot use up the host's files.
constexpr size_t MaxHangingUp = 64;

// What the remote side sent and the host never read is taken from the system,
// up to this much, before a hung-up connection's descriptor is closed: closing
// over unread bytes ends a connection with a reset, which may throw away the
// word the remote side had not read yet. Only a peer flooding the host sends more.
constexpr int DrainBytes = 64 * 1024;

// Newcomers the system completes and holds until the host takes them. When this
// queue is full the system drops the last step of a newcomer's handshake while
// the newcomer already counts itself connected: it waits, then meets a reset
// without a word. A storm of newcomers arrives faster than the host takes them,
// so the queue is as long as the system allows (it bounds it to its own maximum).
constexpr int ListenBacklog = 4096;

// Bytes an accepted connection reads ahead of its owner; what a peer sends past
// it waits in the system. The owner puts a longer message together itself. A
// host reads each member a share of this size at a time: what it has not yet
// come round to, or what a member sent past its budget, costs the host no more
// than one share per member, however many members keep their connections full.
constexpr qint64 AcceptedReadBufferBytes = 16 * 1024;

int ErrorNumber(QAbstractSocket::SocketError error)
{
    return 10000 + int(error);
}

// One QTcpSocket and the events it reports to until it is let go. The socket is
// the connection's child, so the two go together.
class QtConnection : public QObject, public sockets::Connection {
public:
    QtConnection(QTcpSocket* socket, sockets::ConnectionEvents& events)
        : socket(socket)
    {
        socket->setParent(this);
        connect(socket, &QTcpSocket::connected, this, [&events] { events.Connected(); });
        connect(socket, &QTcpSocket::readyRead, this, [this, &events] { events.DataArrival(this->socket->bytesAvailable()); });
        connect(socket, &QTcpSocket::bytesWritten, this, [this, &events] {
            // The socket writes one queued block each time it may write, and every
            // message of 4 KiB or more is a block of its own: a reader would take
            // one such message a turn of the event loop however fast it reads.
            // Whatever the system takes now goes now.
            this->socket->flush();
            if (this->socket->bytesToWrite() == 0)
                events.SendComplete();
        });
        connect(socket, &QTcpSocket::disconnected, this, [&events] { events.Closed(); });
        connect(socket, &QTcpSocket::errorOccurred, this, [this, &events](QAbstractSocket::SocketError error) {
            // The remote side closing is a close, not a fault.
            if (error != QAbstractSocket::RemoteHostClosedError)
                events.Error(ErrorNumber(error), this->socket->errorString());
        });
    }

    SlotState State() const override
    {
        switch (socket->state()) {
        case QAbstractSocket::ConnectedState:
            return SlotState::Connected;
        case QAbstractSocket::HostLookupState:
        case QAbstractSocket::ConnectingState:
            return SlotState::Connecting;
        default:
            return SlotState::Closed;
        }
    }

    QString PeerAddress() const override
    {
        const QHostAddress address = socket->peerAddress();
        bool ok = false;
        const quint32 v4 = address.toIPv4Address(&ok);
        return ok ? QHostAddress(v4).toString() : address.toString();
    }

    qint64 BytesAvailable() const override { return socket->bytesAvailable(); }
    qint64 BytesToWrite() const override { return socket->bytesToWrite(); }
    void Write(const QByteArray& bytes) override { socket->write(bytes); }
    void Flush() override { socket->flush(); }
    QByteArray ReadAll() override { return socket->readAll(); }
    QByteArray Read(qint64 maxBytes) override { return socket->isOpen() ? socket->read(maxBytes) : QByteArray(); }
    void ConnectTo(const QString& host, quint16 port) override { socket->connectToHost(host, port); }

    void Release() override
    {
        socket->disconnect(this);
        if (socket->state() == QAbstractSocket::ConnectedState && socket->bytesToWrite() > 0) {
            QPointer<QtConnection> guard(this);
            connect(socket, &QTcpSocket::disconnected, this, &QObject::deleteLater);
            socket->disconnectFromHost();
            QTimer::singleShot(LingerMs, this, [guard] {
                if (guard) {
                    guard->socket->abort();
                    guard->deleteLater();
                }
            });
            return;
        }
        socket->abort();
        deleteLater();
    }

    void Destroy() override
    {
        socket->disconnect(this);
        socket->abort();
        delete this;
    }

    void HangUp(int readMs) override
    {
        socket->disconnect(this);
        if (socket->state() != QAbstractSocket::ConnectedState) {
            socket->abort();
            deleteLater();
            return;
        }
        HangingUp().push_back(this);
        while (HangingUp().size() > MaxHangingUp) {
            QPointer<QtConnection> oldest = HangingUp().front();
            HangingUp().pop_front();
            if (oldest)
                oldest->Cut();
        }
        connect(socket, &QTcpSocket::readyRead, this, [this] { socket->readAll(); });
        connect(socket, &QTcpSocket::disconnected, this, &QtConnection::Cut);
        connect(socket, &QTcpSocket::bytesWritten, this, &QtConnection::ShutSending);
        QTimer::singleShot(readMs, this, &QtConnection::Cut);
        socket->readAll();
        ShutSending();
    }

private:
    static std::deque<QPointer<QtConnection>>& HangingUp()
    {
        static std::deque<QPointer<QtConnection>> connections;
        return connections;
    }
    // Once all that was queued has left: the remote side reads it, then the end.
    void ShutSending()
    {
        if (sendingShut || socket->bytesToWrite() > 0)
            return;
        sendingShut = true;
        ::shutdown(int(socket->socketDescriptor()), SHUT_WR);
    }
    // Reads and drops what the system still holds from the remote side, bounded,
    // so closing the descriptor ends the connection in order.
    void DrainUnread()
    {
        const int descriptor = int(socket->socketDescriptor());
        if (descriptor < 0)
            return;
        char buffer[4096];
        for (int drained = 0; drained < DrainBytes;) {
            const ssize_t got = ::recv(descriptor, buffer, sizeof buffer, MSG_DONTWAIT);
            if (got <= 0)
                return;
            drained += int(got);
        }
    }
    void Cut()
    {
        if (cut)
            return;
        cut = true;
        socket->disconnect(this);
        socket->flush(); // what was queued goes first, also when cut at once
        socket->readAll();
        DrainUnread();
        socket->abort();
        deleteLater();
        std::erase_if(HangingUp(), [this](const QPointer<QtConnection>& c) { return !c || c == this; });
    }

    QTcpSocket* socket;
    bool sendingShut = false;
    bool cut = false;
};

class QtListener : public sockets::Listener {
public:
    explicit QtListener(sockets::ListenerEvents& events)
    {
        QObject::connect(&server, &QTcpServer::newConnection, &server, [&events] { events.NewConnection(); });
        QObject::connect(&server, &QTcpServer::acceptError, &server, [this, &events](QAbstractSocket::SocketError error) {
            events.AcceptError(ErrorNumber(error), server.errorString());
        });
    }

    bool Listen(const QString& address, quint16 port) override
    {
        server.close();
        server.setListenBacklogSize(ListenBacklog);
        return server.listen(address.isEmpty() ? QHostAddress(QHostAddress::Any) : QHostAddress(address), port);
    }
    bool IsListening() const override { return server.isListening(); }
    quint16 Port() const override { return server.serverPort(); }
    void Pause() override { server.pauseAccepting(); }
    void Resume() override { server.resumeAccepting(); }
    void Close() override { server.close(); }
    bool HasPending() const override { return server.hasPendingConnections(); }

    sockets::Connection* TakePending(sockets::ConnectionEvents& events) override
    {
        QTcpSocket* socket = server.nextPendingConnection();
        if (!socket)
            return nullptr;
        // What a peer sends faster than the host reads it waits in the system, not
        // in the host's memory: the system then slows the sender down.
        socket->setReadBufferSize(AcceptedReadBufferBytes);
        return new QtConnection(socket, events);
    }

private:
    QTcpServer server;
};

} // namespace

std::unique_ptr<sockets::Listener> QtSockets::NewListener(sockets::ListenerEvents& events)
{
    return std::make_unique<QtListener>(events);
}

sockets::Connection* QtSockets::NewConnection(sockets::ConnectionEvents& events)
{
    return new QtConnection(new QTcpSocket, events);
}

} // namespace platform::netmodule::qt
