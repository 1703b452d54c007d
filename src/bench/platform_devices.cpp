// The player's time formats by number, and the page loader's offline mode and proxy.
#include "bench/platform_devices.h"

namespace bench {

void PlayerDevice::SetTimeFormat(int format)
{
    player.SetTimeFormat(format == MediaTimeFrames ? platform::media::TimeFormat::Frames
                                                   : platform::media::TimeFormat::Milliseconds);
}

void FetchLoader::Navigate(const QString& address)
{
    if (offline) {
        fetch.Navigate(QString()); // refused at once, without text
        return;
    }
    if (proxySource)
        fetch.SetProxy(proxySource->ProxyFor(QUrl(address)));
    fetch.Navigate(address);
}

} // namespace bench
