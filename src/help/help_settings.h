// The settings the help program shares with Brontal under the maker's key: the
// current theme, the system description Brontal left for the question form, and
// the installation's question-mailbox number, which only the help program keeps.
#pragma once

#include "core/random_source.h"
#include "core/registry_access.h"

#include <QString>

namespace help {

inline const QString CurrentThemeValue = QStringLiteral("CurrentTheme");
inline const QString SystemDescriptionValue = QStringLiteral("QRVCPUInfo");
inline const QString QuorvaIndexValue = QStringLiteral("QuorvaIndex");

struct SharedHelpSettings {
    QString currentTheme; // the theme folder's shown name and "/", as Brontal keeps it
    QString systemDescription; // QRVCPUInfo with each line mark turned into a blank
};

// A value that cannot be read reads as empty.
SharedHelpSettings ReadSharedHelpSettings(core::Registry& registry);

// Said in English, as the help language has no texts for it, when the settings
// file keeps nothing (the mailbox number drawn then holds for this run only).
inline const QString SettingsNotWrittenText
    = QStringLiteral("Quorva could not save its settings. Check that this file can be written:");
inline const QString SettingsFileTooLargeText
    = QStringLiteral("The settings file is larger than 4 MiB, so Quorva did not read it and leaves it as it is:");

// Said in English too when the settings file was damaged: where it was kept, or
// that it could not be kept and is not written over.
inline const QString SettingsDamagedKeptText = QStringLiteral(
    "The settings file could not be read: it is damaged. Quorva uses its defaults for what it could not read, and "
    "the damaged file was kept as:");
inline const QString SettingsDamagedNotKeptText = QStringLiteral(
    "The settings file could not be read: it is damaged, and it could not be kept aside, so Quorva does not save "
    "over it. The file:");

// The stored QuorvaIndex, used as it stands; when there is none, a new one of "1"
// to "4" is drawn and written back (when the write fails, the number drawn holds
// for this run).
QString LoadQuorvaIndex(core::Registry& registry, core::RandomSource& random);

} // namespace help
