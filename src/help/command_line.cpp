// Reading Quorva's command line.
#include "help/command_line.h"

#include "core/text_helpers.h"

#include <QDir>

namespace help {

namespace {

struct SwitchWord {
    const char* word;
    int mode;
};

// In the order in which a later one overrides an earlier one.
constexpr SwitchWord SwitchWords[] = {
    { "-qrv", StartOnQuestion },
    { "-index", StartOnIndex },
    { "-search", StartOnSearch },
};

const QString LanguageFileEnd = QStringLiteral(".rlp");

} // namespace

QString CommandLineText(const QStringList& arguments)
{
    return arguments.join(QLatin1Char(' '));
}

HelpCommandLine ParseHelpCommandLine(const QString& commandLine)
{
    HelpCommandLine result;
    QString text = core::TrimBlanks(commandLine);
    for (const SwitchWord& entry : SwitchWords)
        if (text.contains(QLatin1String(entry.word), Qt::CaseInsensitive))
            result.StartMode = entry.mode;
    for (const SwitchWord& entry : SwitchWords)
        text.remove(QLatin1String(entry.word), Qt::CaseInsensitive);
    text = core::TrimBlanks(text);
    if (!text.isEmpty() && !text.endsWith(LanguageFileEnd, Qt::CaseInsensitive)) {
        // The first ".rlp" and the one character after it stay.
        const qsizetype found = text.indexOf(LanguageFileEnd, 0, Qt::CaseInsensitive);
        text = core::TrimBlanks(text.left(found < 0 ? 4 : found + LanguageFileEnd.size() + 1));
    }
    result.path = text;
    return result;
}

QString HelpFolderFor(const QString& path, const QString& currentFolder)
{
    QString folder = core::FolderOfPath(path);
    // A relative path (a bare file name too) lies below the working folder; the
    // page view makes its addresses from this folder and needs it whole.
    if (QDir::isRelativePath(folder))
        folder = QDir::cleanPath(QDir(currentFolder).absoluteFilePath(folder));
    return core::AddBackslash(folder);
}

} // namespace help
