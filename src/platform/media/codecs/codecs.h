// The codecs behind the media layer: FFmpeg reads and decodes the files, Qt
// Multimedia plays the sound. They are built into a module of their own that
// the program loads the first time it opens or plays media; tools and tests
// may link them in directly and hand them to UseBackend.
#pragma once

#include "platform/media/audio_output.h"
#include "platform/media/media_backend.h"
#include "platform/media/media_decoder.h"

#include <memory>

class QAudioSink;
class QBuffer;

namespace platform::media::codecs {

bool FfmpegDecodeWave(QIODevice& device, WaveData& wave, QString& error);

class FfmpegVideo final : public VideoDecoding {
public:
    FfmpegVideo();
    ~FfmpegVideo() override;

    bool Open(std::unique_ptr<QIODevice> device, QString& error) override;
    void Close() override;
    bool IsOpen() const override;
    qint64 FrameCount() const override;
    double FramesPerSecond() const override;
    bool ReadFrame(QImage& frame) override;
    bool Rewind() override;

private:
    struct Impl;
    std::unique_ptr<Impl> d;
};

// The default audio device of the system (QAudioSink).
class SinkAudioOutput final : public AudioOutput {
public:
    SinkAudioOutput();
    ~SinkAudioOutput() override;

    bool Available() const override;
    bool Start(int sampleRate, int channels, const QByteArray& pcm, qint64 byteOffset) override;
    void Stop() override;
    bool IsPlaying() const override;
    qint64 PlayedMs() const override;

private:
    std::unique_ptr<QAudioSink> sink;
    std::unique_ptr<QBuffer> buffer;
    int sinkRate = 0;
    int sinkChannels = 0;
    qint64 soundMs = 0; // the length of the sound handed to the last Start
};

// The codecs of this build as a backend.
MediaBackend& LinkedCodecs();

} // namespace platform::media::codecs
