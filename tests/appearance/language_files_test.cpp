// Language folders and files: the key grammar, the tables a file fills, the
// captions it names, and which folder is read.
#include "appearance/language_files.h"
#include "support/working_folder.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>
#include <random>

using namespace appearance;

namespace {

struct KeyCase {
    const char* key;
    LanguageFamily family;
    int number;
};

void PrintTo(const KeyCase& c, std::ostream* os)
{
    *os << c.key;
}

class KeyGrammar : public ::testing::TestWithParam<KeyCase> { };

TEST_P(KeyGrammar, FamilyAndNumber)
{
    const LanguageKey key = ParseLanguageKey(QString::fromUtf8(GetParam().key));
    EXPECT_EQ(key.family, GetParam().family);
    if (GetParam().family != LanguageFamily::None) {
        EXPECT_EQ(key.number, GetParam().number);
    }
}

using F = LanguageFamily;

INSTANTIATE_TEST_SUITE_P(LanguageKeys, KeyGrammar,
    ::testing::Values(KeyCase { "lang12", F::Lang, 12 }, KeyCase { "LANG12", F::Lang, 12 },
        KeyCase { "lang012", F::None, 0 }, // family lang0
        KeyCase { "lang03", F::None, 0 }, KeyCase { "lang0", F::Lang, 0 },
        KeyCase { "lang", F::None, 0 }, // no number
        KeyCase { "lang32767", F::Lang, 32767 }, KeyCase { "lang32768", F::None, 0 }, // beyond 16 bits
        KeyCase { "lang4294967308", F::None, 0 }, // would wrap to 12 in 32 bits
        KeyCase { "short125", F::Short, 125 }, KeyCase { "prgtip", F::Tip, 0 },
        KeyCase { "prgtip9", F::Tip, 9 }, KeyCase { "PrgTip1", F::Tip, 1 },
        KeyCase { "tltpa200", F::ToolTip, 200 }, KeyCase { "tltpa201", F::None, 0 },
        KeyCase { "benaa23", F::TestName, 23 }, KeyCase { "benaa24", F::None, 0 },
        KeyCase { "benab0", F::TestFirstWord, 0 }, KeyCase { "benac7", F::TestSecondWord, 7 },
        KeyCase { "benad5", F::TestUnit, 5 }, KeyCase { "menub7", F::MenuButton, 7 },
        KeyCase { "menub8", F::None, 0 }, KeyCase { "expfr8", F::ExplorerFrame, 8 },
        KeyCase { "expfr9", F::None, 0 }, KeyCase { "lighl12", F::LightLabel, 12 },
        KeyCase { "lighl13", F::None, 0 }, KeyCase { "frmlb65", F::FrameLabel, 65 },
        KeyCase { "frmlb66", F::None, 0 }, KeyCase { "lnklb0", F::LinkLabel, 0 },
        KeyCase { "lnklb1", F::None, 0 }, KeyCase { "optbx23", F::OptionBox, 23 },
        KeyCase { "optbx24", F::None, 0 }, KeyCase { "cmdbt64", F::CommandButton, 64 },
        KeyCase { "cmdbt65", F::None, 0 },
        KeyCase { "la1ng2", F::None, 0 }, // the number's text "12" is nowhere in the key
        KeyCase { "words5", F::None, 0 }),
    [](const auto& info) { return std::string(info.param.key); });

// A program folder with language folders made by the test.
class LanguageFiles : public ::testing::Test {
protected:
    QTemporaryDir dir;
    QString currentLanguage;
    TextTables tables;

