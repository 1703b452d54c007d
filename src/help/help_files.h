// The help folder's files as the page view, the index and the search may read
// them: regular files below the help folder (symbolic links resolved first), each
// within a size cap. Devices, pipes, sockets and anything outside are refused.
#pragma once

#include "platform/files/local_files.h"

#include <QByteArray>
#include <QString>

namespace help {

// A help page or picture larger than this is neither shown nor indexed nor searched.
inline constexpr qint64 MaxHelpFileBytes = 4 * 1024 * 1024;

using HelpFileAccess = platform::files::FileAccess;

// What reading path (absolute) would meet; helpFolder ends in "/".
HelpFileAccess CheckHelpFile(const QString& helpFolder, const QString& path);

// The whole file when it is allowed; bytes are untouched otherwise. At most
// MaxHelpFileBytes + 1 bytes are read, whatever the file reports.
HelpFileAccess ReadHelpFile(const QString& helpFolder, const QString& path, QByteArray& bytes);

// The message shown for a page that is too large to open.
QString PageTooLargeMessage(const QString& path);

} // namespace help
