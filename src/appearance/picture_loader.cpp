// Picture lists and picture file reading.
#include "appearance/picture_loader.h"

#include <QBuffer>
#include <QFile>
#include <QImageReader>
#include <QtEndian>
#include <limits>

namespace appearance {

namespace {

    bool ValidList(int list) { return list >= 0 && list < PictureLoader::ListCount; }

    int BitsForDepth(int colourDepth) { return colourDepth >= 3 ? 8 : 4; }

    bool WithinSide(const QSize& size)
    {
        return size.width() <= MaxPictureSide && size.height() <= MaxPictureSide;
    }

    qint64 Pixels(const QSize& size) { return qint64(size.width()) * size.height(); }

    // A format that does not tell its size before decoding is stopped by the reader
    // at what the largest allowed picture would take.
    constexpr int AllocationLimitMiB = int((qint64(MaxPictureSide) * MaxPictureSide * 4) >> 20) + 1;

    const QByteArray PngSignature("\x89PNG\r\n\x1a\n");

    // The format a picture file's first bytes name, for the formats pictures come
    // in; empty for any other, which the reader then finds by trying every format
    // it has. Named, the reader loads only that format's decoder.
    QByteArray FormatFromSignature(const QString& path)
    {
        QFile file(path);
        if (!file.open(QIODevice::ReadOnly))
            return {};
        const QByteArray head = file.read(8);
        if (head.startsWith(PngSignature))
            return "png";
        if (head.startsWith("\xff\xd8\xff"))
            return "jpeg";
        if (head.startsWith("GIF87a") || head.startsWith("GIF89a"))
            return "gif";
        if (head.startsWith("BM"))
            return "bmp";
        if (head.startsWith(QByteArray("\0\0\1\0", 4)))
            return "ico";
        return {};
    }

    // Larger icon files are left to Qt's icon reader.
    constexpr qint64 MaxIconFileBytes = 4 << 20;

