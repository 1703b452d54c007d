// The test bodies' media player and page loader on the platform layers: the
// media layer's player and the inet layer's page fetch.
#pragma once

#include "bench/test_host.h"
#include "platform/inet/page_fetch.h"
#include "platform/inet/transfer.h"
#include "platform/media/media_player.h"

namespace bench {

class PlayerDevice final : public MediaDevice {
public:
    explicit PlayerDevice(platform::media::MediaPlayer& player)
        : player(player)
    {
    }

    void SetDeviceType(const QString& type) override { player.SetDeviceType(type); }
    void SetFileName(const QString& path) override { player.SetFileName(path); }
    QString FileName() const override { return player.FileName(); }
    void SetTimeFormat(int format) override;
    void SetWait(bool wait) override { player.SetWait(wait); }
    void SetDisplayWindow(QWidget* window) override { player.SetDisplayWindow(window); }
    void SetFrom(int64_t position) override { player.SetFrom(position); }
    int64_t Length() const override { return player.Length(); }
    bool CanPlay() const override { return player.CanPlay(); }
    bool CanStep() const override { return player.CanStep(); }
    bool Command(const QString& command) override { return player.Command(command); }
    QString MissingModule() const override;

private:
    platform::media::MediaPlayer& player;
};

// Starts offline, as the page view does: the web is not touched until the web
// test switches it on. Pages go through the transfers the fetch was given, as
// the link checks did.
class FetchLoader final : public PageLoader {
public:
    explicit FetchLoader(platform::inet::PageFetch& fetch)
        : fetch(fetch)
    {
    }

    void SetOffline(bool offline) override { this->offline = offline; }
    bool Offline() const override { return offline; }
    void Navigate(const QString& address) override;
    bool Busy() const override { return fetch.Busy(); }
    QString PageText() const override { return fetch.PageText(); }
    void Abort() override { fetch.Abort(); }

private:
    platform::inet::PageFetch& fetch;
    bool offline = true;
};

} // namespace bench
