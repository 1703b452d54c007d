// Fuzz target: the key-value reader and the per-source dispatcher on arbitrary
// text (site file, theme and language files, bad-word list).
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

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const QString text = QString::fromUtf8(QByteArray(reinterpret_cast<const char*>(data), qsizetype(size)));
    core::TextList badWords{QString()};
    network::UpdateRecord update;
    appearance::ThemeSettings theme;
    NullSelectors selectors;
    core::ConfigTargets targets{&badWords, &update, &theme, &selectors};
    for (auto source : {core::ConfigSource::SiteFile, core::ConfigSource::BadWordFile, core::ConfigSource::ThemeFile}) {
        QString copy = text;
        core::ParseKeyValueText(copy, [&](const QString& key, const QString& value) {
            core::ApplyConfigKey(source, key, value, targets);
        });
        if (!copy.isEmpty())
            std::abort();
    }
    QString chat = text.left(200);
    core::FilterBadWords(chat, badWords, true);
    return 0;
}
