// The media player on generated samples and on malformed files, with a fake
// sound output and a hand-moved clock.
#include "platform/media/media_backend.h"
#include "platform/media/media_player.h"
#include "sample_media.h"
#include "support/staged_modules.h"

#include <QFile>
#include <QTemporaryDir>
#include <QWidget>
#include <QtCore/qtestsupport_core.h>
#include <gtest/gtest.h>

using namespace platform::media;

namespace {

// Drives the media player through its command strings on generated tone and pattern samples, on
// staged samples and on malformed fixture files, with a fake sound output and a clock that only
// the tests move. FakeAudioOutput records what each Start receives and lets a test choose when the
// sound ends. The fixture's player reads time from the fixture's now field, so Tick advances video
// only as far as a test has moved now. A global environment loads the staged codec module before
// any test runs. QtAudioOutput and LoadBackendModule are also tested directly, without a player.
class FakeAudioOutput : public AudioOutput {
public:
    bool available = true;
    bool playing = false;
    qint64 playedMs = 0;
    // With -1, IsPlaying leaves playing as it is. With 2, the first two calls report true while
    // counting down to 0, and the third call is the first to report the end.
    int stillPlayingPolls = -1; // when >= 0: the sound ends after this many IsPlaying calls
    int starts = 0;
    int lastRate = 0, lastChannels = 0;
    // Stays -1 until the player has started a sound.
    qint64 lastOffset = -1;

    bool Available() const override { return available; }
    // The check fails the test if the player ever asks to start at or past the end of the samples.
    // Resetting playedMs makes every start a fresh sound, as a real output would be.
    bool Start(int sampleRate, int channels, const QByteArray& pcm, qint64 byteOffset) override
    {
        EXPECT_LT(byteOffset, pcm.size());
        ++starts;
        lastRate = sampleRate;
        lastChannels = channels;
        lastOffset = byteOffset;
        playing = true;
        playedMs = 0;
        return true;
    }
    void Stop() override { playing = false; }
    bool IsPlaying() const override
    {
        // IsPlaying is const in the interface, yet the fake must count polls and end the sound,
        // hence the const_cast on this.
        if (stillPlayingPolls == 0)
            const_cast<FakeAudioOutput*>(this)->playing = false;
        else if (stillPlayingPolls > 0)
            --const_cast<FakeAudioOutput*>(this)->stillPlayingPolls;
        return playing;
    }
    qint64 PlayedMs() const override { return playedMs; }
};

// Uses EXPECT rather than ASSERT because gtest's ASSERT macros return void and cannot be used in a
// function that returns a value. If the open fails, the path is still returned, and the test fails
// later when it tries to open the file.
QString WriteTemp(const QTemporaryDir& dir, const QString& name, const QByteArray& bytes)
{
    const QString path = dir.filePath(name);
    QFile file(path);
    EXPECT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(bytes);
    return path;
}

// Samples made here, small enough to step through quickly.
using testsupport::StageFolder;

// The codecs come from the module the program loads, as it is staged beside it.
class StagedCodecModule : public ::testing::Environment {
public:
    // A failure here aborts the test run before any player test would meet missing codecs.
    void SetUp() override
    {
        QString error;
        ASSERT_TRUE(testsupport::UseStagedCodecs(error)) << error.toStdString();
    }
};
// Registration happens during static initialisation, so the environment exists before main runs
// the tests.
const auto* const stagedCodecs = ::testing::AddGlobalTestEnvironment(new StagedCodecModule);

// At 25 frames per second a frame lasts 40 ms. The millisecond assertions below rely on this, for
// example a length of 12 × 40 = 480 ms.
constexpr int VideoWidth = 64, VideoHeight = 48, VideoFrames = 12, VideoRate = 25;

class MediaPlayerTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(dir.isValid());
        // A 2-second tone at 22050 Hz, which the wave tests read back as 2000 ms, mono, 22050 Hz.
        wavePath = WriteTemp(dir, QStringLiteral("tone.dat"), samples::MakeToneWave(22050, 2.0, 440.0));
        videoPath = WriteTemp(dir, QStringLiteral("pattern.dat"),
                              samples::MakePatternAvi(VideoWidth, VideoHeight, VideoFrames, VideoRate));
    }

    // Device type, time format and file name are all set before open, because open takes them from
    // the player.
    bool OpenVideo(TimeFormat format = TimeFormat::Frames)
    {
        player.SetDeviceType(QStringLiteral("AVIVideo"));
        player.SetTimeFormat(format);
        player.SetFileName(videoPath);
        return player.Command(QStringLiteral("open"));
    }

    bool OpenWave()
    {
        player.SetDeviceType(QStringLiteral("Waveaudio"));
        player.SetTimeFormat(TimeFormat::Milliseconds);
        player.SetFileName(wavePath);
        return player.Command(QStringLiteral("open"));
    }

    // Which frame the player shows: the background colour away from the moving bar.
    static QColor Background(const QImage& frame) { return frame.pixelColor(frame.width() - 1, frame.height() / 2); }

    QTemporaryDir dir;
    QString wavePath, videoPath;
    FakeAudioOutput audio;
    qint64 now = 1000;
    // Declared after audio and now, so both exist before the player takes the output and the clock
    // lambda.
    MediaPlayer player{audio, [this] { return now; }};
};

