// The shipped pictures and themes as the build stages them: every picture file
// the programs load is there and reads as an image of its size, the program
// icons carry a colour and a grey look, and each theme names every theme key.
#include "appearance/picture_loader.h"
#include "appearance/theme_keys.h"
#include "core/key_value.h"

#include <QDir>
#include <QFile>
#include <QImageReader>
#include <QSet>
#include <gtest/gtest.h>

namespace {

QString Share()
{
    return QStringLiteral(BRONTAL_STAGE_DIR "/share/");
}
QString ThemeRoot()
{
    return Share() + QStringLiteral("velmori/engine001/");
}
QString ProgramData()
{
    return Share() + QStringLiteral("brontal/data/");
}
QString HelpData()
{
    return Share() + QStringLiteral("quorva/data/");
}

const QStringList ShippedThemes = { QStringLiteral("daylight"), QStringLiteral("midnight") };

// A picture file and the sizes it may have (the controls stretch most of them,
// so only the fixed ones are pinned to one size).
struct PictureCase {
    const char* file;
    QSize least;
    QSize most;
};

const std::vector<PictureCase> ThemePictures = {
    { "resourcea0.dat", { 8, 8 }, { 512, 512 } }, // header and panel background
    { "resourcea1.dat", { 64, 16 }, { 2048, 32 } }, // caption bar
    { "resourcea2.dat", { 12, 12 }, { 21, 21 } }, // caption buttons fit the 21-pixel caption bar
    { "resourcea3.dat", { 12, 12 }, { 21, 21 } }, { "resourcea4.dat", { 12, 12 }, { 21, 21 } },
    { "resourcea5.dat", { 12, 12 }, { 21, 21 } }, { "resourcea6.dat", { 12, 12 }, { 21, 21 } },
    { "resourcea7.dat", { 16, 16 }, { 16, 16 } }, // explorer frame arrows
    { "resourcea8.dat", { 16, 16 }, { 16, 16 } }, { "resourceb0.dat", { 1, 1 }, { 512, 512 } },
    { "resourceb1.dat", { 21, 16 }, { 21, 1024 } }, // side strip, 315 twips wide
    { "resourceb2.dat", { 12, 12 }, { 21, 21 } }, { "resourceb3.dat", { 12, 12 }, { 21, 21 } },
    { "resourceb4.dat", { 12, 12 }, { 21, 21 } }, { "resourceb5.dat", { 12, 12 }, { 21, 21 } },
    { "resourceb6.dat", { 12, 12 }, { 21, 21 } }, { "resourceb7.dat", { 16, 16 }, { 16, 16 } },
    { "resourceb8.dat", { 16, 16 }, { 16, 16 } }, { "resource0.dat", { 16, 16 }, { 32, 32 } }, // hand pointer
    { "resource1.dat", { 8, 8 }, { 18, 18 } }, // resize grip in the 18-pixel status bar
    { "resource2.dat", { 8, 9 }, { 8, 9 } }, // submenu arrow
    { "resource3.dat", { 9, 8 }, { 9, 8 } }, // scroll arrows and grip
    { "resource4.dat", { 9, 8 }, { 9, 8 } }, { "resource5.dat", { 9, 11 }, { 9, 11 } },
    { "resource6.dat", { 64, 1 }, { 1024, 4 } }, // underline strip
    { "resource7.dat", { 16, 24 }, { 1024, 24 } }, // frame heading, 360 twips high
    { "resource8.dat", { 16, 16 }, { 16, 16 } }, // tooltip icon
    { "texture0.dat", { 8, 8 }, { 512, 512 } },
    // explorer panel: 5000 twips less 4 px wide; its gradient stays smooth stretched 8 times down
    { "texture1.dat", { 329, 128 }, { 329, 2048 } },
};

const std::vector<PictureCase> ProgramPictures = {
    { "graphic0.dat", { 420, 320 }, { 420, 320 } }, // splash: 6300 x 4800 twips
    { "graphic1.dat", { 32, 32 }, { 256, 256 } },
    { "graphic2.dat", { 32, 32 }, { 32, 32 } }, // message and question icons
    { "graphic3.dat", { 32, 32 }, { 32, 32 } },
    { "graphic4.dat", { 32, 32 }, { 256, 256 } },
    { "graphic5.dat", { 32, 32 }, { 256, 256 } },
    { "graphic6.dat", { 32, 32 }, { 256, 256 } },
    { "graphic7.dat", { 32, 32 }, { 256, 256 } },
    { "graphic8.dat", { 32, 32 }, { 32, 32 } },
    { "graphic9.dat", { 32, 32 }, { 256, 256 } },
    { "graphic12.dat", { 32, 32 }, { 256, 256 } },
};

const std::vector<PictureCase> HelpPictures = {
    { "graphic0.dat", { 16, 16 }, { 64, 41 } }, // on the question panel's 615-twip band
    { "graphic1.dat", { 16, 16 }, { 256, 256 } },
};

void ExpectPicture(const QString& path, const PictureCase& expected)
{
    SCOPED_TRACE(path.toStdString());
    QImageReader reader(path);
    reader.setDecideFormatFromContent(true);
    const QImage image = reader.read();
    ASSERT_FALSE(image.isNull()) << reader.errorString().toStdString();
    EXPECT_GE(image.width(), expected.least.width());
    EXPECT_GE(image.height(), expected.least.height());
    EXPECT_LE(image.width(), expected.most.width());
    EXPECT_LE(image.height(), expected.most.height());
}

bool HasColour(const QImage& image)
{
    for (int y = 0; y < image.height(); ++y) {
        for (int x = 0; x < image.width(); ++x) {
            const QColor c = image.pixelColor(x, y);
            if (c.alpha() > 0 && (c.red() != c.green() || c.green() != c.blue()))
                return true;
        }
    }
    return false;
}

bool IsBlank(const QImage& image)
{
    for (int y = 0; y < image.height(); ++y) {
        for (int x = 0; x < image.width(); ++x) {
            if (image.pixelColor(x, y).alpha() > 0)
                return false;
        }
    }
    return true;
}

// An icon file read as the picture lists read it: the colour look for colour
// depth 3 and a grey look of the same size for colour depth 2.
void ExpectIcon(const QString& path, bool blank)
{
    SCOPED_TRACE(path.toStdString());
    const QImage colour = appearance::LoadPictureFile(path, 3).toImage();
    const QImage grey = appearance::LoadPictureFile(path, 2).toImage();
    ASSERT_FALSE(colour.isNull());
    ASSERT_FALSE(grey.isNull());
    EXPECT_EQ(colour.size(), QSize(16, 16));
    EXPECT_EQ(grey.size(), QSize(16, 16));
    EXPECT_EQ(IsBlank(colour), blank);
    EXPECT_EQ(IsBlank(grey), blank);
    if (!blank) {
        EXPECT_TRUE(HasColour(colour));
        EXPECT_FALSE(HasColour(grey));
    }
}

QByteArray ReadAll(const QString& path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

TEST(ShippedPictures, EveryThemeHoldsEveryPicture)
{
    for (const QString& theme : ShippedThemes)
        for (const PictureCase& picture : ThemePictures)
            ExpectPicture(ThemeRoot() + theme + QLatin1Char('/') + QLatin1String(picture.file), picture);
}

TEST(ShippedPictures, ThemeListsEndAfterTheirNinthPicture)
{
    // A complete theme has files 0 to 8 of each kind; a file 9 would add pictures
    // that no control asks for.
    for (const QString& theme : ShippedThemes)
        for (const char* kind : { "resourcea", "resourceb", "resource" })
            EXPECT_FALSE(QFile::exists(
                ThemeRoot() + theme + QLatin1Char('/') + QLatin1String(kind) + QStringLiteral("9.dat")))
                << theme.toStdString() << " " << kind;
}

TEST(ShippedPictures, ProgramIconsHaveColourAndGreyLooks)
{
    for (int n = 0; n <= 70; ++n)
        ExpectIcon(ProgramData() + QStringLiteral("resource%1.dat").arg(n), n == 0);
    // The numbering ends at the last icon the program uses.
    EXPECT_FALSE(QFile::exists(ProgramData() + QStringLiteral("resource71.dat")));
}

TEST(ShippedPictures, ProgramPicturesAreThere)
{
    for (const PictureCase& picture : ProgramPictures)
        ExpectPicture(ProgramData() + QLatin1String(picture.file), picture);
}

TEST(ShippedPictures, HelpProgramPicturesAreThere)
{
    for (int n = 0; n <= 9; ++n)
        ExpectIcon(HelpData() + QStringLiteral("resource%1.dat").arg(n), n == 0);
    for (const PictureCase& picture : HelpPictures)
        ExpectPicture(HelpData() + QLatin1String(picture.file), picture);
}

TEST(ShippedThemes, LightThemeComesFirst)
{
    const QStringList folders = QDir(ThemeRoot()).entryList(QDir::Dirs | QDir::NoDotAndDotDot, QDir::Name);
    ASSERT_FALSE(folders.isEmpty());
    EXPECT_EQ(folders.first(), QStringLiteral("daylight"));
    for (const QString& theme : ShippedThemes)
        EXPECT_TRUE(folders.contains(theme)) << theme.toStdString();
}

TEST(ShippedThemes, SettingsNameEveryKeyWithAUsableValue)
{
    const QStringList keys = { "theme_text", "theme_font", "theme_icon", "theme_invert", "theme_invertlight",
        "theme_high", "theme_highlight", "theme_light", "theme_shade", "theme_vague", "theme_color",
        "theme_shadow", "theme_dark", "theme_pitch", "theme_vague_r", "theme_vague_g", "theme_vague_b" };
    for (const QString& theme : ShippedThemes) {
        SCOPED_TRACE(theme.toStdString());
        const QByteArray bytes = ReadAll(ThemeRoot() + theme + QStringLiteral("/config0.dat"));
        ASSERT_FALSE(bytes.isEmpty());
        // Every line ends in CR LF, the last one too, so no reader drops a line.
        EXPECT_TRUE(bytes.endsWith("\r\n"));
        EXPECT_EQ(bytes.count("\n"), bytes.count("\r\n"));
        EXPECT_EQ(bytes.count("\r"), bytes.count("\r\n"));

        QString text = QString::fromUtf8(bytes);
        QSet<QString> seen;
        appearance::ThemeSettings settings;
        core::ParseKeyValueText(text, [&](const QString& key, const QString& value) {
            EXPECT_TRUE(appearance::ApplyThemeKey(settings, key, value)) << key.toStdString();
            if (key != QLatin1String("theme_text") && key != QLatin1String("theme_font")) {
                // Plain decimal numbers, which both programs read.
                bool ok = false;
                const qlonglong number = value.toLongLong(&ok);
                EXPECT_TRUE(ok) << key.toStdString() << "=" << value.toStdString();
                EXPECT_GE(number, 0);
                EXPECT_LE(number,
                    key.endsWith(QLatin1String("_r")) || key.endsWith(QLatin1String("_g"))
                            || key.endsWith(QLatin1String("_b"))
                        ? 255
                        : 0xFFFFFF);
            }
            seen.insert(key);
        });
        for (const QString& key : keys)
            EXPECT_TRUE(seen.contains(key)) << key.toStdString();
        for (const QString& font : { settings.theme_text, settings.theme_font })
            EXPECT_TRUE(
                font.startsWith(QLatin1String("DejaVu ")) || font.startsWith(QLatin1String("Liberation ")))
                << font.toStdString();
    }
}

TEST(ShippedData, BadWordListHoldsOnlyWords)
{
    const QByteArray bytes = ReadAll(Share() + QStringLiteral("brontal/bntbadlg.dat"));
    ASSERT_FALSE(bytes.isEmpty());
    EXPECT_TRUE(bytes.endsWith("\r\n"));
    const QList<core::KeyValuePair> lines = core::ParseKeyValueLines(QString::fromUtf8(bytes));
    ASSERT_FALSE(lines.isEmpty());
    for (const core::KeyValuePair& line : lines) {
        // Any other key would reach the same dispatcher as the theme and site keys.
        EXPECT_EQ(line.key, QStringLiteral("bwf"));
        EXPECT_GE(line.value.size(), 2);
        EXPECT_EQ(line.value, line.value.toLower());
        EXPECT_FALSE(line.value.contains(QLatin1Char(' '))) << line.value.toStdString();
    }
}

} // namespace
