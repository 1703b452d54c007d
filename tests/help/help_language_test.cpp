// The help language file's keys: the family word in any letter case, the number
// from the digits, keys that name no element, and a caption with a line mark.
#include "help/help_language.h"

#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace {

using help::HelpFamily;
using help::HelpLanguageKey;

// Checks the help language parser in two ways: ParseHelpLanguageKey is run over a table of keys,
// and ReadHelpLanguage reads a small file written to a temporary folder. Each key in the table
// must give a family and number, or the default key that names no element. The file test shows
// where each family lands: lang numbers go in shortTexts, short numbers in captionTexts, and the
// caption families are gathered in captions in file order. A missing file reports MissingOrEmpty.
struct KeyCase {
    const char* key;
    HelpLanguageKey expected;
};

class LanguageKeys : public ::testing::TestWithParam<KeyCase> { };

TEST_P(LanguageKeys, NameTheirTarget)
{
    // A case given {} expects the default-constructed key, which names no element. The key text is
    // streamed so that a failure names it.
    EXPECT_EQ(help::ParseHelpLanguageKey(QString::fromUtf8(GetParam().key)), GetParam().expected)
        << GetParam().key;
}

// Each family's top number is tested next to the one just past it: lang and short take up to 10,
// diflb 7, frmlb 5, cmdbt 2 and cmd 1, and short also takes 0. A bare family word, an unknown word
// and a long run of digits give nothing.
INSTANTIATE_TEST_SUITE_P(Keys, LanguageKeys,
    ::testing::Values(KeyCase { "lang3", { HelpFamily::Lang, 3 } },
        KeyCase { "LaNg3", { HelpFamily::Lang, 3 } }, KeyCase { "lang10", { HelpFamily::Lang, 10 } },
        KeyCase { "lang11", {} }, KeyCase { "short0", { HelpFamily::Short, 0 } },
        KeyCase { "short10", { HelpFamily::Short, 10 } }, KeyCase { "short11", {} },
        KeyCase { "diflb7", { HelpFamily::DiffLabel, 7 } }, KeyCase { "diflb8", {} },
        KeyCase { "frmlb5", { HelpFamily::FrameLabel, 5 } }, KeyCase { "frmlb6", {} },
        KeyCase { "cmdbt2", { HelpFamily::CommandButton, 2 } }, KeyCase { "cmdbt3", {} },
        KeyCase { "cmd1", { HelpFamily::Commander, 1 } }, KeyCase { "cmd2", {} },
        // The number is 1; only "1" is removed and "cmd0" names nothing.
        KeyCase { "cmd01", {} }, KeyCase { "lang", {} }, KeyCase { "lighl3", {} },
        KeyCase { "frmlb99999", {} }, KeyCase { "theme_text", {} }),
    [](const auto& info) {
        // Test names may hold only letters, digits and underscores, so every other character
        // becomes '_'. The index suffix keeps names unique even if two keys map to the same text.
        std::string name = info.param.key;
        for (char& ch : name)
            if (!std::isalnum(static_cast<unsigned char>(ch)))
                ch = '_';
        return name + "_" + std::to_string(info.index);
    });

TEST(HelpLanguageFile, FillsTextsAndCaptionsInFileOrder)
{
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("brontal.rlp"));
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    // The CRLF-ended lines hold a quote comment, a line without '=', spaces around '=', an
    // upper-case key and a repeated frmlb2. They also hold keys past their family's range (diflb9,
    // short11), which must add nothing.
    file.write(
        "' a comment\r\nlang1=Sent</b>Thanks\r\nLANG3 = Pages:\r\nshort4=Pages\r\nfrmlb2=Found</b>0\r\n"
        "frmlb2=Found: 0\r\ncmd0=Send\r\ndiflb9=nothing\r\nno equals sign\r\nshort11=beyond\r\ncmdbt1=Open");
    file.close();
    const help::HelpLanguage language = help::ReadHelpLanguage(path);
    EXPECT_EQ(language.file, core::KeyValueFileStatus::Read);
    // A </b> mark inside a value becomes a carriage return.
    EXPECT_EQ(language.shortTexts[1], QStringLiteral("Sent\rThanks"));
    EXPECT_EQ(language.shortTexts[3], QStringLiteral("Pages:"));
    EXPECT_EQ(language.captionTexts[4], QStringLiteral("Pages"));
    // Four captions: both frmlb2 lines in order, since duplicates are kept, then cmd0 and cmdbt1.
    ASSERT_EQ(language.captions.size(), 4u);
    EXPECT_EQ(language.captions[0].family, HelpFamily::FrameLabel);
    EXPECT_EQ(language.captions[0].value, QStringLiteral("Found\r0"));
    EXPECT_EQ(language.captions[1].value, QStringLiteral("Found: 0"));
    EXPECT_EQ(language.captions[2].family, HelpFamily::Commander);
    EXPECT_EQ(language.captions[3].family, HelpFamily::CommandButton);
    EXPECT_EQ(language.captions[3].value, QStringLiteral("Open"));
}

TEST(HelpLanguageFile, AMissingFileGivesNothing)
{
    const help::HelpLanguage language = help::ReadHelpLanguage(QStringLiteral("/nonexistent/brontal.rlp"));
    EXPECT_EQ(language.file, core::KeyValueFileStatus::MissingOrEmpty);
    EXPECT_TRUE(language.captions.empty());
}

} // namespace
