// The five registry operations every settings read and write goes through, and
// the two keys the settings live under.
#pragma once

#include "platform/registry/registry.h"

#include <QString>
#include <optional>

namespace core {

using platform::registry::Registry;

inline const QString SettingsKey = QStringLiteral("SOFTWARE/Velmori Software/Brontal");
inline const QString SharedSettingsKey = QStringLiteral("SOFTWARE/Velmori Software");

// Writes into an existing key; a missing key is not created and the write is lost.
void WriteSetting(Registry& registry, const QString& keyPath, const QString& valueName, const QString& value);
// The value cut at its first NUL; empty when the key or value is missing.
QString ReadSetting(Registry& registry, const QString& keyPath, const QString& valueName);
// Creates the key when it does not exist.
void CreateSettingsKey(Registry& registry, const QString& keyPath);
// Stores the text in an open key; 0 on success, else the registry's result code.
int SetStringValue(Registry& registry, const platform::registry::Key& key, const QString& valueName,
    const QString& value);
// The stored text, or nothing when it cannot be read.
std::optional<QString> QueryStringValue(Registry& registry, const platform::registry::Key& key,
    const QString& valueName);

// What the user is told once the settings file keeps nothing more (WritesLost):
// the text for a file too large to read or the one for a file that could not be
// written, then a line with the file's path.
QString SettingsNotKeptMessage(const Registry& registry, const QString& notWrittenText, const QString& tooLargeText);
// What the user is told once when the settings file was damaged: the text for a
// file kept aside and the path it was kept as, or the text for one that could not
// be kept and the file's own path.
QString SettingsDamagedMessage(const Registry& registry, const QString& keptText, const QString& notKeptText);

} // namespace core
