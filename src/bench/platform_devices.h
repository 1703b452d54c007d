// The test bodies' media player and page loader on the platform layers: the
// media layer's player and the inet layer's page fetch.
#pragma once

#include "bench/test_host.h"
#include "bench/test_bodies.h"
#include "platform/webview/web_view.h"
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

// The hidden page of the web test: a page view never shown, which loads each
// page with all it loads through the program's transfers and reads its text
// once the load has ended. It starts offline, as the page view does: the web is
// not touched until the web test switches it on.
class EngineLoader final : public PageLoader {
public:
    explicit EngineLoader(platform::webview::WebView& view)
        : view(view)
    {
        // The test's own limit on a page is the view's.
        view.SetPageTimeoutMs(int(PageLoadTimeout * 1000));
        // Every page of every run is loaded with all it loads, none from memory.
        view.SetFreshEngineEachLoad(true);
    }

    void SetOffline(bool offline) override { view.SetOffline(offline); }
    bool Offline() const override { return view.Offline(); }
    void Navigate(const QString& address) override { view.Navigate(address); }
    bool Busy() const override { return view.Busy(); }
    QString PageText() const override { return view.PageText(); }
    void Abort() override { view.Stop(); }

private:
    platform::webview::WebView& view;
};

} // namespace bench
