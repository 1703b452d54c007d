// The media player's commands, positions and drawing into the display window.
#include "media_player.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QEvent>
#include <QFile>
#include <QPainter>

namespace platform::media {
namespace {

// The timer is held by shared_ptr inside the lambda, so every copy of the returned clock reads the
// same timer, started when SteadyClock ran.
MsClock SteadyClock()
{
    auto timer = std::make_shared<QElapsedTimer>();
    timer->start();
    return [timer] { return timer->elapsed(); };
}

// Division rounded up for positive a and b: CeilDiv(7, 2) gives (7 + 1) / 2 = 4.
qint64 CeilDiv(qint64 a, qint64 b)
{
    return (a + b - 1) / b;
}

} // namespace

MediaPlayer::MediaPlayer(AudioOutput& audio, MsClock clock, QObject* parent)
    : QObject(parent), audio(audio), clock(clock ? std::move(clock) : SteadyClock())
{
    // The timer drives Tick while something plays; Play starts it, and Stop and Tick stop it.
    connect(&timer, &QTimer::timeout, this, &MediaPlayer::Tick);
}

MediaPlayer::~MediaPlayer()
{
    // Close stops the audio output before the player goes; display is a QPointer, so a window that
    // is already destroyed is skipped.
    Close();
    if (display)
        display->removeEventFilter(this);
}

void MediaPlayer::SetDisplayWindow(QWidget* window)
{
    if (display)
        display->removeEventFilter(this);
    display = window;
    if (display) {
        display->installEventFilter(this);
        display->update();
    }
}

bool MediaPlayer::Command(const QString& command)
{
    const QString name = command.trimmed().toLower();
    // waiting is true only inside WaitForEnd, where processEvents can deliver nested commands;
    // only stop and close get through then.
    if (waiting && name != u"stop" && name != u"close")
        return Fail(QStringLiteral("the device is busy playing"));
    // Cleared here, so a command that succeeds leaves ErrorMessage empty; the name is trimmed and
    // lowercased, so " Play " is accepted.
    errorMessage.clear();
    if (name == u"open")
        return Open();
    if (name == u"close") {
        Close();
        return true;
    }
    if (device == Device::None)
        return Fail(QStringLiteral("no media is open"));
    if (name == u"play")
        return Play();
    if (name == u"stop") {
        Stop();
        return true;
    }
    if (name == u"prev")
        return Prev();
    if (name == u"step")
        return Step();
    return Fail(QStringLiteral("unknown command \"%1\"").arg(command));
}

bool MediaPlayer::Fail(const QString& message)
{
    errorMessage = message;
    return false;
}

bool MediaPlayer::Open()
{
    // device is set only after decoding or opening succeeds, so a failed open leaves nothing open.
    Close();
    const QString type = deviceType.toLower();
    const bool isWave = type == u"waveaudio";
    if (!isWave && type != u"avivideo")
        return Fail(QStringLiteral("unknown device type \"%1\"").arg(deviceType));
    auto file = std::make_unique<QFile>(fileName);
    if (fileName.isEmpty() || !file->open(QIODevice::ReadOnly))
        return Fail(QStringLiteral("cannot open \"%1\"").arg(fileName));
    QString error;
    if (isWave) {
        // Checked before decoding, so a wave is never opened when it could not be heard.
        if (!audio.Available())
            return Fail(QStringLiteral("no audio output device"));
        if (!DecodeWave(*file, wave, error))
            return Fail(error);
        device = Device::Wave;
    } else {
        if (!video.Open(std::move(file), error))
            return Fail(error);
        device = Device::Video;
        QImage first;
        // The frame at position 0 goes on screen at once; later reads by Step and Tick give the
        // frames after it.
        if (video.ReadFrame(first))
            ShowFrame(std::move(first));
    }
    position = 0;
    return true;
}

void MediaPlayer::Close()
{
    Stop();
    device = Device::None;
    wave = WaveData();
    video.Close();
    position = 0;
    if (!currentFrame.isNull()) {
        currentFrame = QImage();
        if (display)
            display->update();
    }
}

bool MediaPlayer::Play()
{
    // The sound output is asked at "open" and again by Start; asking here too would cost every play.
    const std::optional<qint64> start = std::exchange(from, std::nullopt);
    Stop();
    if (start) {
        if (*start < 0 || *start >= Length())
            return Fail(QStringLiteral("the start position is out of range"));
        // The start is in the time format: in milliseconds at 44100 Hz, 500 becomes 500 * 44100000
        // / 1000000 = 22050 samples.
        const qint64 item = UnitsToItems(*start);
        if (device == Device::Video && !SeekVideo(item))
            return Fail(QStringLiteral("the video cannot be positioned"));
        position = item;
    }
    // A video's last frame is already on screen at FrameCount - 1, so there is nothing left to
    // show; a wave ends at its sample count.
    if (position >= ItemCount() - (device == Device::Video ? 1 : 0))
        return true; // already at the end: nothing left to play
    if (device == Device::Wave) {
        // 2 bytes per sample and channel: sample frame 100 in stereo starts at byte 400.
        const qint64 offset = position * wave.channels * 2;
        if (!audio.Start(wave.sampleRate, wave.channels, wave.pcm, offset))
            return Fail(QStringLiteral("the sound cannot be played"));
        timer.start(50);
    } else {
        // One tick per frame period, kept within 5 to 100 ms: 25 fps gives 40 ms, and a rate of 0
        // gives infinity, bounded to 100.
        timer.start(int(qBound(5.0, 1000.0 / video.FramesPerSecond(), 100.0)));
    }
    playing = true;
    playStartMs = clock();
    playStartItem = position;
    if (wait)
        WaitForEnd();
    return true;
}

void MediaPlayer::WaitForEnd()
{
    // Bounded by the clock as well, so a sound output that never reports its end cannot hang the program.
    const qint64 remainingMs = (ItemCount() - position) * 1000000 / ItemsPerSecondTimes1000();
    // Remaining time plus a 2 s margin: 132300 samples left at 44100 Hz give 3000 ms, so the
    // deadline is 5000 ms away.
    const qint64 deadline = clock() + remainingMs + 2000;
    waiting = true;
    while (playing) {
        // Blocks until an event arrives; the player's own timer wakes it at least once per tick
        // period.
        QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents);
        Tick();
        if (playing && clock() > deadline)
            Stop();
    }
    waiting = false;
}

