// Sound output on the default audio device.
#include "audio_output.h"

#include <QAudioDevice>
#include <QAudioFormat>
#include <QAudioSink>
#include <QBuffer>
#include <QMediaDevices>

namespace platform::media {

QtAudioOutput::QtAudioOutput() = default;

QtAudioOutput::~QtAudioOutput()
{
    Stop();
}

bool QtAudioOutput::Available() const
{
    return !QMediaDevices::defaultAudioOutput().isNull();
}

bool QtAudioOutput::Start(int sampleRate, int channels, const QByteArray& pcm, qint64 byteOffset)
{
    Stop();
    if (byteOffset < 0 || byteOffset >= pcm.size())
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
    buffer = std::make_unique<QBuffer>();
    buffer->setData(pcm);
    if (!buffer->open(QIODevice::ReadOnly) || !buffer->seek(byteOffset))
        return false;
    sink->start(buffer.get());
    return sink->error() == QAudio::NoError;
}

void QtAudioOutput::Stop()
{
    if (sink)
        sink->stop();
    buffer.reset();
}

bool QtAudioOutput::IsPlaying() const
{
    return sink && buffer && sink->state() == QAudio::ActiveState;
}

qint64 QtAudioOutput::PlayedMs() const
{
    return sink && buffer ? sink->processedUSecs() / 1000 : 0;
}

} // namespace platform::media