TEST_F(MediaPlayerTest, StagedSamplesOpenWithTheirLengths)
{
    const QString folder = StageFolder() + QStringLiteral("/share/brontal/data/samples/");

    player.SetDeviceType(QStringLiteral("Waveaudio"));
    player.SetTimeFormat(TimeFormat::Milliseconds);
    player.SetFileName(folder + QStringLiteral("sample0.dat"));
    ASSERT_TRUE(player.Command(QStringLiteral("open"))) << player.ErrorMessage().toStdString();
    EXPECT_TRUE(player.CanPlay());
    EXPECT_FALSE(player.CanStep());
    EXPECT_EQ(player.Length(), 2000);

    player.SetDeviceType(QStringLiteral("AVIVideo"));
    player.SetTimeFormat(TimeFormat::Frames);
    player.SetFileName(folder + QStringLiteral("sample1.dat"));
    ASSERT_TRUE(player.Command(QStringLiteral("open"))) << player.ErrorMessage().toStdString();
    EXPECT_TRUE(player.CanPlay());
    EXPECT_TRUE(player.CanStep());
    // 50 frames against 2000 ms in the next format means 40 ms a frame for this sample.
    EXPECT_EQ(player.Length(), 50);
    EXPECT_EQ(player.CurrentFrame().size(), QSize(320, 240));
    player.SetTimeFormat(TimeFormat::Milliseconds);
    EXPECT_EQ(player.Length(), 2000);
}

TEST_F(MediaPlayerTest, StepsThroughEveryFrameAndBackWithoutDisplayOrSound)
{
    // The video still opens and steps with no audio device, so stepping needs no sound.
    audio.available = false;
    ASSERT_TRUE(OpenVideo()) << player.ErrorMessage().toStdString();
    ASSERT_EQ(player.Length(), VideoFrames);
    EXPECT_EQ(player.Position(), 0);
    EXPECT_EQ(Background(player.CurrentFrame()), samples::PatternColour(0));
    for (int frame = 1; frame < VideoFrames; ++frame) {
        ASSERT_TRUE(player.Command(QStringLiteral("step")));
        ASSERT_EQ(player.Position(), frame);
        ASSERT_EQ(Background(player.CurrentFrame()), samples::PatternColour(frame)) << "frame " << frame;
    }
    // Stepping at the last frame stays there.
    EXPECT_TRUE(player.Command(QStringLiteral("step")));
    EXPECT_EQ(player.Position(), VideoFrames - 1);

    // prev goes back to the first frame, not to the frame before. The step that follows shows
    // frame 1.
    ASSERT_TRUE(player.Command(QStringLiteral("prev")));
    EXPECT_EQ(player.Position(), 0);
    EXPECT_EQ(Background(player.CurrentFrame()), samples::PatternColour(0));
    ASSERT_TRUE(player.Command(QStringLiteral("step")));
    EXPECT_EQ(Background(player.CurrentFrame()), samples::PatternColour(1));
}

