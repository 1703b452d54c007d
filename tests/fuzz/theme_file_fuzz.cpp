// Fuzz target: the same bytes as a theme's config0.dat, through the key-value
// reader into ThemeSettings, and as one of its pictures. Font names stay within
// their limit, and no picture larger than the screen needs or than the theme's
// budget is ever decoded.
#include "appearance/picture_loader.h"
#include "appearance/theme_keys.h"

#include <QByteArray>
#include <QFile>
#include <QTemporaryDir>
#include <cstdint>
#include <cstdlib>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    static QTemporaryDir dir;

    const QByteArray bytes(reinterpret_cast<const char*>(data), qsizetype(size));
    QString text = QString::fromUtf8(bytes);
    appearance::ThemeSettings theme;
    theme.theme_text = QStringLiteral("kept");
    appearance::ThemeSettingsSink sink(theme);
    core::ConfigTargets targets;
    targets.themeKeys = &sink;
    core::ParseKeyValueText(text, [&](const QString& key, const QString& value) {
        core::ApplyConfigKey(core::ConfigSource::ThemeFile, key, value, targets);
    });
    if (theme.theme_text.size() > appearance::MaxFontNameLength
        || theme.theme_font.size() > appearance::MaxFontNameLength)
        std::abort();

    const QString path = dir.filePath(QStringLiteral("resourcea0.dat"));
    {
        QFile file(path);
        if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate))
            std::abort();
        file.write(bytes);
    }
    appearance::PictureBudget budget;
    budget.pixelsLeft = 64 * 64;
    const QImage picture = appearance::LoadPictureImage(path, 3, &budget);
    if (budget.pixelsLeft < 0 || qint64(picture.width()) * picture.height() > 64 * 64)
        std::abort();
    return 0;
}
