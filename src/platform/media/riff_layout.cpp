// Chunk walk over RIFF files: the top-level RIFF chunks and the chunks directly inside the first.
#include "riff_layout.h"

#include <QtEndian>

namespace platform::media {
namespace {

// One chunk header as read from the file: the four-byte id, the little-endian size after it, and
// the four-byte type that follows for RIFF and LIST chunks.
struct ChunkHeader {
    QByteArray id;
    qint64 size = 0;
    QByteArray listType; // for RIFF and LIST
};

// Reads 8 bytes at offset at, or 12 when withType is set. It returns false when the seek fails or
// fewer bytes remain, as at the end of the file.
bool ReadHeader(QIODevice& device, qint64 at, bool withType, ChunkHeader& header)
{
    const int want = withType ? 12 : 8;
    if (!device.seek(at))
        return false;
    const QByteArray bytes = device.read(want);
    if (bytes.size() != want)
        return false;
    header.id = bytes.left(4);
    // The size counts only the chunk's body, not its own 8 header bytes; a LIST's type lies inside
    // that body.
    header.size = qFromLittleEndian<quint32>(bytes.constData() + 4);
    header.listType = withType ? bytes.mid(8, 4) : QByteArray();
    return true;
}

QString CheckFirstRiff(QIODevice& device, qint64 riffEnd, RiffForm form)
{
    bool haveFormat = false, haveData = false, haveHeaders = false, haveMovie = false;
    // Starts just past the outer RIFF header, which is 12 bytes: id, size and form type.
    qint64 pos = 12;
    while (pos + 8 <= riffEnd) {
        ChunkHeader chunk;
        // A first 8-byte read decides whether the chunk is a LIST, so the 12-byte read happens
        // only there. Otherwise a plain chunk of fewer than 12 bytes at the very end of the file
        // would fail the read.
        const bool isList = [&] {
            ChunkHeader probe;
            return ReadHeader(device, pos, false, probe) && probe.id == "LIST";
        }();
        if (!ReadHeader(device, pos, isList, chunk))
            return QStringLiteral("cannot read a chunk header");
        // Example: a chunk at 12 with size 16 ends at 36; for a LIST, its type is one of those 16
        // bytes.
        const qint64 chunkEnd = pos + 8 + chunk.size;
        if (chunkEnd > riffEnd)
            return QStringLiteral("a chunk is larger than the file holds");
        if (form == RiffForm::Wave) {
            if (chunk.id == "fmt ") {
                // The format chunk must hold at least 14 bytes.
                if (chunk.size < 14)
                    return QStringLiteral("the format chunk is too short");
                haveFormat = true;
            } else if (chunk.id == "data") {
                if (!haveFormat)
                    return QStringLiteral("sound data comes before its format");
                haveData = true;
            }
        } else if (isList) {
            if (chunk.listType == "hdrl")
                haveHeaders = true;
            else if (chunk.listType == "movi")
                haveMovie = true;
        }
        // An odd size is followed by one pad byte: a chunk at 12 with size 5 ends at 25, and the
        // next one starts at 26. If the pad after the last chunk is missing, pos passes riffEnd
        // and the walk ends without error.
        pos = chunkEnd + (chunk.size & 1);
    }
    // The two required chunks are checked only after the whole walk. A wave file without a format
    // chunk is refused at its data chunk instead.
    if (form == RiffForm::Wave && !(haveFormat && haveData))
        return QStringLiteral("the file has no sound format or no sound data");
    if (form == RiffForm::Avi && !(haveHeaders && haveMovie))
        return QStringLiteral("the file has no stream headers or no frames");
    return QString();
}

} // namespace

QString CheckRiffLayout(QIODevice& device, RiffForm form)
{
    const qint64 fileSize = device.size();
    const QByteArray wantForm = form == RiffForm::Wave ? QByteArrayLiteral("WAVE") : QByteArrayLiteral("AVI ");
    ChunkHeader riff;
    // The form type must match the form asked for, so a valid AVI checked as Wave is refused as
    // not a wave file.
    if (fileSize < 12 || !ReadHeader(device, 0, true, riff) || riff.id != "RIFF" || riff.listType != wantForm)
        return form == RiffForm::Wave ? QStringLiteral("not a wave file") : QStringLiteral("not an AVI file");
    // A missing pad byte after an odd-sized last chunk is common and harmless.
    const qint64 riffEnd = 8 + riff.size;
    if (riffEnd > fileSize)
        return QStringLiteral("the file is shorter than its header says (truncated)");
    // A size under 4 cannot even hold the form type.
    if (riff.size < 4)
        return QStringLiteral("the file is empty inside its header");
    const QString inner = CheckFirstRiff(device, riffEnd, form);
    if (!inner.isEmpty())
        return inner;
    if (form == RiffForm::Avi) {
        // Long AVI files continue in further RIFF 'AVIX' chunks, each of which must fit as well.
        qint64 pos = riffEnd + (riff.size & 1);
        ChunkHeader extension;
        // The loop stops quietly at anything that is not a RIFF AVIX chunk, or at fewer than 12
        // remaining bytes. Only an AVIX chunk that overruns the file is refused.
        while (pos + 12 <= fileSize && ReadHeader(device, pos, true, extension) && extension.id == "RIFF"
               && extension.listType == "AVIX") {
            if (pos + 8 + extension.size > fileSize)
                return QStringLiteral("the file is shorter than its header says (truncated)");
            pos += 8 + extension.size + (extension.size & 1);
        }
    }
    return QString();
}

} // namespace platform::media
