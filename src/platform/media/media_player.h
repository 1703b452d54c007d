// The media player: opens a wave-audio or AVI file by device type, tells
// whether it can play and step and how long the media is, takes a start
// position, and obeys the text commands "open", "play", "prev", "step", "stop"
// and "close". Video frames are drawn into a display window given to it.
#pragma once

#include "platform/media/audio_output.h"
#include "platform/media/media_decoder.h"

#include <QImage>
#include <QObject>
#include <QPointer>
#include <QString>
#include <QTimer>
#include <QWidget>
#include <functional>
#include <optional>

namespace platform::media {

enum class TimeFormat { Milliseconds = 0, Frames = 3 };
enum class PlayerMode { NotOpen, Stopped, Playing };

// Milliseconds on a steady clock; tests hand in their own.
using MsClock = std::function<qint64()>;

class MediaPlayer : public QObject {
    Q_OBJECT

public:
    // audio must outlive the player. Without a clock a steady system clock is used.
    explicit MediaPlayer(AudioOutput& audio, MsClock clock = {}, QObject* parent = nullptr);
    ~MediaPlayer() override;

    // "Waveaudio" or "AVIVideo" (any letter case); read by the next "open".
    QString DeviceType() const { return deviceType; }
    void SetDeviceType(const QString& type) { deviceType = type; }
    QString FileName() const { return fileName; }
    void SetFileName(const QString& name) { fileName = name; }
    // True: "play" returns only when the media has played to its end.
    bool Wait() const { return wait; }
    void SetWait(bool value) { wait = value; }
    TimeFormat Format() const { return timeFormat; }
    void SetTimeFormat(TimeFormat format) { timeFormat = format; }
    QWidget* DisplayWindow() const { return display; }
    void SetDisplayWindow(QWidget* window);
    // Start position of the next "play", in the time format; used once.
    void SetFrom(qint64 position) { from = position; }
    std::optional<qint64> From() const { return from; }

    // In the time format; 0 when nothing is open.
    qint64 Length() const;
    qint64 Position() const;
    bool CanPlay() const;
    bool CanStep() const;
    PlayerMode Mode() const;
    // Why the last command failed; empty after a command that succeeded.
    QString ErrorMessage() const { return errorMessage; }
    // The video frame at the current position (null for sound).
    QImage CurrentFrame() const { return currentFrame; }

    // False, with ErrorMessage set, when the command is unknown or cannot be done.
    bool Command(const QString& command);

    // Moves playback on by the clock; the player's own timer calls it while playing.
    void Tick();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    enum class Device { None, Wave, Video };

    bool Open();
    void Close();
    bool Play();
    void Stop();
    bool Prev();
    bool Step();
    bool Fail(const QString& message);
    bool SeekVideo(qint64 frame);
    void ShowFrame(QImage frame);
    void WaitForEnd();
    qint64 UnitsToItems(qint64 units) const; // time format -> samples or frames
    qint64 ItemsToUnits(qint64 items) const;
    qint64 ItemCount() const;
    qint64 ItemsPerSecondTimes1000() const;
    qint64 PlayingWavePosition() const;

    AudioOutput& audio;
    MsClock clock;
    QTimer timer;
    QString deviceType;
    QString fileName;
    bool wait = false;
    TimeFormat timeFormat = TimeFormat::Milliseconds;
    QPointer<QWidget> display;
    std::optional<qint64> from;
    QString errorMessage;

    Device device = Device::None;
    WaveData wave;
    VideoReader video;
    QImage currentFrame;
    qint64 position = 0; // samples or frames
    bool playing = false;
    bool waiting = false;
    qint64 playStartMs = 0;
    qint64 playStartItem = 0;
};

} // namespace platform::media
