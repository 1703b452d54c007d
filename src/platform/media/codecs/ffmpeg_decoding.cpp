// FFmpeg demuxing and decoding behind the media layer: custom I/O over a
// QIODevice, sound resampled to 16-bit PCM, frames converted to 32-bit images.
#include "codecs.h"

#include "platform/media/riff_layout.h"

extern "C" {
#include <libavcodec/avcodec.h>
#include <libavformat/avformat.h>
#include <libavutil/channel_layout.h>
#include <libavutil/imgutils.h>
#include <libavutil/opt.h>
#include <libswresample/swresample.h>
#include <libswscale/swscale.h>
}

namespace platform::media::codecs {
namespace {

// Size in bytes of the read buffer handed to FFmpeg's custom I/O.
constexpr int IoBufferSize = 32768;
// Limit checked against both the size the decoder declares and every decoded frame.
constexpr int MaxFrameSide = 8192;
// Sample rates outside this range make a wave file unusable.
constexpr int MinSampleRate = 1000;
constexpr int MaxSampleRate = 384000;

// FFmpeg wants end of file as AVERROR_EOF, not 0, so 0 bytes read becomes AVERROR_EOF and a read
// error becomes AVERROR(EIO).
int ReadPacket(void* opaque, uint8_t* buffer, int size)
{
    auto* device = static_cast<QIODevice*>(opaque);
    const qint64 got = device->read(reinterpret_cast<char*>(buffer), size);
    if (got < 0)
        return AVERROR(EIO);
    return got == 0 ? AVERROR_EOF : int(got);
}

// Returns the new position, the device size for AVSEEK_SIZE, or -1 for an unknown mode, a negative
// target or a failed seek. The AVSEEK_FORCE bit is masked off before the mode is read.
int64_t SeekDevice(void* opaque, int64_t offset, int whence)
{
    auto* device = static_cast<QIODevice*>(opaque);
    qint64 target = 0;
    switch (whence & ~AVSEEK_FORCE) {
    case AVSEEK_SIZE:
        return device->size();
    case SEEK_SET:
        target = offset;
        break;
    case SEEK_CUR:
        target = device->pos() + offset;
        break;
    case SEEK_END:
        target = device->size() + offset;
        break;
    default:
        return -1;
    }
    if (target < 0 || !device->seek(target))
        return -1;
    return target;
}

// One demuxer plus one opened decoder over a device; frees everything it made.
struct Demuxer {
    AVIOContext* io = nullptr;
    AVFormatContext* format = nullptr;
    AVCodecContext* codec = nullptr;
    // The index of the decoded stream in format, or -1 while there is none.
    int stream = -1;

    ~Demuxer() { Close(); }

    // Each free call takes the pointer's address and leaves it null, so Close may run twice, from
    // Open and again from the destructor. The buffer is freed through io->buffer, the one the
    // context holds at that point.
    void Close()
    {
        avcodec_free_context(&codec);
        avformat_close_input(&format);
        if (io) {
            av_freep(&io->buffer);
            avio_context_free(&io);
        }
        stream = -1;
    }

