// The codecs handed out as one backend object.
#include "codecs.h"

namespace platform::media::codecs {
namespace {

// Each method hands the call to the FFmpeg wave decoder, a new FfmpegVideo or a new
// SinkAudioOutput; the object keeps no state of its own.
class Codecs final : public MediaBackend {
public:
    bool DecodeWave(QIODevice& device, WaveData& wave, QString& error) override
    {
        return FfmpegDecodeWave(device, wave, error);
    }
    std::unique_ptr<VideoDecoding> NewVideoDecoding() override { return std::make_unique<FfmpegVideo>(); }
    std::unique_ptr<AudioOutput> NewAudioOutput() override { return std::make_unique<SinkAudioOutput>(); }
};

} // namespace

MediaBackend& LinkedCodecs()
{
    // One instance lives for the whole program, built on the first call.
    static Codecs codecs;
    return codecs;
}

} // namespace platform::media::codecs
