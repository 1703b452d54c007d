// Sound output on the default audio device.
#include "codecs.h"

#include <QAudioDevice>
#include <QAudioFormat>
#include <QAudioSink>
#include <QBuffer>
#include <QMediaDevices>

namespace platform::media::codecs {

SinkAudioOutput::SinkAudioOutput() = default;

SinkAudioOutput::~SinkAudioOutput()
{
    Stop();
}

bool SinkAudioOutput::Available() const
{
    return !QMediaDevices::defaultAudioOutput().isNull();
}

bool SinkAudioOutput::Start(int sampleRate, int channels, const QByteArray& pcm, qint64 byteOffset)
{
    Stop();
    if (sampleRate <= 0 || channels <= 0 || byteOffset < 0 || byteOffset >= pcm.size())
        return false;
    if (!sink || sinkRate != sampleRate || sinkChannels != channels) {
        const QAudioDevice device = QMediaDevices::defaultAudioOutput();
        if (device.isNull())
            return false;
        QAudioFormat format;
        format.setSampleRate(sampleRate);
        format.setChannelCount(channels);
        format.setSampleFormat(QAudioFormat::Int16);
        if (!device.isFormatSupported(format))
            return false;
        sink = std::make_unique<QAudioSink>(device, format);
        sinkRate = sampleRate;
        sinkChannels = channels;
    }
    // The sound server takes the data in whole periods and reports the device idle
    // once it holds all of it, long before it has been heard; a trailing part
    // smaller than a period may never be taken at all. So the sound goes out with
    // silence after it, and its end is the moment its own length has been both
    // handed over and played.
    const qint64 bytesPerSecond = qint64(sampleRate) * channels * 2;
    const qint64 soundBytes = pcm.size() - byteOffset;
    QByteArray padded = pcm.mid(byteOffset);
    padded.append(QByteArray(bytesPerSecond - bytesPerSecond % (channels * 2), '\0'));
    buffer = std::make_unique<QBuffer>();
    buffer->setData(padded);
    if (!buffer->open(QIODevice::ReadOnly))
        return false;
    soundMs = soundBytes * 1000 / bytesPerSecond;
    sink->start(buffer.get());
    return sink->error() == QAudio::NoError;
}

void SinkAudioOutput::Stop()
{
    if (sink)
        sink->stop();
    buffer.reset();
}

bool SinkAudioOutput::IsPlaying() const
{
    return sink && buffer && sink->state() != QAudio::StoppedState && PlayedMs() < soundMs;
}

qint64 SinkAudioOutput::PlayedMs() const
{
    if (!sink || !buffer)
        return 0;
    return qMin(soundMs, qMin(sink->processedUSecs(), sink->elapsedUSecs()) / 1000);
}

} // namespace platform::media::codecs
