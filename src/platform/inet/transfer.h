// Byte downloads that the caller waits for: an http or https GET through the
// chosen proxy kind, with a time-out, a size cap and a redirect limit, never
// from or into a cache and without cookies or credentials. Events keep being
// handled while the caller waits.
#pragma once

#include <QByteArray>
#include <QHostAddress>
#include <QNetworkProxy>
#include <QString>
#include <QUrl>
#include <functional>

class QNetworkAccessManager;

namespace platform::inet {

// How transfers reach the web: 0 as the system is set up, 1 directly, 2 through a named proxy.
enum class AccessType { SystemDefault = 0, Direct = 1, NamedProxy = 2 };

struct TransferLimits {
    int timeoutMs = 60000; // the whole transfer, from the request to the last byte
    qint64 maxBytes = 8 * 1024 * 1024; // a body larger than this fails the transfer
    int maxRedirects = 5; // each target is checked as the first address was
    // Refuses addresses whose host is or resolves to a loopback, link-local or
    // private address (a link checked in a session whose members are strangers).
    bool publicTargetsOnly = false;
};

struct TransferResult {
    bool ok = false;
    int status = 0; // the final HTTP status; 0 when none arrived
    QByteArray body; // empty when the transfer failed
    QString contentType;
    QString error; // why it failed; empty when ok
};

// True for an address on a loopback, link-local, private, shared or unspecified network.
bool IsNonPublicAddress(const QHostAddress& address);
// True when the address's host is, or is found to be, on the public Internet only
// (a name is looked up, and every address it has must be public).
bool PublicTarget(const QUrl& url);

class Transfer {
public:
    Transfer();
    ~Transfer();
    Transfer(const Transfer&) = delete;
    Transfer& operator=(const Transfer&) = delete;

    // proxyHost empty: no named proxy even with NamedProxy.
    void SetProxy(AccessType type, const QString& proxyHost, quint16 proxyPort);
    AccessType Access() const { return access; }
    QString ProxyText() const; // host ":" port, or empty
    // The proxy a request to url goes through, so other loads of the program take the same way.
    QNetworkProxy ProxyFor(const QUrl& url) const;
    void SetRequestTimeoutSeconds(int seconds) { timeoutMs = seconds * 1000; }
    int RequestTimeoutMs() const { return timeoutMs; }
    // Tests shorten the time-out below a second.
    void SetRequestTimeoutMs(int ms) { timeoutMs = ms; }

    // A GET of an http or https address; the limits' time-out is replaced by the
    // request time-out when limits.timeoutMs is 0. Only a final 2xx status is ok.
    TransferResult Get(const QUrl& url, TransferLimits limits = { 0 });
    // What a failed download yields to the old readers: one byte of value 0.
    static QByteArray FailureBytes() { return QByteArray(1, '\0'); }
    // The body on success, else FailureBytes().
    QByteArray FetchUrlBytes(const QString& url, qint64 maxBytes = 8 * 1024 * 1024);

private:
    bool TargetAllowed(const QUrl& url, const TransferLimits& limits, QString& why) const;

    QNetworkAccessManager* network;
    AccessType access = AccessType::SystemDefault;
    QString proxyHost;
    quint16 proxyPort = 0;
    int timeoutMs = 60000;
};

} // namespace platform::inet
