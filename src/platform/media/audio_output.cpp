// Sound output on the default audio device, through the codec backend.
#include "audio_output.h"

#include "media_backend.h"

namespace platform::media {

QtAudioOutput::QtAudioOutput() = default;
QtAudioOutput::~QtAudioOutput() = default;

AudioOutput* QtAudioOutput::Device() const
{
    if (!tried) {
        tried = true;
        if (MediaBackend* backend = Backend())
            device = backend->NewAudioOutput();
    }
    return device.get();
}

bool QtAudioOutput::Available() const
{
    AudioOutput* output = Device();
    return output && output->Available();
}

bool QtAudioOutput::Start(int sampleRate, int channels, const QByteArray& pcm, qint64 byteOffset)
{
    AudioOutput* output = Device();
    return output && output->Start(sampleRate, channels, pcm, byteOffset);
}

void QtAudioOutput::Stop()
{
    // Nothing can sound before the first Start, so stopping loads nothing.
    if (device)
        device->Stop();
}

bool QtAudioOutput::IsPlaying() const
{
    return device && device->IsPlaying();
}

qint64 QtAudioOutput::PlayedMs() const
{
    return device ? device->PlayedMs() : 0;
}

} // namespace platform::media
