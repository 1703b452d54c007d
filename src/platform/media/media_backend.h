// Where the media layer's codecs come from. FFmpeg and Qt Multimedia bring
// about a hundred libraries with them, which only the media tests and the
// media window use, so they live in a module that is loaded the first time a
// file is opened or a sound is played, not at the program's start.
#pragma once

#include "platform/media/audio_output.h"
#include "platform/media/media_decoder.h"

#include <QString>
#include <memory>

namespace platform::media {

class MediaBackend {
public:
    virtual ~MediaBackend() = default;
    virtual bool DecodeWave(QIODevice& device, WaveData& wave, QString& error) = 0;
    virtual std::unique_ptr<VideoDecoding> NewVideoDecoding() = 0;
    virtual std::unique_ptr<AudioOutput> NewAudioOutput() = 0;
};

// The module's file name and the function it exports, which returns its backend.
inline constexpr char BackendModuleName[] = "libbrontal-media.so";
inline constexpr char BackendEntry[] = "brontal_media_backend";

// Loads a codec module file and returns its backend; null with the reason in
// error when the file cannot be loaded or is not such a module.
MediaBackend* LoadBackendModule(const QString& path, QString& error);

// Where Backend looks for the module: by default <executable's folder>/../lib/brontal/,
// the installed layout; the program sets it from its installation prefix.
QString BackendModulePath();
void SetBackendModulePath(const QString& path);

// The backend, loading the module on the first call. Null, with the reason in
// error, when the module cannot be loaded; it is not tried again.
MediaBackend* Backend(QString* error = nullptr);

// A backend linked into the program (tools and tests): later Backend calls
// return it and load no module.
void UseBackend(MediaBackend* backend);

} // namespace platform::media
