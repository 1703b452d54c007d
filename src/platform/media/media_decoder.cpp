// The wave and video readers, handing the work to the codec backend.
#include "media_decoder.h"

#include "media_backend.h"

namespace platform::media {

bool DecodeWave(QIODevice& device, WaveData& wave, QString& error)
{
    // Cleared first, so a backend that cannot be loaded leaves an empty WaveData rather than an
    // earlier file's sound.
    wave = WaveData();
    MediaBackend* backend = Backend(&error);
    return backend && backend->DecodeWave(device, wave, error);
}

VideoReader::VideoReader() = default;
VideoReader::~VideoReader() = default;

bool VideoReader::Open(std::unique_ptr<QIODevice> device, QString& error)
{
    // Any open decoder is dropped first, and d is set only after the new one has opened, so a
    // failed Open leaves the reader closed.
    Close();
    MediaBackend* backend = Backend(&error);
    if (!backend)
        return false;
    auto decoding = backend->NewVideoDecoding();
    if (!decoding->Open(std::move(device), error))
        return false;
    d = std::move(decoding);
    return true;
}

void VideoReader::Close()
{
    // Closing is just destroying the decoder; every query below treats a null d as closed and
    // gives false or 0.
    d.reset();
}

bool VideoReader::IsOpen() const
{
    return d && d->IsOpen();
}

qint64 VideoReader::FrameCount() const
{
    return d ? d->FrameCount() : 0;
}

double VideoReader::FramesPerSecond() const
{
    return d ? d->FramesPerSecond() : 0;
}

bool VideoReader::ReadFrame(QImage& frame)
{
    return d && d->ReadFrame(frame);
}

bool VideoReader::Rewind()
{
    return d && d->Rewind();
}

} // namespace platform::media
