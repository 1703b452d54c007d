// Where the media player's sound goes: a small interface, so the player can
// be driven in tests by a fake, and the real output on the system's default
// audio device.
#pragma once

#include <QByteArray>
#include <memory>

namespace platform::media {

class AudioOutput {
public:
    virtual ~AudioOutput() = default;
    // An output device exists; without one nothing can be played.
    virtual bool Available() const = 0;
    // Plays interleaved signed 16-bit pcm from byteOffset on, replacing what is
    // playing. The bytes stay shared with the caller until Stop or the next Start.
    virtual bool Start(int sampleRate, int channels, const QByteArray& pcm, qint64 byteOffset) = 0;
    virtual void Stop() = 0;
    // Still sounding: false once the sound has run out or was stopped.
    virtual bool IsPlaying() const = 0;
    // Milliseconds of sound played since the last Start.
    virtual qint64 PlayedMs() const = 0;
};

// The default audio device of the system. The sound stack is reached through
// the codec backend, loaded the first time the device is asked for.
class QtAudioOutput final : public AudioOutput {
public:
    QtAudioOutput();
    ~QtAudioOutput() override;

    bool Available() const override;
    bool Start(int sampleRate, int channels, const QByteArray& pcm, qint64 byteOffset) override;
    void Stop() override;
    bool IsPlaying() const override;
    qint64 PlayedMs() const override;

private:
    AudioOutput* Device() const;

    mutable std::unique_ptr<AudioOutput> device;
    mutable bool tried = false;
};

} // namespace platform::media
