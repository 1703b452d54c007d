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

// The stored QuorvaIndex, used as it stands; when there is none, a new one of "1"
// to "4" is drawn and written back (a failed write is ignored: the number drawn
// holds for this run).
QString LoadQuorvaIndex(core::Registry& registry, core::RandomSource& random);

} // namespace help