TEST_F(MediaPlayerTest, DrawsTheFrameCentredInTheDisplayWindow)
{
    QWidget window;
    window.setAutoFillBackground(true);
    window.setPalette(QPalette(Qt::black));
    // At the video's 4:3 shape, a full-height picture is about 533 px wide, leaving bars of about
    // 53 px at each side. So x=5 falls in a bar and x=580 falls inside the picture.
    window.resize(640, 400); // wider than the video's shape: black bars at the sides
    player.SetDisplayWindow(&window);
    ASSERT_TRUE(OpenVideo());
    ASSERT_TRUE(player.Command(QStringLiteral("step")));
    ASSERT_TRUE(player.Command(QStringLiteral("step")));

    const QImage shown = window.grab().toImage();
    EXPECT_EQ(shown.pixelColor(5, 200), QColor(Qt::black));
    EXPECT_EQ(shown.pixelColor(580, 200), samples::PatternColour(2));

    ASSERT_TRUE(player.Command(QStringLiteral("close")));
    // After close the window shows only its black background again.
    EXPECT_EQ(window.grab().toImage().pixelColor(320, 200), QColor(Qt::black));
}

TEST_F(MediaPlayerTest, VideoPlaysFromAPositionByTheClock)
{
    ASSERT_TRUE(OpenVideo());
    player.SetFrom(5);
    ASSERT_TRUE(player.Command(QStringLiteral("play")));
    EXPECT_EQ(player.Mode(), PlayerMode::Playing);
    EXPECT_EQ(player.Position(), 5);
    EXPECT_EQ(Background(player.CurrentFrame()), samples::PatternColour(5));
    EXPECT_FALSE(player.From().has_value()) << "the start position is used once";

    // Frame 5 plus 120 / 40 = 3 frames gives frame 8.
    now += 120; // three frames at 25 per second
    player.Tick();
    EXPECT_EQ(player.Position(), 8);
    EXPECT_EQ(Background(player.CurrentFrame()), samples::PatternColour(8));
    // Running far past the end stops on the last frame instead of overrunning.
    now += 10000;
    player.Tick();
    EXPECT_EQ(player.Position(), VideoFrames - 1);
    EXPECT_EQ(player.Mode(), PlayerMode::Stopped);

    // A start position in milliseconds: 200 ms is frame 5, also backwards from the end.
    player.SetTimeFormat(TimeFormat::Milliseconds);
    // 12 frames × 40 ms = 480.
    EXPECT_EQ(player.Length(), VideoFrames * 40);
    // 200 / 40 = frame 5.
    player.SetFrom(200);
    ASSERT_TRUE(player.Command(QStringLiteral("play")));
    EXPECT_EQ(Background(player.CurrentFrame()), samples::PatternColour(5));
    ASSERT_TRUE(player.Command(QStringLiteral("stop")));
    EXPECT_EQ(player.Mode(), PlayerMode::Stopped);
    // Position is reported in the current format, so it reads 200 ms rather than frame 5.
    EXPECT_EQ(player.Position(), 200);
}

TEST_F(MediaPlayerTest, WaveCommandsReachTheSoundOutput)
{
    ASSERT_TRUE(OpenWave()) << player.ErrorMessage().toStdString();
    EXPECT_TRUE(player.CanPlay());
    EXPECT_FALSE(player.CanStep());
    EXPECT_EQ(player.Length(), 2000);

    // prev puts a wave back at its start, so the play below starts at offset 0.
    ASSERT_TRUE(player.Command(QStringLiteral("prev")));
    ASSERT_TRUE(player.Command(QStringLiteral("play")));
    EXPECT_EQ(audio.lastOffset, 0);
    EXPECT_EQ(audio.lastRate, 22050);
    EXPECT_EQ(audio.lastChannels, 1);
    EXPECT_EQ(player.Mode(), PlayerMode::Playing);

    // Each play from a new position replaces the sound that is playing.
    player.SetFrom(1000);
    ASSERT_TRUE(player.Command(QStringLiteral("play")));
    EXPECT_EQ(audio.starts, 2);
    // 1000 ms of 22050 Hz mono 16-bit sound is 22050 × 2 = 44100 bytes.
    EXPECT_EQ(audio.lastOffset, 22050 * 2);
    audio.playedMs = 250;
    // Position is the play's start (1000) plus what the output reports as played (250).
    EXPECT_EQ(player.Position(), 1250);

    ASSERT_TRUE(player.Command(QStringLiteral("stop")));
    EXPECT_FALSE(audio.playing);
    EXPECT_EQ(player.Position(), 1250);
    EXPECT_EQ(player.Mode(), PlayerMode::Stopped);

    // A wave cannot step, and the refusal leaves an error message.
    EXPECT_FALSE(player.Command(QStringLiteral("step")));
    EXPECT_FALSE(player.ErrorMessage().isEmpty());

    // The sound running out ends the play.
    ASSERT_TRUE(player.Command(QStringLiteral("play")));
    // The fake's sound ends, so on the next Tick the player stops and moves to the length, 2000.
    audio.playing = false;
    player.Tick();
    EXPECT_EQ(player.Mode(), PlayerMode::Stopped);
    EXPECT_EQ(player.Position(), 2000);
}

