// The media tests: wave audio (13), line drawing (14), video stepping (15) and
// the input tests on the full-screen media window (20 to 23).
#include "bench/test_bodies.h"

#include "appearance/module_texts.h"
#include "core/file_helpers.h"

namespace bench {

bool TestBodies::PrepareWave()
{
    MediaDevice& player = host.MediaPlayer();
    player.SetDeviceType(QStringLiteral("Waveaudio"));
    player.SetTimeFormat(MediaTimeMilliseconds);
    player.SetFileName(SamplePath(0));
    player.SetWait(false);
    player.Command(QStringLiteral("open"));
    // A sound of no length cannot be played from a position.
    if (player.CanPlay() && player.Length() > 0)
        return true;
    CannotRunMedia(lang::NoWaveDevice, lang::NoSoundOutput);
    return false;
}

void TestBodies::CannotRunMedia(int deviceText, int reason)
{
    const QString missing = host.MediaPlayer().MissingModule();
    if (missing.isEmpty()) {
        CannotRun(deviceText);
        notRunReason = Lang(reason);
    } else {
        host.ShowMessage(appearance::MissingModuleNotice(texts, appearance::MediaModuleName, missing),
            Lang(lang::CannotRunTitle), 0);
        notRunReason = Lang(lang::ModuleMissing);
    }
}

bool TestBodies::WaveBody()
{
    MediaDevice& player = host.MediaPlayer();
    player.Command(QStringLiteral("prev"));
    player.Command(QStringLiteral("play"));
    environment.Yield();
    const int64_t length = player.Length();
    if (length <= 0)
        return false;
    return RunWindow(NormalMode(), [this, &player, length](int64_t i) {
        player.SetFrom(i % length);
        player.Command(QStringLiteral("play"));
        return 1.0;
    });
}

bool TestBodies::LinesBody()
{
    const QSize area = host.MediaDrawArea();
    drawWidth = area.width();
    drawHeight = area.height();
    return RunWindow(NormalMode(), [this](int64_t) {
        double r[7];
        for (double& value : r)
            value = random.NextUnit();
        const QPoint from(int(drawWidth * r[0]), int(drawHeight * r[1]));
        const QPoint to(int(drawWidth * r[2]), int(drawHeight * r[3]));
        host.DrawMediaLine(from, to, QColor(int(r[4] * 255), int(r[5] * 255), int(r[6] * 255)));
        return 1.0;
    });
}

bool TestBodies::PrepareVideo()
{
    QWidget* area = host.ShowVideoArea();
    MediaDevice& player = host.MediaPlayer();
    player.SetDeviceType(QStringLiteral("AVIVideo"));
    player.SetTimeFormat(MediaTimeFrames);
    player.SetDisplayWindow(area);
    player.SetFileName(SamplePath(1));
    player.SetWait(false);
    player.Command(QStringLiteral("open"));
    if (player.CanStep() && player.CanPlay() && core::FileHasData(player.FileName()) && player.Length() > 0) {
        host.ShowMediaWindow(-1);
        return true;
    }
    CannotRunMedia(lang::NoVideoDevice, lang::NoVideoPlayback);
    // The video area was made ready for a test that does not run.
    host.ShowMediaWindow(0);
    return false;
}

bool TestBodies::VideoBody()
{
    MediaDevice& player = host.MediaPlayer();
    const int64_t length = player.Length();
    if (length <= 0)
        return false;
    player.Command(QStringLiteral("prev"));
    return RunWindow(NormalMode(), [&player, length](int64_t i) {
        player.Command(QStringLiteral("step"));
        if (i % length == 0)
            player.Command(QStringLiteral("prev"));
        return 1.0;
    });
}

bool TestBodies::PrepareInput()
{
    const int n = values.CurrentTest - 20;
    Notice(lang::FirstInputNotice + n);
    host.ShowMediaCaption(Lang(lang::FirstInputCaption + n));
    // A pause, so the notice can be read before the screen turns black.
    if (WaitFor([] { return false; }, InputTestPause) == WaitEnd::Cancelled) {
        host.ShowMediaWindow(0);
        return true; // the run stops on the cancel
    }
    host.ShowMediaWindow(-1);
    return true;
}

bool TestBodies::InputBody()
{
    const MediaInput flag = MediaInput(values.CurrentTest - 20);
    // The wait that the window's end cuts short counts too: a run without input counts 1.
    return RunWindow(false, [this, flag](int64_t) {
        host.SetMediaFlag(flag, false);
        while (!host.MediaFlag(flag) && !WindowOver())
            environment.YieldUntil(values.TimingMark);
        return 1.0;
    });
}

} // namespace bench
