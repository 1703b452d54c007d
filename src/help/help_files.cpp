// Which help files may be read, and reading them within the cap.
#include "help/help_files.h"

#include <QFileInfo>

namespace help {

HelpFileAccess CheckHelpFile(const QString& helpFolder, const QString& path)
{
    return platform::files::CheckFileBelow(helpFolder, path, MaxHelpFileBytes);
}

HelpFileAccess ReadHelpFile(const QString& helpFolder, const QString& path, QByteArray& bytes)
{
    return platform::files::ReadFileBelow(helpFolder, path, MaxHelpFileBytes, bytes);
}

QString PageTooLargeMessage(const QString& path)
{
    return QStringLiteral("The help page \"%1\" is not shown: it is larger than %2 MiB.")
        .arg(QFileInfo(path).fileName())
        .arg(MaxHelpFileBytes / (1024 * 1024));
}

} // namespace help