TEST_F(MediaPlayerTest, WaitingPlayReturnsWhenTheSoundEnds)
{
    ASSERT_TRUE(OpenWave());
    player.SetWait(true);
    // With wait set, play returns only when the sound has ended. Here the third IsPlaying call is
    // the first to report that.
    audio.stillPlayingPolls = 2;
    ASSERT_TRUE(player.Command(QStringLiteral("play")));
    EXPECT_EQ(player.Mode(), PlayerMode::Stopped);
    EXPECT_EQ(player.Position(), 2000);
}

TEST_F(MediaPlayerTest, WaveDeviceCannotPlayWithoutAudioDevice)
{
    // Unlike the video, a wave will not open without a sound device.
    audio.available = false;
    EXPECT_FALSE(OpenWave());
    EXPECT_FALSE(player.CanPlay());
    EXPECT_EQ(player.Mode(), PlayerMode::NotOpen);
    EXPECT_FALSE(player.ErrorMessage().isEmpty());
}

// The real sound output. Where a sound server answers (CI starts one whose only
// output is a null sink, scripts/start-sound-server) a short sound plays through to
// its end, from the start and from its middle; where none answers, which outside
// CI is allowed, nothing starts.
TEST(QtAudioOutputTest, PlaysThroughOnTheDefaultDeviceOrStartsNothingWithoutOne)
{
    QtAudioOutput output;
    // 8820 bytes are 4410 two-byte samples, which is 0.2 s at 22050 Hz.
    const QByteArray pcm(8820, '\0'); // 0.2 s of 16-bit mono at 22050 Hz
    if (!output.Available()) {
        ASSERT_TRUE(qEnvironmentVariableIsEmpty("CI")) << "no sound server: CI starts one (scripts/start-sound-server)";
        EXPECT_FALSE(output.Start(22050, 1, pcm, 0));
        EXPECT_FALSE(output.IsPlaying());
        EXPECT_EQ(output.PlayedMs(), 0);
        return;
    }
    for (const qint64 offset : {qint64(0), qint64(4410)}) {
        SCOPED_TRACE(offset);
        // Mono 16-bit at 22050 Hz is 44100 bytes a second. Offset 0 gives 8820 × 1000 / 44100 =
        // 200 ms, and offset 4410 gives 100 ms.
        const qint64 lengthMs = (8820 - offset) * 1000 / 44100;
        ASSERT_TRUE(output.Start(22050, 1, pcm, offset));
        EXPECT_TRUE(output.IsPlaying());
        // Just after Start, not all of the sound can have played yet.
        EXPECT_LT(output.PlayedMs(), lengthMs);
        EXPECT_TRUE(QTest::qWaitFor([&] { return output.PlayedMs() > 0; }, 20000)) << "the sound never started";
        EXPECT_TRUE(QTest::qWaitFor([&] { return !output.IsPlaying(); }, 20000)) << "the sound never ended";
        EXPECT_EQ(output.PlayedMs(), lengthMs) << "ended before all of it was played";
    }
    output.Start(22050, 1, pcm, 0);
    output.Stop();
    EXPECT_FALSE(output.IsPlaying());
    EXPECT_EQ(output.PlayedMs(), 0);
    // An offset equal to the buffer size leaves nothing to play, so the start is refused.
    EXPECT_FALSE(output.Start(22050, 1, pcm, pcm.size())) << "a start at the end";
}

// A module that is missing, or a library that is not a codec module, is refused
// with its reason, and nothing of it is called.
TEST(CodecModuleTest, WhatIsNoCodecModuleIsRefusedWithItsReason)
{
    QTemporaryDir dir;
    const QString notALibrary = WriteTemp(dir, QStringLiteral("libfake.so"), QByteArray("not a library"));
    // The three paths are a file that does not exist, bytes that are no library, and a real system
    // library that is no codec module.
    for (const QString& path : {dir.filePath(QStringLiteral("missing.so")), notALibrary,
             QStringLiteral("libbz2.so.1.0")}) {
        SCOPED_TRACE(path.toStdString());
        QString error;
        EXPECT_EQ(LoadBackendModule(path, error), nullptr);
        EXPECT_TRUE(error.startsWith(QStringLiteral("the media codecs cannot be loaded"))) << error.toStdString();
    }
}

