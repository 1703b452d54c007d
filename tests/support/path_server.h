// A small HTTP server on a loopback address for the page-view tests: each path
// answers with its own status, type, headers and body, or never; every request
// line is recorded, so a test sees what reached it (a proxy sees whole addresses).
#pragma once

#include <QHash>
#include <QHostAddress>
#include <QStringList>
#include <QTcpServer>
#include <QTcpSocket>

namespace testsupport {

class PathServer : public QObject {
public:
    struct Answer {
        Answer(QByteArray body = {}, QByteArray type = "text/html; charset=utf-8", int status = 200,
            QByteArray headers = {}, bool never = false)
            : body(std::move(body)), type(std::move(type)), status(status), headers(std::move(headers)), never(never)
        {
        }
        QByteArray body;
        QByteArray type;
        int status;
        QByteArray headers; // more header lines, each ending in CR LF
        bool never; // the request is read and never answered
    };

    explicit PathServer(const QHostAddress& address = QHostAddress::LocalHost)
    {
        server.listen(address);
        connect(&server, &QTcpServer::newConnection, this, [this] {
            while (QTcpSocket* socket = server.nextPendingConnection())
                connect(socket, &QTcpSocket::readyRead, socket, [this, socket] { Read(socket); });
        });
    }

    QString Base() const
    {
        return QStringLiteral("http://%1:%2").arg(server.serverAddress().toString()).arg(server.serverPort());
    }
    quint16 Port() const { return server.serverPort(); }

    QHash<QByteArray, Answer> answers; // by path, or by the whole address a proxy is asked for
    QList<QByteArray> asked; // the target of every request, in order

private:
    void Read(QTcpSocket* socket)
    {
        QByteArray& request = pending[socket];
        request += socket->readAll();
        if (!request.contains("\r\n\r\n"))
            return;
        const QByteArray target = request.split(' ').value(1);
        pending.remove(socket);
        asked << target;
        const auto found = answers.constFind(target);
        Answer answer = found == answers.cend() ? Answer { "missing", "text/plain", 404, {}, false } : *found;
        if (answer.never)
            return;
        socket->write("HTTP/1.1 " + QByteArray::number(answer.status) + " X\r\nContent-Type: " + answer.type
            + "\r\nContent-Length: " + QByteArray::number(answer.body.size()) + "\r\n" + answer.headers
            + "Connection: close\r\n\r\n" + answer.body);
        socket->disconnectFromHost();
    }

    QTcpServer server;
    QHash<QTcpSocket*, QByteArray> pending;
};

} // namespace testsupport
