// Quorva's command line: the switches in any order and letter case, the language
// file's path with blanks and capitals kept as given, and the check that the
// language file is there and holds data.
#include "help/command_line.h"
#include "help/quorva_start.h"

#include "core/key_value.h"
#include "support/working_folder.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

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
    ::testing::Values(LineCase { "PathAlone", { Path }, help::StartOnPages,
                          "/opt/Velmori Brontal/data/languages/English/brontal.rlp" },
        LineCase { "Index", { Path, "-index" }, help::StartOnIndex,
            "/opt/Velmori Brontal/data/languages/English/brontal.rlp" },
        LineCase { "Search", { Path, "-search" }, help::StartOnSearch,
            "/opt/Velmori Brontal/data/languages/English/brontal.rlp" },
        LineCase { "Question", { Path, "-qrv" }, help::StartOnQuestion,
            "/opt/Velmori Brontal/data/languages/English/brontal.rlp" },
        LineCase { "SearchWinsOverIndex", { Path, "-search", "-index" }, help::StartOnSearch,
            "/opt/Velmori Brontal/data/languages/English/brontal.rlp" },
        LineCase { "IndexWinsOverQuestion", { "-qrv", Path, "-index" }, help::StartOnIndex,
            "/opt/Velmori Brontal/data/languages/English/brontal.rlp" },
        LineCase { "SwitchInCapitals", { "-INDEX", Path }, help::StartOnIndex,
            "/opt/Velmori Brontal/data/languages/English/brontal.rlp" },
        LineCase { "PathCutAtItsBlanks",
            { "/opt/Velmori", "Brontal/data/languages/English/brontal.rlp", "-qrv" }, help::StartOnQuestion,
            "/opt/Velmori Brontal/data/languages/English/brontal.rlp" },
        LineCase { "CapitalExtension", { "/Help/Brontal.RLP", "-search" }, help::StartOnSearch,
            "/Help/Brontal.RLP" },
        LineCase { "FurtherWordFallsAway", { Path, "extra" }, help::StartOnPages,
            "/opt/Velmori Brontal/data/languages/English/brontal.rlp" },
        LineCase {
            "CharacterAfterRlpStays", { "/help/brontal.rlpx" }, help::StartOnPages, "/help/brontal.rlpx" },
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
    // Quorva started from the data folder with a path that has folders in it.
    EXPECT_EQ(help::HelpFolderFor(QStringLiteral("languages/english/brontal.rlp"), QStringLiteral("/opt/b/data")),
        QStringLiteral("/opt/b/data/languages/english/"));
    EXPECT_EQ(help::HelpFolderFor(QStringLiteral("./english/brontal.rlp"), QStringLiteral("/opt/b/data/")),
        QStringLiteral("/opt/b/data/english/"));
    EXPECT_EQ(help::HelpFolderFor(QStringLiteral("../english/brontal.rlp"), QStringLiteral("/opt/b/data/languages")),
        QStringLiteral("/opt/b/data/english/"));
}

} // namespace

namespace {

TEST(StartCommandLine, NeedsALanguageFileWithData)
{
    QTemporaryDir dir;
    const QString folder = dir.path() + QStringLiteral("/Help Files/");
    QDir().mkpath(folder);
    QFile empty(folder + QStringLiteral("empty.rlp"));
    ASSERT_TRUE(empty.open(QIODevice::WriteOnly));
    empty.close();
    QFile full(folder + QStringLiteral("Brontal.rlp"));
    ASSERT_TRUE(full.open(QIODevice::WriteOnly));
    full.write("lang0=Help\r\n");
    full.close();

    help::QuorvaValues values;
    EXPECT_FALSE(help::ReadCommandLine(values, {}, dir.path()));
    EXPECT_FALSE(help::ReadCommandLine(values, { folder + QStringLiteral("missing.rlp") }, dir.path()));
    EXPECT_FALSE(help::ReadCommandLine(values, { folder + QStringLiteral("empty.rlp") }, dir.path()));
    // A ".rlp" followed by another character names no file.
    EXPECT_FALSE(help::ReadCommandLine(values, { folder + QStringLiteral("Brontal.rlpx") }, dir.path()));
    ASSERT_TRUE(
        help::ReadCommandLine(values, { folder + QStringLiteral("Brontal.rlp"), "-Search" }, dir.path()));
    EXPECT_EQ(values.StartMode, help::StartOnSearch);
    EXPECT_EQ(values.languageFile, folder + QStringLiteral("Brontal.rlp"));
    EXPECT_EQ(values.HelpFolder, folder);

    // The same file named from its parent folder, as the working folder.
    const testsupport::WorkingFolder working(dir.path());
    ASSERT_TRUE(help::ReadCommandLine(values, { QStringLiteral("Help Files/Brontal.rlp") }, dir.path()));
    EXPECT_EQ(values.HelpFolder, folder);
}

// A language file over the reader's cap would open a window without a caption: it
// gets the fatal box too, which names the file and its size as the reason.
TEST(StartCommandLine, ALanguageFileTooLargeToReadCountsAsMissing)
{
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("Brontal.rlp"));
    QFile huge(path);
    ASSERT_TRUE(huge.open(QIODevice::WriteOnly));
    huge.write("lang0=Help\r\n");
    ASSERT_TRUE(huge.resize(100 * 1024 * 1024)); // sparse: no disk space used
    huge.close();
    help::QuorvaValues values;
    EXPECT_FALSE(help::ReadCommandLine(values, { path }, dir.path()));
    // The box says which file and why, not that the language is missing.
    EXPECT_EQ(help::LanguageFileRefusal(values.languageFile), help::LanguageTooLargeText + "\n" + path);
    ASSERT_TRUE(huge.resize(core::MaxKeyValueFileSize));
    EXPECT_TRUE(help::ReadCommandLine(values, { path }, dir.path()));
    EXPECT_EQ(help::LanguageFileRefusal(values.languageFile), "");
    EXPECT_EQ(help::LanguageFileRefusal(dir.filePath("missing.rlp")), help::LanguageNotFoundText);
}

} // namespace