    // Opens from the start of the device. On failure, error is set and whatever was already made
    // stays in the members until Close or the destructor frees it.
    bool Open(QIODevice& device, const char* formatName, AVMediaType type, QString& error)
    {
        Close();
        av_log_set_level(AV_LOG_FATAL); // refusals are reported by our own messages
        if (!device.seek(0)) {
            error = QStringLiteral("the file cannot be read");
            return false;
        }
        auto* buffer = static_cast<unsigned char*>(av_malloc(IoBufferSize));
        io = buffer ? avio_alloc_context(buffer, IoBufferSize, 0, &device, ReadPacket, nullptr, SeekDevice) : nullptr;
        if (!io) {
            // The buffer is freed here because no context took it over.
            av_free(buffer);
            error = QStringLiteral("out of memory");
            return false;
        }
        format = avformat_alloc_context();
        if (!format) {
            error = QStringLiteral("out of memory");
            return false;
        }
        format->pb = io;
        // The custom I/O flag keeps avformat_close_input from closing io; Close frees io itself.
        format->flags |= AVFMT_FLAG_CUSTOM_IO;
        if (avformat_open_input(&format, nullptr, av_find_input_format(formatName), nullptr) < 0) {
            error = QStringLiteral("the file cannot be opened as %1").arg(QLatin1String(formatName));
            return false; // avformat_open_input has freed format
        }
        if (avformat_find_stream_info(format, nullptr) < 0) {
            error = QStringLiteral("the streams of the file cannot be read");
            return false;
        }
        const AVCodec* decoder = nullptr;
        // Picks the best stream of the wanted type along with a decoder for it.
        stream = av_find_best_stream(format, type, -1, -1, &decoder, 0);
        if (stream < 0 || !decoder) {
            error = type == AVMEDIA_TYPE_AUDIO ? QStringLiteral("the file holds no sound it can decode")
                                               : QStringLiteral("the file holds no video it can decode");
            stream = -1;
            return false;
        }
        codec = avcodec_alloc_context3(decoder);
        if (!codec || avcodec_parameters_to_context(codec, format->streams[stream]->codecpar) < 0) {
            error = QStringLiteral("out of memory");
            return false;
        }
        codec->thread_count = 1;
        if (avcodec_open2(codec, decoder, nullptr) < 0) {
            error = QStringLiteral("the decoder cannot handle the file's format");
            return false;
        }
        return true;
    }
};

struct PacketDeleter {
    void operator()(AVPacket* p) const { av_packet_free(&p); }
};
struct FrameDeleter {
    void operator()(AVFrame* f) const { av_frame_free(&f); }
};
using PacketPtr = std::unique_ptr<AVPacket, PacketDeleter>;
using FramePtr = std::unique_ptr<AVFrame, FrameDeleter>;

struct ResamplerDeleter {
    void operator()(SwrContext* s) const { swr_free(&s); }
};

} // namespace

// Empties wave first, so it stays empty on every failure. Checks the RIFF layout, then decodes
// every sound packet and resamples it to interleaved signed 16-bit samples at the file's own rate.
bool FfmpegDecodeWave(QIODevice& device, WaveData& wave, QString& error)
{
    wave = WaveData();
    error = CheckRiffLayout(device, RiffForm::Wave);
    if (!error.isEmpty())
        return false;
    Demuxer demuxer;
    if (!demuxer.Open(device, "wav", AVMEDIA_TYPE_AUDIO, error))
        return false;
    AVCodecContext* codec = demuxer.codec;
    const int inChannels = codec->ch_layout.nb_channels;
    if (inChannels <= 0 || codec->sample_rate < MinSampleRate || codec->sample_rate > MaxSampleRate) {
        error = QStringLiteral("the sound format of the file is not usable");
        return false;
    }
    // Mono stays mono, and anything with more channels is mixed to stereo: 6 channels give 2.
    const int outChannels = inChannels == 1 ? 1 : 2;
    // Zeroed first: av_channel_layout_copy frees whatever the target held.
    AVChannelLayout outLayout{};
    av_channel_layout_default(&outLayout, outChannels);
    AVChannelLayout inLayout{};
    // A layout without a channel order gets the default layout for its channel count.
    if (codec->ch_layout.order == AV_CHANNEL_ORDER_UNSPEC)
        av_channel_layout_default(&inLayout, inChannels);
    else if (av_channel_layout_copy(&inLayout, &codec->ch_layout) < 0) {
        error = QStringLiteral("out of memory");
        return false;
    }
    SwrContext* rawResampler = nullptr;
    const int setUp = swr_alloc_set_opts2(&rawResampler, &outLayout, AV_SAMPLE_FMT_S16, codec->sample_rate, &inLayout,
                                          codec->sample_fmt, codec->sample_rate, 0, nullptr);
    av_channel_layout_uninit(&inLayout);
    // From here the resampler is freed on every return.
    std::unique_ptr<SwrContext, ResamplerDeleter> resampler(rawResampler);
    if (setUp < 0 || swr_init(resampler.get()) < 0) {
        error = QStringLiteral("the sound format of the file is not usable");
        return false;
    }

    PacketPtr packet(av_packet_alloc());
    FramePtr frame(av_frame_alloc());
    if (!packet || !frame) {
        error = QStringLiteral("out of memory");
        return false;
    }
    QByteArray pcm;
    bool failed = false;
    // Takes every frame the decoder has ready. The buffer grows by the resampler's upper bound and
    // is then cut to what was converted: for stereo, a capacity of 1024 samples reserves 4096
    // bytes, and 1000 samples converted keep 4000.
    auto drain = [&]() {
        while (avcodec_receive_frame(codec, frame.get()) == 0) {
            const int capacity = swr_get_out_samples(resampler.get(), frame->nb_samples);
            const qint64 bytes = qint64(capacity) * outChannels * 2;
            // The MaxWaveBytes cap is checked before the buffer grows, so an over-long sound fails
            // without the memory being taken.
            if (capacity < 0 || pcm.size() + bytes > MaxWaveBytes) {
                error = QStringLiteral("the sound is too long");
                failed = true;
                return;
            }
            const qsizetype at = pcm.size();
            pcm.resize(at + bytes);
            auto* out = reinterpret_cast<uint8_t*>(pcm.data() + at);
            const int got = swr_convert(resampler.get(), &out, capacity,
                                        const_cast<const uint8_t**>(frame->extended_data), frame->nb_samples);
            if (got < 0) {
                error = QStringLiteral("the sound data cannot be decoded");
                failed = true;
                return;
            }
            pcm.resize(at + qint64(got) * outChannels * 2);
            av_frame_unref(frame.get());
        }
    };
    // Packets of other streams are dropped; the loop ends on a failure or when av_read_frame stops
    // returning packets.
    while (!failed && av_read_frame(demuxer.format, packet.get()) >= 0) {
        if (packet->stream_index == demuxer.stream) {
            if (avcodec_send_packet(codec, packet.get()) < 0) {
                error = QStringLiteral("the sound data cannot be decoded");
                failed = true;
            } else {
                drain();
            }
        }
        av_packet_unref(packet.get());
    }
    // An empty packet tells the decoder that the input has ended, and the drain then collects the
    // frames it was still holding.
    if (!failed && avcodec_send_packet(codec, nullptr) >= 0)
        drain();
    if (failed)
        return false;
    if (pcm.isEmpty()) {
        error = QStringLiteral("the file holds no sound");
        return false;
    }
    wave.sampleRate = codec->sample_rate;
    wave.channels = outChannels;
    wave.pcm = std::move(pcm);
    return true;
}

// The device is declared first, so it is destroyed after the demuxer that reads from it; the
// destructor body frees the scaler before any member goes.
struct FfmpegVideo::Impl {
    std::unique_ptr<QIODevice> device;
    Demuxer demuxer;
    SwsContext* scaler = nullptr;
    PacketPtr packet{av_packet_alloc()};
    FramePtr frame{av_frame_alloc()};
    qint64 frameCount = 0;
    double framesPerSecond = 0;
    bool flushed = false; // the end of the file has been sent to the decoder

