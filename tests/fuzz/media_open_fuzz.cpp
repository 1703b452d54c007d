// Fuzz target: a file opened as wave audio and as AVI video, then a few frames stepped and rewound.
#include "platform/media/codecs/codecs.h"

#include <QBuffer>
#include <cstddef>
#include <cstdint>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    using namespace platform::media;
    using namespace platform::media::codecs;
    const QByteArray bytes(reinterpret_cast<const char*>(data), qsizetype(size));

    QBuffer waveFile;
    waveFile.setData(bytes);
    waveFile.open(QIODevice::ReadOnly);
    WaveData wave;
    QString error;
    FfmpegDecodeWave(waveFile, wave, error);

    auto videoFile = std::make_unique<QBuffer>();
    videoFile->setData(bytes);
    videoFile->open(QIODevice::ReadOnly);
    FfmpegVideo video;
    if (video.Open(std::move(videoFile), error)) {
        QImage frame;
        for (int i = 0; i < 4 && video.ReadFrame(frame); ++i) {
        }
        if (video.Rewind())
            video.ReadFrame(frame);
    }
    return 0;
}
