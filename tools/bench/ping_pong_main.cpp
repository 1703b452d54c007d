// ping-pong: the session bench's yardstick server, a process of its own as the
// session's host is. It listens on 127.0.0.1 (a port the system chooses, printed
// on the first line of standard output) and answers every framed "ping" with a
// framed "ring", on plain Qt sockets with nothing in between.
#include "network/framing.h"

#include <QCoreApplication>
#include <QTcpServer>
#include <QTcpSocket>
#include <cstdio>
#include <memory>

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    QTcpServer server;
    if (!server.listen(QHostAddress(QStringLiteral("127.0.0.1")), 0))
        return 1;
    const QByteArray ring = network::EncodeNetMessage(QStringLiteral("ring") + QStringLiteral("HHHHHHHHHH"));
    QObject::connect(&server, &QTcpServer::newConnection, [&] {
        while (QTcpSocket* socket = server.nextPendingConnection()) {
            auto cutter = std::make_shared<network::MessageCutter>();
            QObject::connect(socket, &QTcpSocket::readyRead, socket, [socket, cutter, &ring] {
                for (const QString& message : cutter->Append(socket->readAll()))
                    if (message.startsWith(QLatin1String("ping")))
                        socket->write(ring);
            });
            QObject::connect(socket, &QTcpSocket::disconnected, socket, &QObject::deleteLater);
        }
    });
    std::printf("%u\n", unsigned(server.serverPort()));
    std::fflush(stdout);
    return app.exec();
}
