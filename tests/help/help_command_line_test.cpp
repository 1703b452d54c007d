// Quorva's command line: the switches in any order and letter case, and the
// language file's path with blanks and capitals kept as given.
#include "help/command_line.h"

#include <gtest/gtest.h>

namespace {

using help::ParseHelpCommandLine;

struct LineCase {
    const char* name;
    QStringList arguments;
    int mode;
    const char* path;
};

class CommandLine : public ::testing::TestWithParam<LineCase> { };

TEST_P(CommandLine, GivesTheSwitchAndThePath)
{
    const help::HelpCommandLine line = ParseHelpCommandLine(help::CommandLineText(GetParam().arguments));
    EXPECT_EQ(line.StartMode, GetParam().mode);
    EXPECT_EQ(line.path, QString::fromUtf8(GetParam().path));
}

const QString Path = QStringLiteral("/opt/Velmori Brontal/data/languages/English/brontal.rlp");

INSTANTIATE_TEST_SUITE_P(Cases, CommandLine,
    ::testing::Values(LineCase { "PathAlone", { Path }, help::StartOnPages, "/opt/Velmori Brontal/data/languages/English/brontal.rlp" },
        LineCase { "Index", { Path, "-index" }, help::StartOnIndex, "/opt/Velmori Brontal/data/languages/English/brontal.rlp" },
        LineCase { "Search", { Path, "-search" }, help::StartOnSearch, "/opt/Velmori Brontal/data/languages/English/brontal.rlp" },
        LineCase { "Question", { Path, "-qrv" }, help::StartOnQuestion, "/opt/Velmori Brontal/data/languages/English/brontal.rlp" },
        LineCase { "SearchWinsOverIndex", { Path, "-search", "-index" }, help::StartOnSearch,
            "/opt/Velmori Brontal/data/languages/English/brontal.rlp" },
        LineCase { "IndexWinsOverQuestion", { "-qrv", Path, "-index" }, help::StartOnIndex,
            "/opt/Velmori Brontal/data/languages/English/brontal.rlp" },
        LineCase { "SwitchInCapitals", { "-INDEX", Path }, help::StartOnIndex,
            "/opt/Velmori Brontal/data/languages/English/brontal.rlp" },
        LineCase { "PathCutAtItsBlanks", { "/opt/Velmori", "Brontal/data/languages/English/brontal.rlp", "-qrv" },
            help::StartOnQuestion, "/opt/Velmori Brontal/data/languages/English/brontal.rlp" },
        LineCase { "CapitalExtension", { "/Help/Brontal.RLP", "-search" }, help::StartOnSearch, "/Help/Brontal.RLP" },
        LineCase { "FurtherWordFallsAway", { Path, "extra" }, help::StartOnPages,
            "/opt/Velmori Brontal/data/languages/English/brontal.rlp" },
        LineCase { "CharacterAfterRlpStays", { "/help/brontal.rlpx" }, help::StartOnPages, "/help/brontal.rlpx" },
        LineCase { "NoRlpKeepsFourCharacters", { "/tmp/notes.txt" }, help::StartOnPages, "/tmp" },
        LineCase { "SwitchInsideTheFolderName", { "/data/help-index/brontal.rlp" }, help::StartOnIndex,
            "/data/help/brontal.rlp" },
        LineCase { "Empty", {}, help::StartOnPages, "" },
        LineCase { "BlanksOnly", { "  ", " " }, help::StartOnPages, "" }),
    [](const auto& info) { return std::string(info.param.name); });

TEST(HelpFolder, IsTheLanguageFilesFolderOrTheCurrentOne)
{
    EXPECT_EQ(help::HelpFolderFor(Path, QStringLiteral("/home/ada")),
        QStringLiteral("/opt/Velmori Brontal/data/languages/English/"));
    EXPECT_EQ(help::HelpFolderFor(QStringLiteral("brontal.rlp"), QStringLiteral("/home/ada")),
        QStringLiteral("/home/ada/"));
}

} // namespace
