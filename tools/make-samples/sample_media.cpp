// Hand-written RIFF writers for the wave and AVI samples.
#include "sample_media.h"

#include <QDir>
#include <QSaveFile>
#include <QtEndian>
#include <cmath>

namespace samples {
namespace {

// RIFF stores numbers little-endian, so each value is converted into a local buffer before it is
// appended.
void PutU16(QByteArray& out, quint16 value)
{
    char bytes[2];
    qToLittleEndian(value, bytes);
    out.append(bytes, 2);
}

void PutU32(QByteArray& out, quint32 value)
{
    char bytes[4];
    qToLittleEndian(value, bytes);
    out.append(bytes, 4);
}

// This overwrites four bytes already written at 'at', so it can only fill in a size that
// BeginChunk reserved.
void SetU32(QByteArray& out, qsizetype at, quint32 value)
{
    qToLittleEndian(value, out.data() + at);
}

// Opens a chunk (or a LIST/RIFF with its type) and returns where its size goes.
qsizetype BeginChunk(QByteArray& out, const char* id, const char* listType = nullptr)
{
    out.append(id, 4);
    // sizeAt is the offset of the four-byte size field, written as 0 for now and filled in by
    // EndChunk.
    const qsizetype sizeAt = out.size();
    PutU32(out, 0);
    if (listType)
        out.append(listType, 4);
    return sizeAt;
}

void EndChunk(QByteArray& out, qsizetype sizeAt)
{
    // The size counts every byte after the size field, so a LIST's type is included. For the fmt
    // chunk, the size sits at 16 and the body ends at 36, giving 36 − 16 − 4 = 16.
    SetU32(out, sizeAt, quint32(out.size() - sizeAt - 4));
    // An odd-length chunk gets one pad byte that is not counted in its own size. The chunk
    // enclosing it does count that byte, because it is ended later.
    if (out.size() % 2)
        out.append('\0');
}

bool WriteFile(const QString& path, const QByteArray& bytes, QString& error)
{
    // QSaveFile writes to a temporary file and replaces the target only on commit, so a failed
    // write leaves no partial file.
    QSaveFile file(path);
    if (!file.open(QIODevice::WriteOnly) || file.write(bytes) != bytes.size() || !file.commit()) {
        error = QStringLiteral("cannot write %1: %2").arg(path, file.errorString());
        return false;
    }
    return true;
}

} // namespace

QByteArray MakeToneWave(int sampleRate, double seconds, double frequency)
{
    // With 22050 Hz and 2.0 seconds, that is 44100 samples.
    const int samples = int(std::lround(sampleRate * seconds));
    QByteArray out;
    const qsizetype riff = BeginChunk(out, "RIFF", "WAVE");
    const qsizetype fmt = BeginChunk(out, "fmt ");
    PutU16(out, 1); // PCM
    PutU16(out, 1); // mono
    PutU32(out, quint32(sampleRate));
    // This is the byte rate: 2 bytes per 16-bit mono sample, so 44100 bytes per second at 22050
    // Hz.
    PutU32(out, quint32(sampleRate * 2));
    PutU16(out, 2);
    PutU16(out, 16);
    EndChunk(out, fmt);
    const qsizetype data = BeginChunk(out, "data");
    for (int i = 0; i < samples; ++i) {
        const double value = 0.5 * std::sin(2.0 * M_PI * frequency * i / sampleRate);
        // Half of full scale peaks at 16383.5, which lround takes to 16384. A negative value keeps
        // its two's-complement bits when cast through qint16.
        PutU16(out, quint16(qint16(std::lround(value * 32767.0))));
    }
    EndChunk(out, data);
    // RIFF is ended last, after data, so its size covers the fmt and data chunks and their
    // padding.
    EndChunk(out, riff);
    return out;
}

QColor PatternColour(int frame)
{
    // The hue steps by 37 degrees per frame, wrapping at 360. Going through rgb() keeps only the
    // RGB values, which the writer reads.
    return QColor(QColor::fromHsv((frame * 37) % 360, 200, 160).rgb());
}

QByteArray MakePatternAvi(int width, int height, int frames, int framesPerSecond)
{
    // DIB rows are padded to four bytes. At 320 px a row is 960 bytes, already aligned; a width of
    // 321 would give 963, rounded up to 964.
    const int rowBytes = (width * 3 + 3) & ~3;
    // For 320 by 240 a frame is 960 × 240, which is 230400 bytes.
    const quint32 frameBytes = quint32(rowBytes * height);
    // At 25 frames per second that is 40000 microseconds per frame.
    const quint32 microsPerFrame = quint32(1000000 / framesPerSecond);

    QByteArray out;
    const qsizetype riff = BeginChunk(out, "RIFF", "AVI ");
    const qsizetype hdrl = BeginChunk(out, "LIST", "hdrl");

    const qsizetype avih = BeginChunk(out, "avih");
    PutU32(out, microsPerFrame);
    PutU32(out, frameBytes * quint32(framesPerSecond)); // max bytes per second
    PutU32(out, 0);                                     // padding granularity
    PutU32(out, 0x10);                                  // has an index
    PutU32(out, quint32(frames));
    PutU32(out, 0); // initial frames
    PutU32(out, 1); // streams
    PutU32(out, frameBytes);
    PutU32(out, quint32(width));
    PutU32(out, quint32(height));
    for (int i = 0; i < 4; ++i)
        PutU32(out, 0);
    EndChunk(out, avih);

    const qsizetype strl = BeginChunk(out, "LIST", "strl");
    const qsizetype strh = BeginChunk(out, "strh");
    out.append("vids", 4);
    out.append("DIB ", 4);
    PutU32(out, 0); // flags
    PutU16(out, 0); // priority
    PutU16(out, 0); // language
    PutU32(out, 0); // initial frames
    PutU32(out, 1); // scale
    PutU32(out, quint32(framesPerSecond));
    PutU32(out, 0); // start
    PutU32(out, quint32(frames));
    PutU32(out, frameBytes);
    PutU32(out, 0xFFFFFFFF); // quality
    PutU32(out, 0);          // sample size
    PutU16(out, 0);
    PutU16(out, 0);
    PutU16(out, quint16(width));
    PutU16(out, quint16(height));
    EndChunk(out, strh);
    const qsizetype strf = BeginChunk(out, "strf");
    PutU32(out, 40);
    PutU32(out, quint32(width));
    PutU32(out, quint32(height)); // positive: rows bottom up
    PutU16(out, 1);
    PutU16(out, 24);
    PutU32(out, 0); // uncompressed
    PutU32(out, frameBytes);
    for (int i = 0; i < 4; ++i)
        PutU32(out, 0);
    EndChunk(out, strf);
    EndChunk(out, strl);
    EndChunk(out, hdrl);

    const qsizetype movi = BeginChunk(out, "LIST", "movi");
    QList<quint32> offsets;
    const int barWidth = qMax(1, width / 16);
    for (int n = 0; n < frames; ++n) {
        // idx1 offsets count from the movi list's type field, at movi + 4. The first frame's chunk
        // therefore sits at offset 4.
        offsets.append(quint32(out.size() - (movi + 4)));
        const qsizetype chunk = BeginChunk(out, "00db");
        const QColor colour = PatternColour(n);
        // With barWidth 320 / 16 = 20, the white bar moves 20 px per frame and wraps back to 0 at
        // frame 16.
        const int barLeft = (n * barWidth) % width;
        QByteArray frame(qsizetype(frameBytes), '\0');
        for (int row = 0; row < height; ++row) {
            // The height is positive, so the first row in the buffer is the image's bottom row;
            // image row r is stored at buffer row height − 1 − r.
            char* line = frame.data() + qsizetype(height - 1 - row) * rowBytes;
            for (int x = 0; x < width; ++x) {
                const bool bar = x >= barLeft && x < barLeft + barWidth;
                // A 24-bit DIB stores blue, green and red, in that order.
                line[x * 3] = char(bar ? 255 : colour.blue());
                line[x * 3 + 1] = char(bar ? 255 : colour.green());
                line[x * 3 + 2] = char(bar ? 255 : colour.red());
            }
        }
        out.append(frame);
        EndChunk(out, chunk);
    }
    EndChunk(out, movi);

    // The index follows the movi list, with one 16-byte entry per frame in the order the frames
    // were written.
    const qsizetype idx1 = BeginChunk(out, "idx1");
    for (quint32 offset : offsets) {
        out.append("00db", 4);
        PutU32(out, 0x10); // key frame
        PutU32(out, offset);
        PutU32(out, frameBytes);
    }
    EndChunk(out, idx1);
    EndChunk(out, riff);
    return out;
}

bool WriteSamples(const QString& folder, QString& error)
{
    if (!QDir().mkpath(folder)) {
        error = QStringLiteral("cannot create %1").arg(folder);
        return false;
    }
    // A trailing slash is added only when missing, so the file names are joined to the folder
    // correctly.
    const QString root = folder.endsWith(u'/') ? folder : folder + u'/';
    // The && means sample1 is written only if sample0 succeeded, so error holds the first failure.
    return WriteFile(root + QStringLiteral("sample0.dat"), MakeToneWave(22050, 2.0, 440.0), error)
        && WriteFile(root + QStringLiteral("sample1.dat"), MakePatternAvi(320, 240, 50, 25), error);
}

} // namespace samples