    // The PNG pictures an icon file holds, in its order; empty when it holds any
    // other kind of picture, or is damaged, and Qt's icon reader is to read it.
    // (That reader hands each PNG picture to a reader that loads every decoder
    // Qt has, to find the one it already knows.)
    QList<QByteArray> PngIconPictures(const QString& path)
    {
        QFile file(path);
        if (!file.open(QIODevice::ReadOnly) || file.size() > MaxIconFileBytes)
            return {};
        const QByteArray bytes = file.readAll();
        constexpr int HeaderBytes = 6;
        constexpr int EntryBytes = 16;
        if (bytes.size() < HeaderBytes)
            return {};
        const int count = qFromLittleEndian<quint16>(bytes.constData() + 4);
        if (count == 0 || HeaderBytes + qint64(EntryBytes) * count > bytes.size())
            return {};
        QList<QByteArray> pictures;
        for (int i = 0; i < count; ++i) {
            const char* entry = bytes.constData() + HeaderBytes + EntryBytes * i;
            const quint32 size = qFromLittleEndian<quint32>(entry + 8);
            const quint32 offset = qFromLittleEndian<quint32>(entry + 12);
            if (offset > quint32(bytes.size()) || size > quint32(bytes.size()) - offset)
                return {};
            const QByteArray picture = bytes.mid(qsizetype(offset), qsizetype(size));
            if (!picture.startsWith(PngSignature))
                return {};
            pictures << picture;
        }
        return pictures;
    }

} // namespace

QPixmap PictureLoader::Picture(int list, int number) const
{
    if (!HasPicture(list, number))
        return QPixmap();
    std::vector<QPixmap>& pictures = lists[size_t(list)];
    const Derivation& derivation = derivations[size_t(list)];
    if (!derivation.make)
        return pictures[size_t(number - 1)];
    if (int(pictures.size()) < number)
        pictures.resize(size_t(number));
    QPixmap& made = pictures[size_t(number - 1)];
    if (made.isNull()) {
        const QPixmap source = Picture(derivation.source, number);
        if (!source.isNull())
            made = QPixmap::fromImage(derivation.make(source.toImage()));
    }
    return made;
}

bool PictureLoader::HasPicture(int list, int number) const { return number >= 1 && number <= Count(list); }

int PictureLoader::Count(int list) const
{
    if (!ValidList(list))
        return 0;
    const Derivation& derivation = derivations[size_t(list)];
    return derivation.make ? Count(derivation.source) : int(lists[size_t(list)].size());
}

void PictureLoader::Clear(int list)
{
    if (ValidList(list)) {
        lists[size_t(list)].clear();
        derivations[size_t(list)] = {};
        cursors.clear();
    }
}

void PictureLoader::ClearAll()
{
    for (int list = 0; list < ListCount; ++list)
        Clear(list);
}

bool PictureLoader::Add(int list, const QPixmap& picture)
{
    if (!ValidList(list) || derivations[size_t(list)].make || int(lists[size_t(list)].size()) >= ListCapacity)
        return false;
    lists[size_t(list)].push_back(picture);
    return true;
}

QCursor PictureLoader::Cursor(int list, int number, Qt::CursorShape fallback) const
{
    const QPixmap picture = Picture(list, number);
    if (picture.isNull())
        return QCursor(fallback);
    for (const MadeCursor& made : cursors)
        if (made.pictureKey == picture.cacheKey())
            return made.cursor;
    cursors.push_back({ picture.cacheKey(), QCursor(picture, 0, 0) });
    return cursors.back().cursor;
}

void PictureLoader::Derive(int list, int source, std::function<QImage(const QImage&)> make)
{
    // A list derives from a list of its own, never from itself or another derived list.
    if (!ValidList(list) || !ValidList(source) || list == source || derivations[size_t(source)].make || !make)
        return;
    lists[size_t(list)].clear();
    derivations[size_t(list)] = { source, std::move(make) };
}

QPixmap LoadPictureFile(const QString& path, int colourDepth, PictureBudget* budget, PictureRefusal* refusal)
{
    const QImage image = LoadPictureImage(path, colourDepth, budget, refusal);
    return image.isNull() ? QPixmap() : QPixmap::fromImage(image);
}

QImage LoadPictureImage(const QString& path, int colourDepth, PictureBudget* budget, PictureRefusal* refusal)
{
    const qint64 pixelsLeft = budget ? budget->pixelsLeft : std::numeric_limits<qint64>::max();
    const int wantedBits = BitsForDepth(colourDepth);
    QImage chosen;
    // Of the images a file holds, the reason given is that of the last one refused.
    PictureRefusal why = PictureRefusal::Unreadable;
    const auto refused = [&why, pixelsLeft](const QSize& size) {
        if (!size.isValid())
            return false;
        if (!WithinSide(size))
            why = PictureRefusal::TooLarge;
        else if (Pixels(size) > pixelsLeft)
            why = PictureRefusal::OverBudget;
        else
            return false;
        return true;
    };
    // The reader's current image, unless refused by the size from its header,
    // before a byte of the picture is decoded.
    const auto consider = [&](QImageReader& reader) {
        reader.setAllocationLimit(AllocationLimitMiB);
        if (refused(reader.size()))
            return;
        QImage image = reader.read();
        if (image.isNull() || refused(image.size()))
            return;
        if (chosen.isNull() || (image.depth() == wantedBits && chosen.depth() != wantedBits))
            chosen = image;
    };
    const QByteArray format = FormatFromSignature(path);
    const QList<QByteArray> iconPictures = format == "ico" ? PngIconPictures(path) : QList<QByteArray>();
    if (!iconPictures.isEmpty()) {
        for (const QByteArray& picture : iconPictures) {
            QBuffer buffer;
            buffer.setData(picture);
            buffer.open(QIODevice::ReadOnly);
            QImageReader reader(&buffer, "png");
            reader.setAutoDetectImageFormat(false);
            consider(reader);
        }
    } else {
        QImageReader reader(path, format);
        if (format.isEmpty())
            reader.setDecideFormatFromContent(true);
        else
            reader.setAutoDetectImageFormat(false);
        const int count = std::max(1, reader.imageCount());
        for (int i = 0; i < count; ++i) {
            if (i > 0 && !reader.jumpToNextImage())
                break;
            consider(reader);
        }
    }
    if (budget && !chosen.isNull())
        budget->pixelsLeft -= Pixels(chosen.size());
    if (refusal)
        *refusal = chosen.isNull() ? why : PictureRefusal::None;
    return chosen;
}

} // namespace appearance
