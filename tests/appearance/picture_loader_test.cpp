// Reading picture files: whatever format a file is in, it is read, and the
// formats Qt reads itself load no decoder plugin.
#include "appearance/picture_loader.h"

#include <QBuffer>
#include <QDir>
#include <QFile>
#include <QImage>
#include <QImageReader>
#include <QPixmap>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace {

using appearance::LoadPictureFile;
using appearance::LoadPictureImage;

// The image decoders (plugins) this process has mapped.
QStringList MappedImageDecoders()
{
    QFile maps(QStringLiteral("/proc/self/maps"));
    if (!maps.open(QIODevice::ReadOnly))
        return { QStringLiteral("(maps unreadable)") };
    QStringList found;
    for (const QByteArray& line : maps.readAll().split('\n')) {
        const int at = line.indexOf("/imageformats/");
        if (at < 0)
            continue;
        const QString name = QString::fromLatin1(line.mid(at + 14));
        if (!found.contains(name))
            found << name;
    }
    return found;
}

// A 6 x 4 picture of one colour in FORMAT, written to PATH.
void WritePicture(const QString& path, const char* format, const QColor& colour)
{
    QImage image(6, 4, QImage::Format_RGB32);
    image.fill(colour);
    ASSERT_TRUE(image.save(path, format)) << format;
}

// Kept first in this file: it needs a process that has decoded nothing yet.
// The splash is a bitmap, the theme pictures are PNG files and the icons icon
// files of PNG pictures, all of which Qt reads itself: reading them loads no
// decoder plugin.
TEST(PictureLoader, TheShippedPicturesLoadNoDecoderPlugin)
{
    ASSERT_EQ(MappedImageDecoders(), QStringList()) << "a decoder was loaded before the test";
    const QString stage = QStringLiteral(BRONTAL_STAGE_DIR "/share/");
    for (const QString& shipped : { QStringLiteral("brontal/data/graphic0.dat"),
             QStringLiteral("velmori/engine001/midnight/texture1.dat"), QStringLiteral("brontal/data/resource1.dat") })
        EXPECT_FALSE(LoadPictureFile(stage + shipped).isNull()) << shipped.toStdString();
    EXPECT_EQ(MappedImageDecoders(), QStringList());
}

// The splash and the theme's opaque pictures are stored without an alpha
// channel, so they become pixmaps without a conversion of every pixel.
TEST(PictureLoader, OpaqueShippedPicturesCarryNoAlpha)
{
    const QString stage = QStringLiteral(BRONTAL_STAGE_DIR "/share/");
    for (const QString& shipped : { QStringLiteral("brontal/data/graphic0.dat"),
             QStringLiteral("velmori/engine001/midnight/texture1.dat"),
             QStringLiteral("velmori/engine001/daylight/resourcea0.dat") }) {
        const QImage image = LoadPictureImage(stage + shipped);
        EXPECT_EQ(image.format(), QImage::Format_RGB32) << shipped.toStdString();
        EXPECT_FALSE(QPixmap::fromImage(image).hasAlphaChannel()) << shipped.toStdString();
    }
}

// Every shipped icon comes out as Qt's own icon reader gives it: of its pictures,
// the first of the depth asked for (4 bits for 16 colours, else 8), or else the first.
TEST(PictureLoader, IconsReadAsQtsIconReaderReadsThem)
{
    const QDir data(QStringLiteral(BRONTAL_STAGE_DIR "/share/brontal/data"));
    const QStringList icons = data.entryList({ QStringLiteral("resource*.dat") });
    ASSERT_GT(icons.size(), 60);
    for (const QString& name : icons) {
        SCOPED_TRACE(name.toStdString());
        QImageReader qt(data.filePath(name), "ico");
        QList<QImage> pictures;
        for (int i = 0; i < qt.imageCount(); ++i) {
            ASSERT_TRUE(i == 0 || qt.jumpToNextImage());
            pictures << qt.read();
        }
        ASSERT_FALSE(pictures.isEmpty());
        for (const auto& [depth, bits] : { std::pair { 3, 8 }, std::pair { 1, 4 } }) {
            QImage expected = pictures.first();
            for (const QImage& picture : pictures) {
                if (picture.depth() == bits) {
                    expected = picture;
                    break;
                }
            }
            const QImage read = LoadPictureImage(data.filePath(name), depth);
            EXPECT_EQ(read.format(), expected.format()) << depth;
            EXPECT_EQ(read, expected) << depth;
        }
    }
}

// A 1 x 1 red GIF: Qt reads GIF but does not write it.
const QByteArray RedGif("GIF89a\x01\x00\x01\x00\x80\x00\x00\xff\x00\x00\x00\x00\x00"
                        ",\x00\x00\x00\x00\x01\x00\x01\x00\x00\x02\x02\x44\x01\x00;",
    35);

