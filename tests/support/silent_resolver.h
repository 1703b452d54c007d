// A stand-in for the system's name resolver, put in front of the staged network
// for as long as it lives: names it was given answer with their addresses, soon
// and without waiting; every other name is never answered, as by a DNS server
// that has gone silent. Sockets and requests are the staged network's own.
// TickingWait is the user's wait for a transfer meanwhile.
#pragma once

#include "platform/inet/transfer.h"
#include "platform/netmodule/network_module.h"

#include <QEventLoop>
#include <QMap>
#include <QObject>
#include <QStringList>
#include <QTimer>

namespace testing_support {

class SilentResolver : public platform::netmodule::NetworkBackend, public platform::inet::WebBackend {
public:
    SilentResolver()
        : real(platform::netmodule::Backend())
    {
        platform::netmodule::UseBackend(this);
    }
    ~SilentResolver() override { platform::netmodule::UseBackend(real); }

    platform::sockets::SocketBackend& Sockets() override { return real->Sockets(); }
    platform::inet::WebBackend& Web() override { return *this; }
    std::unique_ptr<platform::inet::WebClient> NewClient() override { return real->Web().NewClient(); }

    std::unique_ptr<platform::inet::HostLookup> LookUpHost(
        const QString& name, std::function<void(const QStringList&)> done) override
    {
        asked << name;
        auto lookup = std::make_unique<Lookup>();
        if (answers.contains(name))
            QTimer::singleShot(0, &lookup->context, [done, addresses = answers.value(name)] { done(addresses); });
        return lookup;
    }

    QMap<QString, QStringList> answers; // the names that are answered
    QStringList asked; // every name looked up, in order

private:
    struct Lookup : platform::inet::HostLookup {
        QObject context; // an answer not yet told goes with the look-up
    };
    platform::netmodule::NetworkBackend* real;
};

// The program's wait for a transfer, whose Cancel the user presses once the
// events have run a few timer ticks.
class TickingWait : public platform::inet::TransferWait {
public:
    void Wait(platform::inet::TransferJob& job) override
    {
        ++waits;
        QEventLoop loop;
        QObject::connect(&job, &platform::inet::TransferJob::Finished, &loop, &QEventLoop::quit);
        QTimer tick;
        QObject::connect(&tick, &QTimer::timeout, &job, [&] {
            if (++ticks == 5)
                job.Cancel();
        });
        tick.start(5);
        if (!job.Done())
            loop.exec();
    }
    int waits = 0;
    int ticks = 0;
};

} // namespace testing_support
