// HTTP over QNetworkAccessManager, and name look-ups over QHostInfo.
#pragma once

#include "platform/inet/web_backend.h"

namespace platform::netmodule::qt {

class QtWeb : public inet::WebBackend {
public:
    std::unique_ptr<inet::WebClient> NewClient() override;
    std::unique_ptr<inet::HostLookup> LookUpHost(
        const QString& name, std::function<void(const QStringList& addresses)> done) override;
};

} // namespace platform::netmodule::qt
