// Which help files may be read, and reading them within the cap.
#include "help/help_files.h"

#include "core/file_helpers.h"

#include <QDir>
#include <QFileInfo>

namespace help {

namespace {

bool Below(const QString& folder, const QString& path)
{
    return !folder.isEmpty() && path.startsWith(folder + QLatin1Char('/'));
}

} // namespace

HelpFileAccess CheckHelpFile(const QString& helpFolder, const QString& path)
{
    const QString folder = QFileInfo(helpFolder).canonicalFilePath();
    const QFileInfo info(path);
    if (!info.exists())
        return Below(QDir::cleanPath(helpFolder), QDir::cleanPath(path)) ? HelpFileAccess::Missing
                                                                         : HelpFileAccess::Refused;
    // A link is judged by where it leads, not by where it lies.
    if (!Below(folder, info.canonicalFilePath()) || !info.isFile())
        return HelpFileAccess::Refused;
    return info.size() > MaxHelpFileBytes ? HelpFileAccess::TooLarge : HelpFileAccess::Allowed;
}

HelpFileAccess ReadHelpFile(const QString& helpFolder, const QString& path, QByteArray& bytes)
{
    const HelpFileAccess access = CheckHelpFile(helpFolder, path);
    if (access != HelpFileAccess::Allowed)
        return access;
    switch (core::LoadBytesWithin(QFileInfo(path).canonicalFilePath(), MaxHelpFileBytes, bytes)) {
    case core::BoundedReadStatus::Read:
        return HelpFileAccess::Allowed;
    case core::BoundedReadStatus::TooLarge:
        return HelpFileAccess::TooLarge;
    case core::BoundedReadStatus::MissingOrEmpty:
        break;
    }
    // An empty page is an empty page.
    bytes.clear();
    return HelpFileAccess::Allowed;
}

QString PageTooLargeMessage(const QString& path)
{
    return QStringLiteral("The help page \"%1\" is not shown: it is larger than %2 MiB.")
        .arg(QFileInfo(path).fileName())
        .arg(MaxHelpFileBytes / (1024 * 1024));
}

} // namespace help
