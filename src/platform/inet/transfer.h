// Byte downloads: an http or https GET through the chosen proxy kind, with a
// time-out, a size cap and a redirect limit, never from or into a cache and
// without cookies or credentials. Redirects are followed here, one hop at a
// time, and every hop's address is checked before anything is sent to it.
// A transfer runs on its own (TransferJob) or is waited for (Transfer::Get),
// the wait being the program's to show (TransferWait). The requests themselves
// go through the network module, loaded when the first one is sent.
#pragma once

#include "platform/inet/web_backend.h"

#include <QByteArray>
#include <QObject>
#include <QString>
#include <QTimer>
#include <QUrl>
#include <functional>
#include <memory>

namespace platform::inet {

struct TransferLimits {
    int timeoutMs = 60000; // the whole transfer, from the request to the last byte
    qint64 maxBytes = 8 * 1024 * 1024; // a body larger than this fails the transfer
    int maxRedirects = 5; // each target is checked as the first address was
    // False: a redirect is not followed; the transfer ends with its target (TransferResult::redirect).
    bool followRedirects = true;
    // Refuses addresses whose host is or resolves to a loopback, link-local or
    // private address (a link checked in a session whose members are strangers).
    // A name is looked up without waiting, and the request goes to the address judged.
    bool publicTargetsOnly = false;
    // A transfer that receives nothing this long fails; 0: only the whole time-out counts.
    int stallTimeoutMs = 0;
    // When set, the address and every redirect target must also pass it.
    std::function<bool(const QUrl&)> targetCheck = {};
    // When set, the host of each hop (0 the address asked for, then each redirect)
    // is looked up as for publicTargetsOnly and its numeric addresses must pass
    // it; the hop then goes to the first of them. Through a named proxy only a
    // numeric host is judged: a name is the proxy's to look up.
    std::function<bool(const QStringList& addresses, int hop)> addressRule = {};
};

// Why a transfer failed, for the program to say in its own words.
enum class TransferFailure {
    None,
    TimedOut,
    Cancelled,
    TooLarge,
    TooManyRedirects,
    Failed, // no connection, or it broke
    ServerStatus, // the final status was not 2xx (TransferResult::status)
    Refused, // an address that is not loaded (scheme, credentials, target rules)
    NoModule, // the network module cannot be loaded
};

struct TransferResult {
    bool ok = false;
    TransferFailure failure = TransferFailure::None;
    int status = 0; // the final HTTP status; 0 when none arrived
    QByteArray body; // empty when the transfer failed
    QString contentType;
    QString error; // why it failed; empty when ok
    // A redirect not followed (TransferLimits::followRedirects false): its target,
    // resolved; the transfer is then ok, with the 3xx status and no body.
    QUrl redirect;
    bool cancelled = false; // ended by TransferJob::Cancel (the user)
};

// True for a numeric address on the public Internet (see platform::netif::IsNonPublicAddress);
// false for anything else, a name included.
bool PublicAddressText(const QString& address);

class Transfer;

// One GET with its redirects. It ends by itself (Finished) or by Cancel; it is
// owned by whoever started it, and deleting it ends it without a signal. When
// the network module cannot be loaded it ends failed, saying so.
class TransferJob : public QObject {
    Q_OBJECT
public:
    ~TransferJob() override;
    bool Done() const { return done; }
    const TransferResult& Result() const { return result; }
    // The address asked for (redirects leave it as it is).
    const QUrl& Address() const { return first; }
    // Body bytes taken from the network, across every hop, whether kept or not.
    qint64 BytesReceived() const { return bytesReceived; }
    // Ends the transfer at once, without a body; Finished follows before it returns.
    void Cancel();

signals:
    void Finished();

private:
    friend class Transfer;
    // The events of the hop under way.
    class Events : public HopEvents {
    public:
        explicit Events(TransferJob& job) : job(job) { }
        void MetaData(qint64 contentLength) override { job.OnMetaData(contentLength); }
        void BodyBytes(const QByteArray& bytes) override { job.OnBodyBytes(bytes); }
        void Finished(const QByteArray& rest, const HopEnd& end) override { job.OnHopFinished(rest, end); }

    private:
        TransferJob& job;
    };

    TransferJob(Transfer& transfer, const QUrl& url, TransferLimits limits);
    void StartHop();
    // Looks the host up (without waiting) and sends the hop to an address judged public.
    void JudgeHost();
    void Judged(const QStringList& addresses);
    void SendHop(const QString& connectAddress);
    void OnBodyBytes(const QByteArray& bytes);
    void OnMetaData(qint64 contentLength);
    void OnHopFinished(const QByteArray& rest, const HopEnd& end);
    void DropReply();
    void End(TransferFailure failure, const QString& error);

    Transfer& transfer;
    QUrl first;
    QUrl url;
    TransferLimits limits;
    int hop = 0;
    Events events { *this };
    Hop* reply = nullptr;
    std::unique_ptr<HostLookup> lookup;
    QTimer deadline;
    QByteArray body;
    qint64 bytesReceived = 0;
    TransferResult result;
    bool done = false;
};

// How the program waits for a transfer that a caller waits for: it may show what
// is waited for and end the job early through TransferJob::Cancel.
class TransferWait {
public:
    virtual ~TransferWait() = default;
    // Returns once job is done.
    virtual void Wait(TransferJob& job) = 0;
};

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
    void SetRequestTimeoutSeconds(int seconds) { timeoutMs = seconds * 1000; }
    int RequestTimeoutMs() const { return timeoutMs; }
    // Tests shorten the time-out below a second.
    void SetRequestTimeoutMs(int ms) { timeoutMs = ms; }
    // How Get waits; none: events other than user input are handled until the transfer ends.
    void SetWait(TransferWait* wait) { this->wait = wait; }
    // Whether a numeric address counts as public for publicTargetsOnly (PublicAddressText
    // unless set). Tests, which have loopback addresses only, name which of those
    // stand for public ones.
    void SetPublicRule(std::function<bool(const QString& address)> rule) { publicRule = std::move(rule); }
    // The numeric address is on the public Internet by that rule.
    bool PublicAddress(const QString& address) const
    {
        return publicRule ? publicRule(address) : PublicAddressText(address);
    }

    // Starts a GET of an http or https address; the limits' time-out is replaced
    // by the request time-out when limits.timeoutMs is 0. A refused address gives
    // a job that is already done. Only a final 2xx status is ok.
    std::unique_ptr<TransferJob> Start(const QUrl& url, TransferLimits limits = { 0 });
    // Start, then wait for the end.
    TransferResult Get(const QUrl& url, TransferLimits limits = { 0 });
    // What a failed download yields to the old readers: one byte of value 0.
    static QByteArray FailureBytes() { return QByteArray(1, '\0'); }
    // The body on success, else FailureBytes().
    QByteArray FetchUrlBytes(const QString& url, qint64 maxBytes = 8 * 1024 * 1024);

private:
    friend class TransferJob;
    bool TargetAllowed(const QUrl& url, const TransferLimits& limits, QString& why) const;
    // The connection to the web, made when the first request is sent; null, with
    // the reason in why, when the network module cannot be loaded.
    WebClient* Client(QString& why);

    std::unique_ptr<WebClient> client;
    AccessType access = AccessType::SystemDefault;
    QString proxyHost;
    quint16 proxyPort = 0;
    int timeoutMs = 60000;
    TransferWait* wait = nullptr;
    std::function<bool(const QString&)> publicRule;
};

} // namespace platform::inet
