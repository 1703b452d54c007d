// Reading and decoding of wave-audio and AVI files, from any open random-access
// QIODevice, through the codec backend (FFmpeg). Files go through the RIFF
// layout check first and are opened only with the demuxer of their kind, so a
// malformed file is refused with a reason instead of being guessed at.
#pragma once

#include <QByteArray>
#include <QImage>
#include <QIODevice>
#include <QString>
#include <memory>

namespace platform::media {

// Whole sound of a wave file as interleaved signed 16-bit samples.
struct WaveData {
    int sampleRate = 0;
    int channels = 0; // 1 or 2
    QByteArray pcm;

    qint64 SampleFrames() const { return channels > 0 ? pcm.size() / (2 * channels) : 0; }
    qint64 DurationMs() const { return sampleRate > 0 ? SampleFrames() * 1000 / sampleRate : 0; }
};

// Decoded sound above this size is refused rather than held in memory (about
// 25 minutes of CD-quality stereo).
inline constexpr qint64 MaxWaveBytes = 256LL * 1024 * 1024;

// False with the reason in error when the file holds no usable sound.
bool DecodeWave(QIODevice& device, WaveData& wave, QString& error);

// A frame-by-frame decoder of the first video stream of an AVI file, as the
// codec backend provides it.
class VideoDecoding {
public:
    virtual ~VideoDecoding() = default;
    virtual bool Open(std::unique_ptr<QIODevice> device, QString& error) = 0;
    virtual void Close() = 0;
    virtual bool IsOpen() const = 0;
    virtual qint64 FrameCount() const = 0;
    virtual double FramesPerSecond() const = 0;
    virtual bool ReadFrame(QImage& frame) = 0;
    virtual bool Rewind() = 0;
};

// Frame-by-frame reader of the first video stream of an AVI file.
class VideoReader {
public:
    VideoReader();
    ~VideoReader();
    VideoReader(const VideoReader&) = delete;
    VideoReader& operator=(const VideoReader&) = delete;

    // Takes the device (open, random access). Counts the frames and decodes the
    // first; false with the reason when no frame can be shown.
    bool Open(std::unique_ptr<QIODevice> device, QString& error);
    void Close();
    bool IsOpen() const;

    qint64 FrameCount() const;
    double FramesPerSecond() const;

    // The next frame in file order; false at the end or when the rest cannot be decoded.
    bool ReadFrame(QImage& frame);
    // Back to the first frame: the next ReadFrame gives frame 0.
    bool Rewind();

private:
    std::unique_ptr<VideoDecoding> d;
};

} // namespace platform::media