    ~Impl() { sws_freeContext(scaler); }

    // Opens the demuxer again from the start of the device and checks the frame size the decoder
    // declares; it clears flushed, since the new decoder has not seen the end.
    bool Reopen(QString& error)
    {
        flushed = false;
        if (!demuxer.Open(*device, "avi", AVMEDIA_TYPE_VIDEO, error))
            return false;
        const AVCodecContext* codec = demuxer.codec;
        if (codec->width <= 0 || codec->height <= 0 || codec->width > MaxFrameSide || codec->height > MaxFrameSide) {
            error = QStringLiteral("the frame size of the video is not usable");
            return false;
        }
        return true;
    }

    // Converts the frame to an RGB32 image of the same size; sws_getCachedContext reuses the
    // scaler while the size and format stay the same.
    bool ToImage(QImage& image)
    {
        const int width = frame->width, height = frame->height;
        if (width <= 0 || height <= 0 || width > MaxFrameSide || height > MaxFrameSide || frame->format < 0)
            return false;
        scaler = sws_getCachedContext(scaler, width, height, AVPixelFormat(frame->format), width, height,
                                      AV_PIX_FMT_RGB32, SWS_BILINEAR, nullptr, nullptr, nullptr);
        if (!scaler)
            return false;
        QImage out(width, height, QImage::Format_RGB32);
        if (out.isNull())
            return false;
        uint8_t* planes[4] = {out.bits(), nullptr, nullptr, nullptr};
        // QImage rows may be padded, so the stride comes from bytesPerLine.
        int strides[4] = {int(out.bytesPerLine()), 0, 0, 0};
        if (sws_scale(scaler, frame->data, frame->linesize, 0, height, planes, strides) != height)
            return false;
        image = std::move(out);
        return true;
    }

    // Returns the next frame that converts, skipping those that do not. Packets are fed whenever
    // the decoder asks for more. At the end of the packets the end is sent once, and after that,
    // "needs more input" means there are no frames left.
    bool Next(QImage& image)
    {
        AVCodecContext* codec = demuxer.codec;
        if (!codec)
            return false;
        for (;;) {
            const int received = avcodec_receive_frame(codec, frame.get());
            if (received == 0) {
                const bool converted = ToImage(image);
                av_frame_unref(frame.get());
                if (converted)
                    return true;
                continue;
            }
            if (received != AVERROR(EAGAIN))
                return false; // drained after the end, or a fatal decoder state
            if (flushed)
                return false;
            if (av_read_frame(demuxer.format, packet.get()) < 0) {
                flushed = true;
                avcodec_send_packet(codec, nullptr);
                continue;
            }
            // A packet the decoder refuses is skipped: a damaged frame must not end the video.
            if (packet->stream_index == demuxer.stream)
                avcodec_send_packet(codec, packet.get());
            av_packet_unref(packet.get());
        }
    }

