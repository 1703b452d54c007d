// Registry operations over the INI-backed key store. None of them reports a
// failure to the caller: reads give empty texts, failed writes are dropped.
#include "core/registry_access.h"

#include "core/text_helpers.h"

namespace core {

int SetStringValue(Registry& registry, const platform::registry::Key& key, const QString& valueName,
    const QString& value)
{
    // The registry's result converts to int; WriteSetting discards it.
    return int(registry.SetValue(key, valueName, value));
}

std::optional<QString> QueryStringValue(Registry& registry, const platform::registry::Key& key,
    const QString& valueName)
{
    return registry.QueryValue(key, valueName);
}

void WriteSetting(Registry& registry, const QString& keyPath, const QString& valueName, const QString& value)
{
    // When the key cannot be opened, nothing is written and no error is reported.
    if (const auto key = registry.OpenKey(keyPath))
        SetStringValue(registry, *key, valueName, value);
}

QString ReadSetting(Registry& registry, const QString& keyPath, const QString& valueName)
{
    const auto key = registry.OpenKey(keyPath);
    if (!key)
        return {};
    // A missing value and a stored empty text both come back empty; callers that must tell them
    // apart use QueryStringValue.
    return CutAtNul(QueryStringValue(registry, *key, valueName).value_or(QString()));
}

void CreateSettingsKey(Registry& registry, const QString& keyPath)
{
    registry.CreateKey(keyPath);
}

QString SettingsNotKeptMessage(const Registry& registry, const QString& notWrittenText, const QString& tooLargeText)
{
    // The message is the chosen text, a newline, and then the settings file's path.
    return (registry.UserFileTooLarge() ? tooLargeText : notWrittenText) + QLatin1Char('\n') + registry.UserFile();
}

QString SettingsDamagedMessage(const Registry& registry, const QString& keptText, const QString& notKeptText)
{
    const QString kept = registry.DamagedFileKeptAs();
    // An empty kept-as path means the damaged file could not be set aside, so the user file's own
    // path is shown instead.
    return kept.isEmpty() ? notKeptText + QLatin1Char('\n') + registry.UserFile() : keptText + QLatin1Char('\n') + kept;
}

} // namespace core
