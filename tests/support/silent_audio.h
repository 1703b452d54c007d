// A sound output with no device behind it: nothing can play.
#pragma once

#include "platform/media/audio_output.h"

namespace testsupport {

class SilentAudio : public platform::media::AudioOutput {
public:
    bool Available() const override { return false; }
    bool Start(int, int, const QByteArray&, qint64) override { return false; }
    void Stop() override { }
    bool IsPlaying() const override { return false; }
    qint64 PlayedMs() const override { return 0; }
};

} // namespace testsupport
