// The player's time formats by number, and the page loader's offline mode.
#include "bench/platform_devices.h"

#include "platform/media/media_backend.h"

namespace bench {

void PlayerDevice::SetTimeFormat(int format)
{
    player.SetTimeFormat(format == MediaTimeFrames ? platform::media::TimeFormat::Frames
                                                   : platform::media::TimeFormat::Milliseconds);
}

QString PlayerDevice::MissingModule() const
{
    return platform::media::Backend() ? QString() : platform::media::BackendModulePath();
}

} // namespace bench
