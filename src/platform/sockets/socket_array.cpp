// The socket array over QTcpServer and QTcpSocket.
#include "platform/sockets/socket_array.h"

#include <QPointer>
#include <QTcpServer>
#include <QTcpSocket>
#include <QTimer>

namespace platform::sockets {

namespace {

// A closed connection's queued bytes get this long to leave before it is cut.
constexpr int LingerMs = 5000;

} // namespace

SocketArray::SocketArray(QObject* parent)
    : QObject(parent)
{
}

SocketArray::~SocketArray()
{
    for (int slot = 0; slot < SlotCount; ++slot) {
        if (QTcpSocket* socket = entries[size_t(slot)].socket) {
            socket->disconnect(this);
            socket->abort();
            delete socket;
        }
    }
}

SlotState SocketArray::State(int slot) const
{
    if (!ValidSlot(slot))
        return SlotState::Closed;
    if (slot == listeningSlot)
        return SlotState::Listening;
    const QTcpSocket* socket = entries[size_t(slot)].socket;
    if (!socket)
        return SlotState::Closed;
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

uint32_t SocketArray::Serial(int slot) const
{
    return ValidSlot(slot) ? entries[size_t(slot)].serial : 0;
}

QString SocketArray::PeerAddress(int slot) const
{
    if (!ValidSlot(slot) || !entries[size_t(slot)].socket)
        return {};
    QHostAddress address = entries[size_t(slot)].socket->peerAddress();
    bool ok = false;
    const quint32 v4 = address.toIPv4Address(&ok);
    return ok ? QHostAddress(v4).toString() : address.toString();
}

bool SocketArray::Listen(int slot, quint16 port)
{
    if (!ValidSlot(slot))
        return false;
    if (entries[size_t(slot)].socket)
        Close(slot);
    if (!server) {
        server = new QTcpServer(this);
        connect(server, &QTcpServer::newConnection, this, &SocketArray::OnNewConnection);
        connect(server, &QTcpServer::acceptError, this, [this](QAbstractSocket::SocketError error) {
            emit ListenerError(10000 + int(error), server->errorString());
        });
    }
    if (server->isListening() && (port == 0 || server->serverPort() == port)) {
        server->resumeAccepting();
    } else {
        server->close();
        if (!server->listen(listenAddress, port)) {
            listeningSlot = -1;
            return false;
        }
    }
    listeningSlot = slot;
    // Newcomers that queued while no slot listened are offered at once.
    if (server->hasPendingConnections())
        QTimer::singleShot(0, this, [this] {
            if (listeningSlot >= 0 && server && server->hasPendingConnections())
                emit ConnectionRequest(listeningSlot);
        });
    return true;
}

quint16 SocketArray::ListenPort() const
{
    return server && server->isListening() ? server->serverPort() : 0;
}

void SocketArray::PauseListening()
{
    listeningSlot = -1;
    if (server)
        server->pauseAccepting();
}

void SocketArray::StopListening()
{
    listeningSlot = -1;
    if (server)
        server->close();
}

void SocketArray::OnNewConnection()
{
    if (listeningSlot >= 0)
        emit ConnectionRequest(listeningSlot);
}

bool SocketArray::Accept(int slot)
{
    if (!ValidSlot(slot) || !server || !server->hasPendingConnections())
        return false;
    if (slot == listeningSlot)
        listeningSlot = -1;
    if (entries[size_t(slot)].socket)
        Close(slot);
    QTcpSocket* socket = server->nextPendingConnection();
    if (!socket)
        return false;
    socket->setParent(nullptr);
    Attach(slot, socket);
    if (socket->bytesAvailable() > 0)
        QTimer::singleShot(0, this, [this, slot, serial = entries[size_t(slot)].serial] {
            const QTcpSocket* current = entries[size_t(slot)].socket;
            if (current && entries[size_t(slot)].serial == serial && current->bytesAvailable() > 0)
                emit DataArrival(slot, current->bytesAvailable());
        });
    return true;
}

void SocketArray::Connect(int slot, const QString& host, quint16 port)
{
    if (!ValidSlot(slot))
        return;
    if (entries[size_t(slot)].socket)
        Close(slot);
    if (slot == listeningSlot)
        listeningSlot = -1;
    auto* socket = new QTcpSocket;
    Attach(slot, socket);
    socket->connectToHost(host, port);
}

void SocketArray::Attach(int slot, QTcpSocket* socket)
{
    Slot& entry = entries[size_t(slot)];
    entry.socket = socket;
    ++entry.serial;
    connect(socket, &QTcpSocket::connected, this, [this, slot, socket] {
        if (entries[size_t(slot)].socket == socket)
            emit Connected(slot);
    });
    connect(socket, &QTcpSocket::readyRead, this, [this, slot, socket] {
        if (entries[size_t(slot)].socket == socket)
            emit DataArrival(slot, socket->bytesAvailable());
    });
    connect(socket, &QTcpSocket::bytesWritten, this, [this, slot, socket] {
        if (entries[size_t(slot)].socket == socket && socket->bytesToWrite() == 0)
            emit SendComplete(slot);
    });
    connect(socket, &QTcpSocket::disconnected, this, [this, slot, socket] {
        if (entries[size_t(slot)].socket == socket)
            emit Closed(slot);
    });
    connect(socket, &QTcpSocket::errorOccurred, this, [this, slot, socket](QAbstractSocket::SocketError error) {
        // The remote side closing is a close, not a fault.
        if (entries[size_t(slot)].socket != socket || error == QAbstractSocket::RemoteHostClosedError)
            return;
        emit Error(slot, 10000 + int(error), socket->errorString());
    });
}

void SocketArray::Detach(int slot)
{
    Slot& entry = entries[size_t(slot)];
    QTcpSocket* socket = entry.socket;
    entry.socket = nullptr;
    if (!socket)
        return;
    socket->disconnect(this);
    if (socket->state() == QAbstractSocket::ConnectedState && socket->bytesToWrite() > 0) {
        QPointer<QTcpSocket> guard(socket);
        connect(socket, &QTcpSocket::disconnected, socket, &QObject::deleteLater);
        socket->disconnectFromHost();
        QTimer::singleShot(LingerMs, socket, [guard] {
            if (guard) {
                guard->abort();
                guard->deleteLater();
            }
        });
        return;
    }
    socket->abort();
    socket->deleteLater();
}

bool SocketArray::SendData(int slot, const QByteArray& bytes)
{
    if (State(slot) != SlotState::Connected)
        return false;
    QTcpSocket* socket = entries[size_t(slot)].socket;
    if (socket->bytesToWrite() + bytes.size() > writeLimit)
        return false;
    socket->write(bytes);
    return true;
}

QByteArray SocketArray::ReadAll(int slot)
{
    if (!ValidSlot(slot) || !entries[size_t(slot)].socket)
        return {};
    return entries[size_t(slot)].socket->readAll();
}

void SocketArray::Close(int slot)
{
    if (!ValidSlot(slot))
        return;
    if (slot == listeningSlot)
        PauseListening();
    Detach(slot);
}

} // namespace platform::sockets
