// SVG rendering, grey icon looks and the icon file container.
#include "art_render.h"

#include <QBuffer>
#include <QDir>
#include <QFileInfo>
#include <QHash>
#include <QPainter>
#include <QSaveFile>
#include <QSvgRenderer>
#include <QtEndian>

namespace art {

namespace {

// Encodes the image as PNG into a byte array held in memory, for embedding in the icon container.
QByteArray PngBytes(const QImage& image)
{
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    image.save(&buffer, "PNG");
    return bytes;
}

// A palette image holding every colour of the picture exactly; null when it
// has more than 256 colours.
QImage PaletteImage(const QImage& picture)
{
    // Converting to ARGB32 first lets each scan line be read as QRgb values whatever the input
    // format.
    const QImage source = picture.convertToFormat(QImage::Format_ARGB32);
    QHash<QRgb, int> index;
    QList<QRgb> table;
    QImage out(source.size(), QImage::Format_Indexed8);
    for (int y = 0; y < source.height(); ++y) {
        const auto* line = reinterpret_cast<const QRgb*>(source.constScanLine(y));
        uchar* target = out.scanLine(y);
        for (int x = 0; x < source.width(); ++x) {
            // Fully transparent pixels share one entry whatever their colour.
            const QRgb pixel = qAlpha(line[x]) == 0 ? qRgba(0, 0, 0, 0) : line[x];
            // Palette slots are given in first-seen order: pixels red, blue, red become indexes 0,
            // 1, 0 with a two-entry table.
            auto found = index.find(pixel);
            if (found == index.end()) {
                // A 257th distinct colour ends the whole conversion with a null image, which
                // IconFile reports as an error.
                if (table.size() == 256)
                    return QImage();
                found = index.insert(pixel, int(table.size()));
                table.append(pixel);
            }
            target[x] = uchar(*found);
        }
    }
    out.setColorTable(table);
    return out;
}

// The value is cut to 16 bits and written low byte first, the byte order of the icon file's header
// fields.
void PutLe16(QByteArray& bytes, int value)
{
    char data[2];
    qToLittleEndian<quint16>(quint16(value), data);
    bytes.append(data, 2);
}

void PutLe32(QByteArray& bytes, quint32 value)
{
    char data[4];
    qToLittleEndian<quint32>(value, data);
    bytes.append(data, 4);
}

} // namespace

// An empty size falls back to the SVG's own default size; with IgnoreAspectRatio the drawing is
// stretched to fill the whole image, so a non-square size distorts rather than letterboxes.
QImage RenderSvg(const QString& path, QSize size, QString& error)
{
    QSvgRenderer renderer(path);
    if (!renderer.isValid()) {
        error = QStringLiteral("cannot read the SVG file %1").arg(path);
        return QImage();
    }
    if (size.isEmpty())
        size = renderer.defaultSize();
    // Painting happens on a premultiplied image; the final conversion returns plain ARGB32 so
    // callers can read unpremultiplied pixel values.
    QImage image(size, QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::transparent);
    QPainter painter(&image);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setRenderHint(QPainter::SmoothPixmapTransform);
    renderer.setAspectRatioMode(Qt::IgnoreAspectRatio);
    renderer.render(&painter, QRectF(QPointF(0, 0), QSizeF(size)));
    painter.end();
    return image.convertToFormat(QImage::Format_ARGB32);
}

// Stops at the first pixel that is not fully opaque and returns the input unchanged; only an
// all-opaque picture is converted to RGB32.
QImage WithoutNeedlessAlpha(const QImage& picture)
{
    const QImage source = picture.convertToFormat(QImage::Format_ARGB32);
    for (int y = 0; y < source.height(); ++y) {
        const auto* line = reinterpret_cast<const QRgb*>(source.constScanLine(y));
        for (int x = 0; x < source.width(); ++x) {
            if (qAlpha(line[x]) != 255)
                return picture;
        }
    }
    return source.convertToFormat(QImage::Format_RGB32);
}

QImage GreyIcon(const QImage& colour)
{
    QImage grey = colour.convertToFormat(QImage::Format_ARGB32);
    for (int y = 0; y < grey.height(); ++y) {
        auto* line = reinterpret_cast<QRgb*>(grey.scanLine(y));
        for (int x = 0; x < grey.width(); ++x) {
            const QRgb pixel = line[x];
            const int alpha = qAlpha(pixel);
            // Fully transparent pixels are set to one value, so stray colours under zero alpha do
            // not reach the palette or PNG.
            if (alpha == 0) {
                line[x] = qRgba(0, 0, 0, 0);
                continue;
            }
            // Luma squeezed into a mid band, so the glyph stays legible but flat,
            // then one of 16 tones.
            const int luma = (qRed(pixel) * 299 + qGreen(pixel) * 587 + qBlue(pixel) * 114) / 1000;
            // Worked values: white (luma 255) gives soft 224 and tone 232; black (luma 0) gives
            // soft 96 and tone 104. Alpha 255 becomes 191.
            const int soft = 96 + luma * 128 / 255;
            const int tone = (soft / 16) * 16 + 8;
            line[x] = qRgba(tone, tone, tone, alpha * 3 / 4);
        }
    }
    return grey;
}

QByteArray IconFile(const QImage& colour, QString& error)
{
    // The palette is built first, so a picture with too many colours fails before anything is
    // encoded.
    const QImage palette = PaletteImage(colour);
    if (palette.isNull()) {
        error = QStringLiteral("the icon has more than 256 colours");
        return QByteArray();
    }
    struct Entry {
        QByteArray png;
        int colours;
        int bits;
    };
    const Entry entries[] = {
        { PngBytes(GreyIcon(colour)), 16, 4 },
        { PngBytes(palette), 0, 8 },
    };
    const int count = int(std::size(entries));
    QByteArray bytes;
    PutLe16(bytes, 0); // reserved
    PutLe16(bytes, 1); // icon
    PutLe16(bytes, count);
    // Data begins after the 6-byte header and one 16-byte directory entry per image: 6 + 16 × 2 =
    // 38 for the first PNG, 38 + its size for the second.
    quint32 offset = quint32(6 + 16 * count);
    for (const Entry& entry : entries) {
        // A width or height of 256 or more is stored as 0, since the field holds one byte.
        bytes.append(char(colour.width() >= 256 ? 0 : colour.width()));
        bytes.append(char(colour.height() >= 256 ? 0 : colour.height()));
        bytes.append(char(entry.colours));
        bytes.append(char(0));
        PutLe16(bytes, 1); // planes
        PutLe16(bytes, entry.bits);
        PutLe32(bytes, quint32(entry.png.size()));
        PutLe32(bytes, offset);
        offset += quint32(entry.png.size());
    }
    // The PNGs are appended in the same order as their directory entries, which keeps the computed
    // offsets correct.
    for (const Entry& entry : entries)
        bytes.append(entry.png);
    return bytes;
}

bool WriteFile(const QString& path, const QByteArray& bytes, QString& error)
{
    if (!QDir().mkpath(QFileInfo(path).absolutePath())) {
        error = QStringLiteral("cannot create the folder of %1").arg(path);
        return false;
    }
    // QSaveFile writes to a temporary file and replaces the target only on commit, so a failed
    // write leaves any existing file intact.
    QSaveFile file(path);
    if (!file.open(QIODevice::WriteOnly) || file.write(bytes) != bytes.size() || !file.commit()) {
        error = QStringLiteral("cannot write %1: %2").arg(path, file.errorString());
        return false;
    }
    return true;
}

} // namespace art
