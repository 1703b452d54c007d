// Starts the stand-in site server (tools/site-standin) on 127.0.0.1 for one test
// and stops it after: its port, its base address, the fault switch and the
// counters it keeps.
#pragma once

#include <QByteArray>
#include <QElapsedTimer>
#include <QNetworkAccessManager>
#include <QNetworkProxy>
#include <QNetworkReply>
#include <QEventLoop>
#include <QFile>
#include <QTemporaryDir>
#include <QProcess>
#include <QString>
#include <QStringList>
#include <QThread>

#ifndef BRONTAL_TOOLS_DIR
#error "BRONTAL_TOOLS_DIR must name the tools folder"
#endif

class SiteStandIn {
public:
    // root empty: the site folder shipped with the stand-in. signWith: the sign-update
    // tool, with which the stand-in signs its update files under a key of its own.
    explicit SiteStandIn(const QString& root = QString(), const QString& fault = QStringLiteral("none"),
        double slowSeconds = 3.0, const QString& signWith = QString())
    {
        QStringList arguments { QStringLiteral(BRONTAL_TOOLS_DIR "/site-standin/site_standin.py") };
        if (!root.isEmpty())
            arguments << QStringLiteral("--root") << root;
        if (!signWith.isEmpty())
            arguments << QStringLiteral("--sign-with") << signWith << QStringLiteral("--key-file")
                      << keyFolder.filePath(QStringLiteral("key"));
        arguments << QStringLiteral("--fault") << fault << QStringLiteral("--slow-seconds")
                  << QString::number(slowSeconds) << QStringLiteral("--exit-with-stdin");
        process.start(QStringLiteral("python3"), arguments);
        if (process.waitForStarted(20000) && process.waitForReadyRead(30000))
            port = process.readLine().trimmed().toInt();
    }
    ~SiteStandIn()
    {
        // The server ends when its input closes, even if a launcher stands between.
        process.closeWriteChannel();
        process.kill();
        process.waitForFinished(5000);
    }
    SiteStandIn(const SiteStandIn&) = delete;
    SiteStandIn& operator=(const SiteStandIn&) = delete;

    bool Running() const { return port > 0; }
    // The public key the stand-in signs with (hexadecimal); empty without signing.
    QString PublicKeyHex() const
    {
        QFile file(keyFolder.filePath(QStringLiteral("key")));
        return file.open(QIODevice::ReadOnly) ? QString::fromLatin1(file.readAll()).trimmed() : QString();
    }
    int Port() const { return port; }
    // The site under mirror n (-1: at the root), ending in "/".
    QString Base(int mirror = -1) const
    {
        QString base = QStringLiteral("http://127.0.0.1:%1/").arg(port);
        return mirror < 0 ? base : base + QStringLiteral("m%1/").arg(mirror);
    }
    void SetFault(const QString& fault) { Get(QStringLiteral("_control?fault=") + fault); }
    // One counter of /_hits ("m0" to "m3", "proxied").
    int Hits(const QString& name)
    {
        for (const QByteArray& line : Get(QStringLiteral("_hits")).split('\n'))
            if (line.startsWith(name.toLatin1() + '='))
                return line.mid(name.size() + 1).toInt();
        return -1;
    }
    QStringList Listings() { return QString::fromUtf8(Get(QStringLiteral("_directory"))).split('\n', Qt::SkipEmptyParts); }

    QByteArray Get(const QString& path)
    {
        QNetworkAccessManager network;
        network.setProxy(QNetworkProxy::NoProxy);
        QNetworkReply* reply = network.get(QNetworkRequest(QUrl(Base() + path)));
        QEventLoop loop;
        QObject::connect(reply, &QNetworkReply::finished, &loop, &QEventLoop::quit);
        loop.exec();
        const QByteArray body = reply->readAll();
        delete reply;
        return body;
    }

private:
    QTemporaryDir keyFolder;
    QProcess process;
    int port = 0;
};
