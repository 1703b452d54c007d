// The player's time formats by number.
#include "bench/platform_devices.h"

namespace bench {

void PlayerDevice::SetTimeFormat(int format)
{
    player.SetTimeFormat(format == MediaTimeFrames ? platform::media::TimeFormat::Frames
                                                   : platform::media::TimeFormat::Milliseconds);
}

} // namespace bench