void MediaPlayer::Stop()
{
    // Read from the output's played time before the output is stopped.
    if (playing && device == Device::Wave)
        position = PlayingWavePosition();
    if (device == Device::Wave)
        audio.Stop();
    playing = false;
    timer.stop();
}

bool MediaPlayer::Prev()
{
    Stop();
    if (device == Device::Video && !SeekVideo(0))
        return Fail(QStringLiteral("the video cannot be positioned"));
    position = 0;
    return true;
}

bool MediaPlayer::Step()
{
    // Checked before Stop, so a refused step leaves a playing wave playing.
    if (!CanStep())
        return Fail(QStringLiteral("the device cannot step"));
    Stop();
    QImage frame;
    // At the last frame, or when decoding fails, the step still succeeds but moves nothing.
    if (position + 1 < ItemCount() && video.ReadFrame(frame)) {
        ++position;
        ShowFrame(std::move(frame));
    }
    return true;
}

void MediaPlayer::Tick()
{
    if (!playing)
        return;
    if (device == Device::Wave) {
        // The end of a wave is known only from the output; position jumps to the sample count, so
        // Position then equals Length.
        if (!audio.IsPlaying()) {
            position = ItemCount();
            playing = false;
            timer.stop();
        }
        return;
    }
    const qint64 elapsedMs = qMax<qint64>(0, clock() - playStartMs);
    const qint64 last = ItemCount() - 1;
    // Starting at frame 10 at 25 fps (25000), 400 ms later gives 10 + 400 * 25000 / 1000000 = 20,
    // capped at the last frame.
    const qint64 target = qMin(last, playStartItem + elapsedMs * ItemsPerSecondTimes1000() / 1000000);
    QImage frame;
    bool more = true;
    // Frames in between are decoded but only the last one read is shown, so a slow tick skips
    // frames instead of falling behind.
    while (position < target && (more = video.ReadFrame(frame)))
        ++position;
    if (!frame.isNull())
        ShowFrame(std::move(frame));
    if (position >= last || !more) {
        playing = false;
        timer.stop();
    }
}

