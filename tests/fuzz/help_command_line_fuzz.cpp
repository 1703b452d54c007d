// Fuzz target: Quorva's command line, as one text and cut at its blanks into
// arguments: a known start mode, a path no longer than the line and cut after its
// first ".rlp", and a help folder that ends in "/".
#include "help/command_line.h"

#include <QByteArray>
#include <cstdint>
#include <cstdlib>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const QString text = QString::fromUtf8(QByteArray(reinterpret_cast<const char*>(data), qsizetype(size)));
    const QStringList arguments = text.split(QLatin1Char(' '));
    const help::HelpCommandLine line = help::ParseHelpCommandLine(help::CommandLineText(arguments));
    switch (line.StartMode) {
    case help::StartOnPages:
    case help::StartOnQuestion:
    case help::StartOnIndex:
    case help::StartOnSearch:
        break;
    default:
        std::abort();
    }
    if (line.path.size() > text.size())
        std::abort();
    // A path that does not end in ".rlp" is cut one character after its first one.
    const qsizetype rlp = line.path.indexOf(QLatin1String(".rlp"), 0, Qt::CaseInsensitive);
    if (rlp >= 0 && !line.path.endsWith(QLatin1String(".rlp"), Qt::CaseInsensitive) && line.path.size() > rlp + 5)
        std::abort();
    if (!help::HelpFolderFor(line.path, QStringLiteral("/current")).endsWith(QLatin1Char('/')))
        std::abort();
    return 0;
}