TEST_F(MediaPlayerTest, RefusesCommandsItCannotDo)
{
    EXPECT_FALSE(player.Command(QStringLiteral("play"))) << "nothing open";
    player.SetDeviceType(QStringLiteral("CDAudio"));
    player.SetFileName(videoPath);
    EXPECT_FALSE(player.Command(QStringLiteral("open")));
    player.SetDeviceType(QStringLiteral("AVIVideo"));
    player.SetFileName(dir.filePath(QStringLiteral("missing.dat")));
    EXPECT_FALSE(player.Command(QStringLiteral("open")));

    ASSERT_TRUE(OpenVideo());
    // Unknown command names are refused rather than ignored.
    EXPECT_FALSE(player.Command(QStringLiteral("rewind")));
    // The frames run from 0 to 11, so frame 12 lies past the end.
    player.SetFrom(VideoFrames);
    EXPECT_FALSE(player.Command(QStringLiteral("play"))) << "start beyond the end";
    EXPECT_EQ(player.Mode(), PlayerMode::Stopped);

    // The video opens as a wave device only if it were a wave file.
    player.SetDeviceType(QStringLiteral("waveaudio"));
    EXPECT_FALSE(player.Command(QStringLiteral("open")));
    // The failed reopen leaves nothing open, so the length of the video opened before is not kept.
    EXPECT_EQ(player.Length(), 0);

    ASSERT_TRUE(OpenVideo());
    ASSERT_TRUE(player.Command(QStringLiteral("close")));
    EXPECT_EQ(player.Mode(), PlayerMode::NotOpen);
    EXPECT_FALSE(player.CanStep());
    EXPECT_EQ(player.Length(), 0);
}

// name becomes the suffix of each generated test's name.
struct MalformedCase {
    const char* name;
    const char* fixture;
    const char* deviceType;
};

// Each case runs on a fresh fixture, so every case gets a new player and an unused fake output.
class MalformedMediaTest : public MediaPlayerTest, public ::testing::WithParamInterface<MalformedCase> {};

TEST_P(MalformedMediaTest, IsRefusedCleanly)
{
    const MalformedCase& c = GetParam();
    player.SetDeviceType(QString::fromLatin1(c.deviceType));
    // BRONTAL_FIXTURES_DIR is a string literal, joined to "/" at compile time.
    player.SetFileName(QStringLiteral(BRONTAL_FIXTURES_DIR "/") + QString::fromLatin1(c.fixture));
    EXPECT_FALSE(player.Command(QStringLiteral("open")));
    EXPECT_FALSE(player.ErrorMessage().isEmpty());
    EXPECT_EQ(player.Mode(), PlayerMode::NotOpen);
    EXPECT_FALSE(player.CanPlay());
    EXPECT_FALSE(player.CanStep());
    EXPECT_FALSE(player.Command(QStringLiteral("step")));
    // A refused file never reaches the sound output.
    EXPECT_EQ(audio.starts, 0);
}

// gtest requires the names from this lambda to be unique and made of letters, digits and
// underscores, which the case names are.
INSTANTIATE_TEST_SUITE_P(
    Files, MalformedMediaTest,
    ::testing::Values(MalformedCase{"EmptyWave", "media_empty.dat", "Waveaudio"},
                      MalformedCase{"EmptyVideo", "media_empty.dat", "AVIVideo"},
                      MalformedCase{"RandomWave", "media_random_bytes.dat", "Waveaudio"},
                      MalformedCase{"RandomVideo", "media_random_bytes.dat", "AVIVideo"},
                      MalformedCase{"TruncatedWave", "wave_truncated.dat", "Waveaudio"},
                      MalformedCase{"WaveDataSizeLies", "wave_data_size_lies.dat", "Waveaudio"},
                      MalformedCase{"WaveFormatGarbage", "wave_format_garbage.dat", "Waveaudio"},
                      MalformedCase{"TruncatedVideo", "avi_truncated.dat", "AVIVideo"},
                      MalformedCase{"VideoFrameSizeLies", "avi_frame_size_lies.dat", "AVIVideo"}),
    [](const ::testing::TestParamInfo<MalformedCase>& info) { return std::string(info.param.name); });

} // namespace