bool MediaPlayer::SeekVideo(qint64 frame)
{
    QImage image;
    // With only Rewind and ReadFrame available, a seek decodes frames 0 through frame, so its cost
    // grows with the target.
    if (!video.Rewind() || !video.ReadFrame(image))
        return false;
    for (qint64 i = 0; i < frame; ++i) {
        if (!video.ReadFrame(image))
            return false;
    }
    ShowFrame(std::move(image));
    return true;
}

void MediaPlayer::ShowFrame(QImage frame)
{
    currentFrame = std::move(frame);
    if (display)
        display->update();
}

qint64 MediaPlayer::ItemCount() const
{
    switch (device) {
    case Device::Wave:
        return wave.SampleFrames();
    case Device::Video:
        return video.FrameCount();
    case Device::None:
        break;
    }
    return 0;
}

qint64 MediaPlayer::ItemsPerSecondTimes1000() const
{
    if (device == Device::Wave)
        return qint64(wave.sampleRate) * 1000;
    // The frame rate in thousandths, rounded, and never below 1, so the divisions elsewhere never
    // divide by zero: 29.97 fps gives 29970.
    return qMax<qint64>(1, qint64(video.FramesPerSecond() * 1000.0 + 0.5));
}

qint64 MediaPlayer::UnitsToItems(qint64 units) const
{
    if (timeFormat == TimeFormat::Frames || device == Device::None)
        return units;
    // Capped at the last item, so a start inside the rounded-up last millisecond of Length still
    // lands on a real sample or frame.
    return qMin(ItemCount() - 1, units * ItemsPerSecondTimes1000() / 1000000);
}

qint64 MediaPlayer::ItemsToUnits(qint64 items) const
{
    if (timeFormat == TimeFormat::Frames || device == Device::None)
        return items;
    // Rounded up so that a short but present medium never has a length of 0.
    return CeilDiv(items * 1000000, ItemsPerSecondTimes1000());
}

qint64 MediaPlayer::PlayingWavePosition() const
{
    // Played milliseconds turned into samples from where play began: 250 ms at 44100 Hz adds
    // 11025, capped at the sample count.
    return qMin(ItemCount(), playStartItem + audio.PlayedMs() * wave.sampleRate / 1000);
}

qint64 MediaPlayer::Length() const
{
    return ItemsToUnits(ItemCount());
}

qint64 MediaPlayer::Position() const
{
    if (playing && device == Device::Wave)
        return qMin(Length(), ItemsToUnits(PlayingWavePosition()));
    return qMin(Length(), ItemsToUnits(position));
}

bool MediaPlayer::CanPlay() const
{
    return (device == Device::Wave && audio.Available()) || device == Device::Video;
}

bool MediaPlayer::CanStep() const
{
    return device == Device::Video;
}

PlayerMode MediaPlayer::Mode() const
{
    if (device == Device::None)
        return PlayerMode::NotOpen;
    // A wave that still counts as playing but whose output has finished reads as Stopped even
    // before the next Tick clears playing.
    if (playing && (device == Device::Video || audio.IsPlaying()))
        return PlayerMode::Playing;
    return PlayerMode::Stopped;
}

bool MediaPlayer::eventFilter(QObject* watched, QEvent* event)
{
    if (watched != display || event->type() != QEvent::Paint || currentFrame.isNull())
        return QObject::eventFilter(watched, event);
    // The frame fills the window as far as its shape allows, centred; the window's own
    // background shows around it.
    const QSize area = display->size();
    const QSize size = currentFrame.size().scaled(area, Qt::KeepAspectRatio);
    // Centred: a 320x240 frame in an 800x400 window scales to 533x400 and sits at x = (800 - 533)
    // / 2 = 133.
    const QRect target(QPoint((area.width() - size.width()) / 2, (area.height() - size.height()) / 2), size);
    QPainter painter(display);
    painter.setRenderHint(QPainter::SmoothPixmapTransform);
    painter.drawImage(target, currentFrame);
    // Returning true keeps the window's own paint handling from running for this event.
    return true;
}

} // namespace platform::media