    // Reads every packet to the end, which leaves the demuxer at the end of the file, so a Reopen
    // must follow.
    qint64 CountFrames()
    {
        qint64 count = 0;
        while (av_read_frame(demuxer.format, packet.get()) >= 0) {
            if (packet->stream_index == demuxer.stream)
                ++count;
            av_packet_unref(packet.get());
        }
        return count;
    }
};

FfmpegVideo::FfmpegVideo() = default;
FfmpegVideo::~FfmpegVideo() = default;

// Any failure leaves the video closed, because the new Impl is only kept once all the checks have
// passed.
bool FfmpegVideo::Open(std::unique_ptr<QIODevice> device, QString& error)
{
    Close();
    if (!device || !device->isOpen()) {
        error = QStringLiteral("the file cannot be read");
        return false;
    }
    error = CheckRiffLayout(*device, RiffForm::Avi);
    if (!error.isEmpty())
        return false;
    auto impl = std::make_unique<Impl>();
    impl->device = std::move(device);
    if (!impl->packet || !impl->frame) {
        error = QStringLiteral("out of memory");
        return false;
    }
    if (!impl->Reopen(error))
        return false;
    const AVStream* stream = impl->demuxer.format->streams[impl->demuxer.stream];
    // Uses the average frame rate when known, else the stream's base rate; anything not above 0 or
    // above 1000 becomes 25.
    AVRational rate = stream->avg_frame_rate.num > 0 ? stream->avg_frame_rate : stream->r_frame_rate;
    impl->framesPerSecond = rate.num > 0 && rate.den > 0 ? av_q2d(rate) : 0;
    if (!(impl->framesPerSecond > 0 && impl->framesPerSecond <= 1000))
        impl->framesPerSecond = 25;
    // Headers may claim any frame count; the packets in the file are what can be stepped through.
    impl->frameCount = impl->CountFrames();
    QImage first;
    // Opens again to get back to the start after counting, then decodes a first frame to prove the
    // video can be decoded at all.
    if (impl->frameCount <= 0 || !impl->Reopen(error) || !impl->Next(first)) {
        if (error.isEmpty())
            error = QStringLiteral("no frame of the video can be decoded");
        return false;
    }
    d = std::move(impl);
    // Rewinding after the test frame makes the first ReadFrame return the first frame.
    if (!Rewind()) {
        Close();
        error = QStringLiteral("the video cannot be rewound");
        return false;
    }
    return true;
}

void FfmpegVideo::Close()
{
    d.reset();
}

bool FfmpegVideo::IsOpen() const
{
    return d != nullptr;
}

qint64 FfmpegVideo::FrameCount() const
{
    return d ? d->frameCount : 0;
}

double FfmpegVideo::FramesPerSecond() const
{
    return d ? d->framesPerSecond : 0;
}

bool FfmpegVideo::ReadFrame(QImage& frame)
{
    return d && d->Next(frame);
}

// Seeks back to the stream's start, to the nearest key frame at or before it, clears what the
// decoder holds and allows the end to be sent again; if the seek fails, the file is opened again
// instead.
bool FfmpegVideo::Rewind()
{
    if (!d)
        return false;
    // Some files cannot seek (no index); opening them again reaches the start as well.
    auto reopen = [this] {
        QString error;
        return d->Reopen(error);
    };
    Demuxer& demuxer = d->demuxer;
    if (demuxer.format && demuxer.codec) {
        const AVStream* stream = demuxer.format->streams[demuxer.stream];
        // start_time is in the stream's time base, which is what av_seek_frame expects when it is
        // given a stream index; a stream without a start time seeks to 0.
        const int64_t start = stream->start_time == AV_NOPTS_VALUE ? 0 : stream->start_time;
        if (av_seek_frame(demuxer.format, demuxer.stream, start, AVSEEK_FLAG_BACKWARD) < 0)
            return reopen();
        avcodec_flush_buffers(demuxer.codec);
        d->flushed = false;
        return true;
    }
    // After a failed Reopen the demuxer may lack a format or a decoder, so opening again is the
    // only way back to the start.
    return reopen();
}

} // namespace platform::media::codecs
