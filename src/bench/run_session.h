// What a benchmark run needs of the peer session: who this machine is in it,
// whether others are busy, the notices it sends and the answer a round trip
// waits for. The network implements it; until it does, NoRunSession stands in:
// no session, nothing sent.
#pragma once

#include <QString>

namespace bench {

class RunSession {
public:
    virtual ~RunSession() = default;
    virtual bool IsHosting() const = 0; // this machine hosts a session
    virtual bool IsJoined() const = 0; // this machine is a member of another's session
    virtual bool HostBenchmarking() const = 0; // the host we joined is running a benchmark
    virtual bool AnyPeerBusy() const = 0; // a member of our session is running a benchmark
    virtual QString PeerId() const = 0;
    // target -1: every member (on a member: the host); excluded -1: nobody left out.
    virtual void SendNetMessage(const QString& text, int target, int excluded) = 0;
    // Set before a round trip's "ping"; the host's answer clears it.
    virtual bool PingPending() const = 0;
    virtual void SetPingPending(bool pending) = 0;
};

class NoRunSession : public RunSession {
public:
    bool IsHosting() const override { return false; }
    bool IsJoined() const override { return false; }
    bool HostBenchmarking() const override { return false; }
    bool AnyPeerBusy() const override { return false; }
    QString PeerId() const override { return {}; }
    void SendNetMessage(const QString&, int, int) override { }
    bool PingPending() const override { return false; }
    void SetPingPending(bool) override { }
};

} // namespace bench
