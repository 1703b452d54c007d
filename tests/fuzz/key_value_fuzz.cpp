// Fuzz target: the key-value reader and the per-source dispatcher on arbitrary
// text (site file, theme and language files, bad-word list), and the bad-word
// filter checked against its rule read literally.
#include "appearance/theme_keys.h"
#include "core/key_value.h"

#include <QByteArray>
#include <cstdint>
#include <cstdlib>

namespace {

class NullSelectors : public core::CountrySelectors {
public:
    void AddNewVersionEntry() override { }
    void AddCountryEntry(const QString&, const QString&) override { }
};

// The filter's rule read literally: mask the first occurrence in the lower-cased
// text until none is left. The filter itself resumes near the last mask instead.
QString MaskLiterally(QString text, const core::TextList& words)
{
    const QChar mask(0x00F8);
    const auto lowered = [](QString t) {
        for (QChar& ch : t)
            ch = ch.toLower();
        return t;
    };
    for (const QString& word : words) {
        if (word.size() < 2 || word.mid(1) == QString(word.size() - 1, mask))
            continue;
        for (qsizetype p = lowered(text).indexOf(word); p >= 0; p = lowered(text).indexOf(word))
            text = text.left(p + 1) + QString(word.size() - 1, mask) + text.mid(p + word.size());
    }
    return text;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const QString text = QString::fromUtf8(QByteArray(reinterpret_cast<const char*>(data), qsizetype(size)));
    core::TextList badWords{QString()};
    core::UpdateRecord update;
    appearance::ThemeSettings theme;
    appearance::ThemeSettingsSink themeSink{theme};
    NullSelectors selectors;
    core::ConfigTargets targets{&badWords, &update, &themeSink, &selectors};
    for (auto source : {core::ConfigSource::SiteFile, core::ConfigSource::BadWordFile, core::ConfigSource::ThemeFile}) {
        QString copy = text;
        core::ParseKeyValueText(copy, [&](const QString& key, const QString& value) {
            core::ApplyConfigKey(source, key, value, targets);
        });
        if (!copy.isEmpty())
            std::abort();
    }
    // Short words from the input itself make masking happen often.
    core::TextList words = badWords;
    for (qsizetype i = 0; i + 1 < text.size() && words.size() < 8; i += 7)
        words.append(text.mid(i, 2 + i % 3).toLower());
    QString chat = text.left(200);
    const QString expected = MaskLiterally(chat, words);
    if (core::FilterBadWords(chat, words, true) != expected || chat != expected)
        std::abort();
    return 0;
}
