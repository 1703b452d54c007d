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

QString TableCutNotice()
{
    return QStringLiteral(
        "The tables of this page are cut short here: the page holds more table cells than are shown.");
}

QString StyleLeftOutNotice()
{
    return QStringLiteral("Some of the style of this page is left out: its style sheets are too large or "
                          "would take too long to apply to this many parts of the page.");
}

} // namespace help