// Every format a picture file may come in is read from its content, whatever
// the file's name says: those named by their first bytes and ones that are not.
TEST(PictureLoader, EveryFormatIsReadFromItsContent)
{
    QTemporaryDir folder;
    const QColor colour(200, 40, 40);
    for (const char* format : { "PNG", "JPEG", "BMP", "ICO", "PPM", "XPM" }) {
        SCOPED_TRACE(format);
        const QString path = folder.filePath(QString::fromLatin1(format) + QStringLiteral(".dat"));
        WritePicture(path, format, colour);
        const QImage read = LoadPictureImage(path);
        ASSERT_EQ(read.size(), QSize(6, 4));
        const QColor got = read.pixelColor(3, 2);
        EXPECT_NEAR(got.red(), colour.red(), 8);
        EXPECT_NEAR(got.green(), colour.green(), 8);
        EXPECT_NEAR(got.blue(), colour.blue(), 8);
    }
    QFile gif(folder.filePath(QStringLiteral("GIF.dat")));
    ASSERT_TRUE(gif.open(QIODevice::WriteOnly));
    gif.write(RedGif);
    gif.close();
    const QImage read = LoadPictureImage(gif.fileName());
    ASSERT_EQ(read.size(), QSize(1, 1));
    EXPECT_EQ(read.pixelColor(0, 0), QColor(Qt::red));
}

// A file that starts like one format and is not is refused, not mistaken for another.
TEST(PictureLoader, AFileThatOnlyStartsLikeAPictureIsUnreadable)
{
    QTemporaryDir folder;
    for (const QByteArray& start : { QByteArray("\x89PNG\r\n\x1a\n"), QByteArray("BM"), QByteArray("GIF89a"),
             QByteArray("\xff\xd8\xff"), QByteArray("\0\0\1\0", 4), QByteArray("not a picture") }) {
        QFile file(folder.filePath(QStringLiteral("resource2.dat")));
        ASSERT_TRUE(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
        file.write(start + QByteArray(40, '\x07'));
        file.close();
        appearance::PictureRefusal why = appearance::PictureRefusal::None;
        EXPECT_TRUE(LoadPictureImage(file.fileName(), 3, nullptr, &why).isNull()) << start.toHex().toStdString();
        EXPECT_EQ(why, appearance::PictureRefusal::Unreadable);
    }
}

// A derived list makes each picture from its source the first time it is asked
// for, and only then; it mirrors the source's count and takes no pictures of its own.
TEST(PictureLoader, ADerivedListMakesEachPictureOnFirstUse)
{
    appearance::PictureLoader pictures;
    for (const QColor& colour : { QColor(Qt::red), QColor(Qt::blue) }) {
        QPixmap picture(2, 2);
        picture.fill(colour);
        pictures.Add(appearance::ColourIcons, picture);
    }
    pictures.Add(appearance::ColourIcons, QPixmap()); // a refused file keeps its number
    int made = 0;
    pictures.Derive(appearance::GreyIcons, appearance::ColourIcons, [&made](const QImage& image) {
        ++made;
        QImage copy = image.convertToFormat(QImage::Format_RGB32);
        copy.invertPixels();
        return copy;
    });
    EXPECT_EQ(made, 0);
    EXPECT_EQ(pictures.Count(appearance::GreyIcons), 3);
    EXPECT_FALSE(pictures.Add(appearance::GreyIcons, QPixmap(1, 1)));

    const QPixmap second = pictures.Picture(appearance::GreyIcons, 2);
    EXPECT_EQ(made, 1);
    EXPECT_EQ(second.toImage().pixelColor(0, 0), QColor(255, 255, 0));
    // Asked again, the same picture; the blank stays blank; past the end, nothing.
    EXPECT_EQ(pictures.Picture(appearance::GreyIcons, 2).cacheKey(), second.cacheKey());
    EXPECT_TRUE(pictures.Picture(appearance::GreyIcons, 3).isNull());
    EXPECT_TRUE(pictures.Picture(appearance::GreyIcons, 4).isNull());
    EXPECT_EQ(made, 1);

    pictures.Clear(appearance::GreyIcons);
    EXPECT_EQ(pictures.Count(appearance::GreyIcons), 0);
    EXPECT_TRUE(pictures.Add(appearance::GreyIcons, QPixmap(1, 1)));
}

// The pointer of a picture is made once: every control that asks for it gets the
// same one; without the picture, the fallback shape.
TEST(PictureLoader, APicturesPointerIsMadeOnceAndShared)
{
    appearance::PictureLoader pictures;
    QPixmap hand(16, 16);
    hand.fill(Qt::red);
    pictures.Add(appearance::ThemeGlyphs, hand);
    const QCursor first = pictures.Cursor(appearance::ThemeGlyphs, 1, Qt::PointingHandCursor);
    const QCursor second = pictures.Cursor(appearance::ThemeGlyphs, 1, Qt::PointingHandCursor);
    EXPECT_EQ(first.shape(), Qt::BitmapCursor);
    EXPECT_EQ(first.hotSpot(), QPoint(0, 0));
    // One pointer: the mask made of the picture is the same, not made again.
    EXPECT_EQ(first.bitmap().cacheKey(), second.bitmap().cacheKey());
    EXPECT_EQ(pictures.Cursor(appearance::ThemeGlyphs, 2, Qt::PointingHandCursor).shape(), Qt::PointingHandCursor);
    // A new theme's picture gives a new pointer.
    pictures.ClearAll();
    QPixmap other(16, 16);
    other.fill(Qt::blue);
    pictures.Add(appearance::ThemeGlyphs, other);
    EXPECT_NE(pictures.Cursor(appearance::ThemeGlyphs, 1, Qt::ArrowCursor).pixmap().cacheKey(), first.pixmap().cacheKey());
}

} // namespace