    QString Root() const { return dir.path() + "/data/languages/"; }
    void Write(const QString& relative, const QByteArray& text)
    {
        const QString path = Root() + relative;
        ASSERT_TRUE(QDir().mkpath(QFileInfo(path).path()));
        QFile file(path);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(text);
    }
    LanguageReadResult Read(const QByteArray& text)
    {
        Write("english/config0.dat", text);
        currentLanguage = "English/";
        LanguageReader reader(dir.path(), currentLanguage, tables);
        return reader.ReadLanguage();
    }
};

TEST_F(LanguageFiles, OrderOfKeysDoesNotMatterAndGapsStayEmpty)
{
    Read("lang0=a\r\nlang1=b\r\nlang2=c\r\n");
    const QStringList forward = tables.languageTexts;
    Read("lang2=c\r\nlang1=b\r\nlang0=a\r\n");
    EXPECT_EQ(tables.languageTexts, forward);
    EXPECT_EQ(forward, (QStringList { "a", "b", "c" }));

    Read("lang5=five\r\n");
    EXPECT_EQ(tables.languageTexts, (QStringList { "", "", "", "", "", "five" }));
}

TEST_F(LanguageFiles, LaterKeysWinAndCaseOfTheFamilyDoesNotMatter)
{
    Read("lang3=first\r\nLANG3=second\r\nlang03=never\r\nshort2=Go</b>now\r\n");
    EXPECT_EQ(tables.LanguageText(3), "second");
    EXPECT_EQ(tables.languageTexts.size(), 4);
    EXPECT_EQ(tables.ShortText(2), QString("Go\rnow"));
}

TEST_F(LanguageFiles, TipsKeepFileOrderWhateverTheirNumbers)
{
    Read("prgtip9=first\r\nprgtip1=second\r\nprgtip=third\r\n");
    EXPECT_EQ(tables.tipTexts, (QStringList { "first", "second", "third" }));
    EXPECT_EQ(tables.tipIndex, 0);

    Read("lang1=x\r\n");
    EXPECT_EQ(tables.tipTexts, QStringList { "" });

    // An empty first tip is replaced by the next one.
    Read("prgtip0=\r\nprgtip1=one\r\n");
    EXPECT_EQ(tables.tipTexts, QStringList { "one" });
}

TEST_F(LanguageFiles, ToolTipsAndTestTexts)
{
    Read("tltpa200=Exit\r\ntltpa201=lost\r\nbenaa23=Last "
         "test\r\nbenad5=fps\r\nbenab0=quick\r\nbenac0=brown\r\n");
    EXPECT_EQ(tables.ToolTipText(200), "Exit");
    EXPECT_EQ(tables.testTexts[23], "Last test");
    EXPECT_EQ(tables.testTexts[77], "fps");
    EXPECT_EQ(tables.testTexts[24], "quick");
    EXPECT_EQ(tables.testTexts[48], "brown");
}

TEST_F(LanguageFiles, TooltipsOfTheLastLanguageStayWhenTheNewOneLacksThem)
{
    Write("deutsch/config0.dat", "lang0=Hallo\r\n");
    Read("tltpa57=Save\r\nlang0=Hello\r\n");
    currentLanguage = "Deutsch/";
    LanguageReader reader(dir.path(), currentLanguage, tables);
    reader.ReadLanguage();
    EXPECT_EQ(tables.LanguageText(0), "Hallo");
    EXPECT_EQ(tables.ToolTipText(57), "Save");
}

TEST_F(LanguageFiles, CaptionsAreKeptInFileOrderForTheWindow)
{
    const LanguageReadResult result = Read("menub2=&Network\r\ncmdbt64=OK\r\ncmdbt65=none\r\nexpfr0="
                                           "013\r\nlighl1=Two</b>lines\r\nfrmlb99=x\r\n");
    ASSERT_EQ(result.captions.size(), 4u);
    EXPECT_EQ(result.captions[0].family, F::MenuButton);
    EXPECT_EQ(result.captions[0].index, 2);
    EXPECT_EQ(result.captions[0].value, "&Network");
    EXPECT_EQ(result.captions[1].family, F::CommandButton);
    EXPECT_EQ(result.captions[1].index, 64);
    EXPECT_EQ(result.captions[2].family, F::ExplorerFrame);
    EXPECT_EQ(result.captions[2].value, "013");
    EXPECT_EQ(result.captions[3].value, QString("Two\rlines"));
}

TEST_F(LanguageFiles, LanguageListIsInNameOrderWithItsQuirks)
{
    Write("svenska/config0.dat", "lang0=Hej\r\n");
    Write("english uk/config0.dat", "lang0=Hello\r\n");
    Write("english uk/config1.dat", "lang0=unused\r\n"); // listed twice
    Write("deutsch/index.html", "<html></html>"); // no config file: not a language
    Write("config.txt", "x"); // directly in the root: named after the root itself
    LanguageReader reader(dir.path(), currentLanguage, tables);
    reader.RebuildLanguageList(false);
    EXPECT_EQ(
        reader.LanguageList().Names(), (QStringList { "English Uk", "English Uk", "Languages", "Svenska" }));
    EXPECT_TRUE(currentLanguage.isEmpty());

    // The first start picks the first language; its shown name maps back to its folder.
    reader.ReadLanguage();
    EXPECT_EQ(currentLanguage, "English Uk/");
    EXPECT_EQ(reader.LanguageFolder(), Root() + "english uk/");
    EXPECT_EQ(tables.LanguageText(0), "Hello");

    // The menu offers the first ten; picking one makes it the language read next.
    EXPECT_FALSE(reader.ChooseLanguage(4));
    EXPECT_TRUE(reader.ChooseLanguage(3));
    EXPECT_EQ(currentLanguage, "Svenska/");
    reader.ReadLanguage();
    EXPECT_EQ(tables.LanguageText(0), "Hej");
}

TEST_F(LanguageFiles, MoreThanTenLanguages)
{
    for (int i = 11; i >= 0; --i)
        Write(QString("lang %1/config0.dat").arg(i, 2, 10, QChar('0')),
            "lang0=L" + QByteArray::number(i) + "\r\n");
    LanguageReader reader(dir.path(), currentLanguage, tables);
    reader.RebuildLanguageList(false);
    EXPECT_EQ(reader.LanguageList().Count(), 12);
    const QStringList menu = reader.LanguageList().MenuNames();
    ASSERT_EQ(menu.size(), MenuEntryCount);
    EXPECT_EQ(menu.first(), "Lang 00");
    EXPECT_EQ(menu.last(), "Lang 09");
    EXPECT_FALSE(reader.ChooseLanguage(10));
    // A stored choice past the menu still reads.
    currentLanguage = "Lang 11/";
    reader.ReadLanguage();
    EXPECT_EQ(tables.LanguageText(0), "L11");
}

TEST_F(LanguageFiles, NoLanguageAtAllGivesEmptyTexts)
{
    // A language file in the working folder is no language of the program's.
    QTemporaryDir working;
    QFile planted(working.filePath("config0.dat"));
    ASSERT_TRUE(planted.open(QIODevice::WriteOnly));
    planted.write("lang7=Planted\r\n");
    planted.close();
    const testsupport::WorkingFolder inside(working.path());
    LanguageReader reader(dir.path(), currentLanguage, tables);
    const LanguageReadResult result = reader.ReadLanguage();
    EXPECT_EQ(reader.LanguageList().Names(), QStringList { "" });
    EXPECT_EQ(currentLanguage, "/");
    EXPECT_EQ(result.file, core::KeyValueFileStatus::MissingOrEmpty);
    EXPECT_EQ(tables.LanguageText(7), "");
}

struct StoredNameCase {
    const char* name;
    const char* stored;
    const char* current; // afterwards
    const char* text; // language text 0 afterwards
    bool fellBack;
};

void PrintTo(const StoredNameCase& c, std::ostream* os)
{
    *os << c.name;
}

class StoredLanguageNames : public LanguageFiles, public ::testing::WithParamInterface<StoredNameCase> { };

TEST_P(StoredLanguageNames, OnlyListedFoldersAreRead)
{
    Write("english/config0.dat", "lang0=Hello\r\n");
    Write("svenska/config0.dat", "lang0=Hej\r\n");
    Write("empty/config0.dat", "");
    // A language file outside the languages folder, which no stored name may reach.
    ASSERT_TRUE(QDir().mkpath(dir.path() + "/data/elsewhere"));
    QFile outside(dir.path() + "/data/elsewhere/config0.dat");
    ASSERT_TRUE(outside.open(QIODevice::WriteOnly));
    outside.write("lang0=Planted\r\n");
    outside.close();

    currentLanguage = QString::fromUtf8(GetParam().stored);
    LanguageReader reader(dir.path(), currentLanguage, tables);
    const LanguageReadResult result = reader.ReadLanguage();
    EXPECT_EQ(currentLanguage, GetParam().current);
    EXPECT_EQ(tables.LanguageText(0), GetParam().text);
    EXPECT_EQ(result.fellBack, GetParam().fellBack);
}

INSTANTIATE_TEST_SUITE_P(LanguageFiles, StoredLanguageNames,
    ::testing::Values(StoredNameCase { "shown_name", "Svenska/", "Svenska/", "Hej", false },
        StoredNameCase { "real_folder_name", "svenska/", "Svenska/", "Hej", false },
        StoredNameCase { "without_its_separator", "Svenska", "Empty/", "", true },
        StoredNameCase { "deleted_folder", "Suomi/", "Empty/", "", true },
        StoredNameCase { "empty_file", "Empty/", "Empty/", "", false },
        StoredNameCase { "parent_path", "../elsewhere/", "Empty/", "", true },
        StoredNameCase { "absolute_path", "/tmp/", "Empty/", "", true },
        StoredNameCase { "inner_path", "english/../../elsewhere/", "Empty/", "", true }),
    [](const auto& info) { return std::string(info.param.name); });

// A caption of many thousand characters would be measured each time the window
// is laid out: every text is cut when it is read.
TEST_F(LanguageFiles, LongTextsAreCutWhenRead)
{
    const QByteArray longText(20000, 'x');
    const LanguageReadResult result = Read("lang3=" + longText + "\r\ncmdbt2=" + longText + "\r\nprgtip=" + longText
        + "\r\nshort4=" + QByteArray(int(MaxLanguageTextLength), 'y') + "\r\n");
    const QString capped(int(MaxLanguageTextLength), QChar('x'));
    EXPECT_EQ(tables.LanguageText(3), capped);
    ASSERT_EQ(result.captions.size(), 1u);
    EXPECT_EQ(result.captions[0].value, capped);
    EXPECT_EQ(tables.tipTexts.value(0), capped);
    EXPECT_EQ(tables.ShortText(4), QString(int(MaxLanguageTextLength), QChar('y')));
}

TEST_F(LanguageFiles, ATooLargeLanguageFileIsRefused)
{
    QByteArray huge = "lang0=Huge\r\n";
    huge += QByteArray(int(core::MaxKeyValueFileSize), 'x') + "\r\n";
    const LanguageReadResult result = Read(huge);
    EXPECT_EQ(result.file, core::KeyValueFileStatus::MissingOrEmpty);
    EXPECT_EQ(tables.LanguageText(0), "");
    ASSERT_EQ(result.refused.size(), 1u);
    EXPECT_EQ(result.refused[0].file, Root() + "english/config0.dat");
    EXPECT_EQ(result.refused[0].refusal, LanguageRefusal::TooLarge);
    EXPECT_TRUE(result.shownInstead.isEmpty());
}

// The first language's texts stand in for a chosen one refused for its size, but
// the choice is kept: the setting is not rewritten behind the user's back.
TEST_F(LanguageFiles, ARefusedChosenLanguageIsReportedAndStaysChosen)
{
    Write("english/config0.dat", "lang0=Hello\r\n");
    Write("svenska/config0.dat", "lang0=Hej\r\n' " + QByteArray(int(core::MaxKeyValueFileSize), 'x') + "\r\n");
    currentLanguage = "svenska/";
    LanguageReader reader(dir.path(), currentLanguage, tables);
    const LanguageReadResult result = reader.ReadLanguage();
    ASSERT_EQ(result.refused.size(), 1u);
    EXPECT_EQ(result.refused[0].file, Root() + "svenska/config0.dat");
    EXPECT_TRUE(result.fellBack);
    EXPECT_TRUE(result.choiceKept);
    EXPECT_EQ(result.shownInstead, "English");
    EXPECT_EQ(result.file, core::KeyValueFileStatus::Read);
    EXPECT_EQ(tables.LanguageText(0), "Hello");
    EXPECT_EQ(currentLanguage, "Svenska/");

    // A missing file is no refusal: the first language becomes the chosen one.
    Write("svenska/config0.dat", "");
    EXPECT_TRUE(reader.ReadLanguage().refused.empty());
    EXPECT_EQ(currentLanguage, "English/");
}

// Bytes that are no language file: 300 KB from a fixed seed, holding line ends
// and "=" but no key that names anything.
QByteArray RandomBytes()
{
    std::mt19937 generator(42);
    QByteArray bytes(300 * 1024, Qt::Uninitialized);
    for (char& byte : bytes)
        byte = char(generator() & 0xFF);
    return bytes;
}

struct UnusableCase {
    const char* name;
    QByteArray bytes;
    LanguageRefusal refusal;
};

void PrintTo(const UnusableCase& c, std::ostream* os)
{
    *os << c.name;
}

class UnusableLanguageFiles : public LanguageFiles, public ::testing::WithParamInterface<UnusableCase> { };

// At start the first language stands in for a chosen file that cannot be used, and
// the choice is kept; after a switch to one, the language shown before stays, and
// stays chosen.
TEST_P(UnusableLanguageFiles, AreRefusedAndTheLanguageShownBeforeStays)
{
    Write("english/config0.dat", "lang0=Hello\r\n");
    Write("svenska/config0.dat", "lang0=Hej\r\nmenub0=&Arkiv\r\n");
    Write("zulu/config0.dat", GetParam().bytes);
    const QString refused = Root() + "zulu/config0.dat";

    currentLanguage = "Zulu/";
    LanguageReader reader(dir.path(), currentLanguage, tables);
    LanguageReadResult result = reader.ReadLanguage();
    ASSERT_EQ(result.refused.size(), 1u);
    EXPECT_EQ(result.refused[0].file, refused);
    EXPECT_EQ(result.refused[0].refusal, GetParam().refusal);
    EXPECT_FALSE(result.keptPrevious);
    EXPECT_EQ(tables.LanguageText(0), "Hello");
    EXPECT_EQ(currentLanguage, "Zulu/");

    currentLanguage = "Svenska/";
    result = reader.ReadLanguage();
    EXPECT_TRUE(result.refused.empty());
    EXPECT_EQ(tables.LanguageText(0), "Hej");

    currentLanguage = "Zulu/";
    result = reader.ReadLanguage();
    ASSERT_EQ(result.refused.size(), 1u);
    EXPECT_EQ(result.refused[0].file, refused);
    EXPECT_EQ(result.refused[0].refusal, GetParam().refusal);
    EXPECT_TRUE(result.keptPrevious);
    // Nothing was read: the tables hold what the window shows, and no caption changes.
    EXPECT_EQ(tables.LanguageText(0), "Hej");
    EXPECT_TRUE(result.captions.empty());
    EXPECT_EQ(currentLanguage, "Svenska/");
}

INSTANTIATE_TEST_SUITE_P(LanguageFiles, UnusableLanguageFiles,
    ::testing::Values(UnusableCase { "random_bytes", RandomBytes(), LanguageRefusal::NoText },
        UnusableCase { "keys_that_name_nothing", "title=Zulu\r\nlang=no number\r\nlang03=x\r\n' lang0=Comment\r\n",
            LanguageRefusal::NoText },
        UnusableCase { "too_large",
            "lang0=Sawubona\r\n' " + QByteArray(int(core::MaxKeyValueFileSize), 'x') + "\r\n",
            LanguageRefusal::TooLarge }),
    [](const auto& info) { return std::string(info.param.name); });

// One key that names a text is enough: the file is the language's, however sparse.
TEST_F(LanguageFiles, AFileWithOneUsableKeyAmongGarbageIsRead)
{
    const LanguageReadResult result = Read(RandomBytes() + "\r\nprgtip=Sawubona\r\n");
    EXPECT_TRUE(result.refused.empty());
    EXPECT_EQ(tables.tipTexts.value(0), "Sawubona");
}


// A damaged language that sorts first at a fresh start: the first language that
// can be read is shown and becomes the choice, and the refused file is named.
TEST_F(LanguageFiles, ADamagedLanguageThatSortsFirstIsPassedOverAtAFreshStart)
{
    Write("aa_random/config0.dat", RandomBytes());
    Write("english/config0.dat", "lang0=Hello\r\ncmdbt39=OK\r\n");
    LanguageReader reader(dir.path(), currentLanguage, tables);
    const LanguageReadResult result = reader.ReadLanguage();
    ASSERT_EQ(result.refused.size(), 1u);
    EXPECT_EQ(result.refused[0].file, Root() + "aa_random/config0.dat");
    EXPECT_EQ(result.refused[0].refusal, LanguageRefusal::NoText);
    EXPECT_EQ(result.shownInstead, "English");
    EXPECT_FALSE(result.choiceKept);
    EXPECT_FALSE(result.keptPrevious);
    EXPECT_EQ(tables.LanguageText(0), "Hello");
    ASSERT_EQ(result.captions.size(), 1u);
    EXPECT_EQ(currentLanguage, "English/");
}

// A refused file that would stand in for the chosen one is passed over like it.
TEST_F(LanguageFiles, ARefusedStandInIsPassedOverLikeTheChosenOne)
{
    Write("aa_random/config0.dat", RandomBytes());
    Write("english/config0.dat", "lang0=Hello\r\n");
    Write("zulu/config0.dat", "title=Zulu\r\n");
    currentLanguage = "Zulu/";
    LanguageReader reader(dir.path(), currentLanguage, tables);
    const LanguageReadResult result = reader.ReadLanguage();
    ASSERT_EQ(result.refused.size(), 2u);
    EXPECT_EQ(result.refused[0].file, Root() + "zulu/config0.dat");
    EXPECT_EQ(result.refused[1].file, Root() + "aa_random/config0.dat");
    EXPECT_EQ(result.shownInstead, "English");
    EXPECT_TRUE(result.choiceKept);
    EXPECT_EQ(tables.LanguageText(0), "Hello");
    EXPECT_EQ(currentLanguage, "Zulu/");

    // Missing instead of refused: the first language that can be read becomes the choice.
    currentLanguage = "Suomi/";
    LanguageReader fresh(dir.path(), currentLanguage, tables);
    const LanguageReadResult missing = fresh.ReadLanguage();
    ASSERT_EQ(missing.refused.size(), 1u);
    EXPECT_EQ(missing.refused[0].file, Root() + "aa_random/config0.dat");
    EXPECT_FALSE(missing.choiceKept);
    EXPECT_EQ(currentLanguage, "English/");
}

// Choosing the language on screen again after its file went bad keeps its texts.
TEST_F(LanguageFiles, ChoosingTheShownLanguageAgainAfterItsFileWentBadKeepsItsTexts)
{
    Write("english/config0.dat", "lang0=Hello\r\n");
    Write("svenska/config0.dat", "lang0=Hej\r\nprgtip=Tips\r\n");
    currentLanguage = "Svenska/";
    LanguageReader reader(dir.path(), currentLanguage, tables);
    reader.ReadLanguage();
    ASSERT_EQ(tables.LanguageText(0), "Hej");
    Write("svenska/config0.dat", RandomBytes());
    currentLanguage = "Svenska/";
    const LanguageReadResult result = reader.ReadLanguage();
    EXPECT_TRUE(result.keptPrevious);
    ASSERT_EQ(result.refused.size(), 1u);
    EXPECT_EQ(result.refused[0].file, Root() + "svenska/config0.dat");
    EXPECT_EQ(tables.LanguageText(0), "Hej");
    EXPECT_EQ(tables.tipTexts.value(0), "Tips");
    EXPECT_EQ(currentLanguage, "Svenska/");
}

// No language can be read at all: every refused file is named, nothing stands in.
TEST_F(LanguageFiles, NoLanguageThatCanBeReadNamesEveryRefusedFile)
{
    Write("aa_random/config0.dat", RandomBytes());
    Write("english/config0.dat", "title=English\r\n");
    LanguageReader reader(dir.path(), currentLanguage, tables);
    const LanguageReadResult result = reader.ReadLanguage();
    ASSERT_EQ(result.refused.size(), 2u);
    EXPECT_TRUE(result.shownInstead.isEmpty());
    EXPECT_FALSE(result.keptPrevious);
    EXPECT_EQ(tables.LanguageText(0), "");
}

} // namespace
