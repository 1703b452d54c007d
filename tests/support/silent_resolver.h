// A stand-in for the system's name resolver, put in front of the staged network
// for as long as it lives: names it was given answer with their addresses, soon
// and without waiting; every other name is never answered, as by a DNS server
// that has gone silent. Sockets and requests are the staged network's own.
#pragma once

#include "platform/netmodule/network_module.h"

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

} // namespace testing_support
