// Files of a theme or language that were there but were refused: the notice says
// which file and why, the window shows it once the language's texts are read,
// and a refused language stays the chosen one.
#include "mainwindow/refusal_notices.h"
#include "manager_world.h"

#include <QDir>
#include <QFile>
#include <QImage>
#include <QTemporaryDir>
#include <gtest/gtest.h>

using testing_support::ManagerWorld;

namespace {

appearance::TextTables NumberedTexts()
{
    appearance::TextTables texts;
    for (const int n : { 342, 344, 345, 346, 347, 348, 349, 512, 513, 514, 515, 516 })
        texts.SetLanguageText(n, QStringLiteral("T%1").arg(n));
    return texts;
}

TEST(RefusalNotices, ThemeNoticeNamesEachFileWithItsReason)
{
    appearance::ThemeResult result;
    EXPECT_TRUE(mainwindow::ThemeRefusalNotice(result, NumberedTexts()).text.isEmpty());

    result.chosenFile = core::KeyValueFileStatus::TooLarge;
    result.chosenFilePath = "/themes/huge/config0.dat";
    result.refusedPictures = { { "/themes/a/resourcea0.dat", appearance::PictureRefusal::Unreadable },
        { "/themes/a/resourcea1.dat", appearance::PictureRefusal::TooLarge },
        { "/themes/a/resourceb0.dat", appearance::PictureRefusal::OverBudget } };
    const mainwindow::RefusalNotice notice = mainwindow::ThemeRefusalNotice(result, NumberedTexts());
    EXPECT_EQ(notice.title, "T344");
    EXPECT_EQ(notice.text,
        "T349\n/themes/huge/config0.dat\n\nT345\n/themes/a/resourcea0.dat: T346\n/themes/a/resourcea1.dat: "
        "T347\n/themes/a/resourceb0.dat: T348");

    // A theme of a hundred broken pictures gives a message that still fits the screen.
    result.chosenFile = core::KeyValueFileStatus::Read;
    result.refusedPictures.assign(100, { "/themes/a/resourcea.dat", appearance::PictureRefusal::Unreadable });
    const QString many = mainwindow::ThemeRefusalNotice(result, NumberedTexts()).text;
    EXPECT_EQ(many.count("resourcea.dat"), mainwindow::MaxListedPictures);
    EXPECT_TRUE(many.endsWith("\n..."));
}

TEST(RefusalNotices, LanguageNoticeNamesEachFileAndWhatStandsIn)
{
    appearance::LanguageReadResult result;
    EXPECT_TRUE(mainwindow::LanguageRefusalNotice(result, NumberedTexts()).text.isEmpty());
    const QString svenska = "/languages/svenska/config0.dat";
    const QString first = "/languages/aa/config0.dat";
    result.refused = { { svenska, appearance::LanguageRefusal::TooLarge } };
    result.shownInstead = "English";
    result.choiceKept = true;
    mainwindow::RefusalNotice notice = mainwindow::LanguageRefusalNotice(result, NumberedTexts());
    EXPECT_EQ(notice.title, "T342");
    EXPECT_EQ(notice.text, "T512\n" + svenska + "\n\nT514 English");

    // A refused stand-in is named too; with no choice of the user's, the stand-in is the choice.
    result.refused.push_back({ first, appearance::LanguageRefusal::NoText });
    result.choiceKept = false;
    EXPECT_EQ(mainwindow::LanguageRefusalNotice(result, NumberedTexts()).text,
        "T512\n" + svenska + "\n\nT513\n" + first + "\n\nT515 English");

    // A refused switch keeps the language shown before.
    result.refused = { { svenska, appearance::LanguageRefusal::NoText } };
    result.shownInstead.clear();
    result.keptPrevious = true;
    EXPECT_EQ(mainwindow::LanguageRefusalNotice(result, NumberedTexts()).text, "T513\n" + svenska + "\n\nT516");

    // No language could be read: the program's own English says all of it.
    result.keptPrevious = false;
    notice = mainwindow::LanguageRefusalNotice(result, appearance::TextTables {});
    EXPECT_EQ(notice.title, "Language File Not Read");
    EXPECT_TRUE(notice.text.startsWith("This language file holds no text that Brontal can use"));
    EXPECT_TRUE(notice.text.contains("\n" + svenska + "\n\nNo other language could be read"));
}

void WriteFile(const QString& path, const QByteArray& data)
{
    QDir().mkpath(QFileInfo(path).path());
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(data);
}

QByteArray ShippedEnglish()
{
    QFile file(QStringLiteral(BRONTAL_FIXTURES_DIR "/../../data/program/data/languages/english/config0.dat"));
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

QByteArray ThemeFile()
{
    QByteArray text = "theme_text=DejaVu Sans\r\ntheme_font=DejaVu Sans\r\n";
    for (const char* key : { "theme_icon", "theme_invert", "theme_invertlight", "theme_high", "theme_highlight",
             "theme_light", "theme_shade", "theme_vague", "theme_color", "theme_shadow", "theme_dark", "theme_pitch" })
        text += QByteArray(key) + "=8421504\r\n";
    return text;
}

class RefusalsInTheWindow : public ::testing::Test {
protected:
    void SetUp() override
    {
        english = ShippedEnglish();
        ASSERT_FALSE(english.isEmpty());
        w.state.core.programFolder = dir.path() + "/brontal/";
        w.state.core.systemFolder = dir.path() + "/share/";
        WriteFile(Languages() + "english/config0.dat", english);
        WriteFile(Themes() + "plain/config0.dat", ThemeFile());
        QImage picture(4, 4, QImage::Format_ARGB32);
        picture.fill(Qt::red);
        ASSERT_TRUE(picture.save(Themes() + "plain/resourcea0.dat", "PNG"));
        WriteFile(Themes() + "plain/resourcea1.dat", "no picture");
    }
    QString Languages() const { return dir.path() + "/brontal/data/languages/"; }
    QString Themes() const { return dir.path() + "/share/velmori/engine001/"; }
    // The message frame's text, or nothing when it is not shown.
    QString Shown()
    {
        QApplication::processEvents();
        return w.M().ControllerBox[mainwindow::MessageFrame]->isVisible() ? w.M().FrameLabel[25]->Caption()
                                                                            : QString();
    }
    QString English(int n)
    {
        appearance::TextTables texts;
        std::vector<appearance::CaptionSetting> captions;
        for (const core::KeyValuePair& row : core::ParseKeyValueLines(QString::fromUtf8(english)))
            appearance::ApplyLanguageRow(row.key, row.value, texts, captions);
        return texts.LanguageText(n);
    }

    QTemporaryDir dir;
    QByteArray english;
    ManagerWorld w;
};

// At start the theme is applied before any language is read: its notice waits for
// the language and both are said in one message.
TEST_F(RefusalsInTheWindow, StartSaysWhatThemeAndLanguageRefusedInOneMessage)
{
    WriteFile(Languages() + "svenska/config0.dat",
        "lang0=Hej\r\n' " + QByteArray(int(core::MaxKeyValueFileSize), 'x') + "\r\n");
    w.state.CurrentThemeName = "Plain/";
    w.state.CurrentLanguageName = "Svenska/";
    w.M().ApplyTheme();
    EXPECT_EQ(Shown(), "");
    w.M().LoadAndApplyLanguage();
    EXPECT_EQ(Shown(),
        English(512) + "\n" + Languages() + "svenska/config0.dat\n\n" + English(514) + " English\n\n" + English(345)
            + "\n" + Themes() + "plain/resourcea1.dat: " + English(346));
    EXPECT_EQ(w.M().ControllerBox[mainwindow::MessageFrame]->Caption(), English(342));
    // The choice is kept, so the setting written at exit still names it.
    EXPECT_EQ(w.state.CurrentLanguageName, "Svenska/");
    EXPECT_EQ(w.state.texts.LanguageText(35), English(35));

    // Said once: reading the language again with nothing refused says nothing more.
    w.M().DialogButton(mainwindow::MessageOkButton);
    EXPECT_EQ(Shown(), "");
    WriteFile(Languages() + "svenska/config0.dat", english);
    w.M().LoadAndApplyLanguage();
    EXPECT_EQ(Shown(), "");

    // A theme applied later is told at once.
    w.M().ApplyTheme();
    EXPECT_TRUE(Shown().endsWith(Themes() + "plain/resourcea1.dat: " + English(346)));
}


// Bytes that are no language file, with line ends and "=" among them.
QByteArray RandomBytes()
{
    QByteArray bytes(64 * 1024, Qt::Uninitialized);
    quint32 seed = 42;
    for (char& byte : bytes) {
        seed = seed * 1103515245u + 12345u;
        byte = char(seed >> 16);
    }
    return bytes;
}

// The captions of the window that the language gives, counted when not empty.
int CaptionsShown(mainwindow::Manager& m)
{
    int shown = 0;
    for (auto* c : m.FrameLabel)
        shown += !c->Caption().isEmpty();
    for (auto* c : m.MenuButton)
        shown += !c->MuBLabel.Caption().isEmpty();
    for (auto* c : m.OptionBox)
        shown += !c->Caption().isEmpty();
    for (auto* c : m.CommandButton)
        shown += !c->Caption().isEmpty();
    // The message box takes its caption from each message.
    for (size_t i = 0; i < m.ControllerBox.size(); ++i)
        shown += i != size_t(mainwindow::MessageFrame) && !m.ControllerBox[i]->Caption().isEmpty();
    for (auto* c : m.ExplorerButton)
        shown += !c->ExBLabel.Caption().isEmpty();
    return shown;
}

// A damaged language that sorts first at a fresh start: the first language that
// can be read fills the window and becomes the choice, and the box says so truly.
TEST_F(RefusalsInTheWindow, ADamagedLanguageThatSortsFirstDoesNotBlankAFreshStart)
{
    WriteFile(Languages() + "aa_random/config0.dat", RandomBytes());
    w.state.CurrentLanguageName.clear();
    w.M().LoadAndApplyLanguage();
    EXPECT_EQ(Shown(),
        English(513) + "\n" + Languages() + "aa_random/config0.dat\n\n" + English(515) + " English");
    EXPECT_EQ(w.M().ControllerBox[mainwindow::MessageFrame]->Caption(), English(342));
    EXPECT_EQ(w.M().CommandButton[mainwindow::MessageOkButton]->Caption().remove('&'), English(35));
    EXPECT_FALSE(w.M().MenuButton[0]->MuBLabel.Caption().isEmpty());
    EXPECT_GT(CaptionsShown(w.M()), 200);
    EXPECT_EQ(w.state.CurrentLanguageName, "English/");
}

// Choosing the language on screen again after its file went bad keeps every text.
TEST_F(RefusalsInTheWindow, ChoosingTheShownLanguageAgainAfterItsFileWentBadKeepsItsTexts)
{
    w.state.CurrentLanguageName = "English/";
    w.M().LoadAndApplyLanguage();
    const int before = CaptionsShown(w.M());
    ASSERT_GT(before, 200);
    const QString ready = w.state.texts.LanguageText(35);
    WriteFile(Languages() + "english/config0.dat", RandomBytes());
    // As the language menu does it.
    w.state.CurrentLanguageName = w.M().LanguageList().ChosenName(0);
    w.M().LoadAndApplyLanguage();
    EXPECT_EQ(Shown(), English(513) + "\n" + Languages() + "english/config0.dat\n\n" + English(516));
    EXPECT_EQ(CaptionsShown(w.M()), before);
    EXPECT_EQ(w.state.texts.LanguageText(35), ready);
    EXPECT_EQ(w.M().CommandButton[mainwindow::MessageOkButton]->Caption().remove('&'), English(35));
    EXPECT_EQ(w.state.CurrentLanguageName, "English/");
}

// No language at all can be read: the box and its OK button still have words.
TEST_F(RefusalsInTheWindow, WithNoReadableLanguageTheBoxStillSpeaks)
{
    WriteFile(Languages() + "english/config0.dat", RandomBytes());
    w.state.CurrentLanguageName.clear();
    w.M().LoadAndApplyLanguage();
    const QString shown = Shown();
    EXPECT_TRUE(shown.startsWith("This language file holds no text that Brontal can use, so it was not read:\n"
        + Languages() + "english/config0.dat\n\nNo other language could be read"))
        << shown.toStdString();
    EXPECT_EQ(w.M().ControllerBox[mainwindow::MessageFrame]->Caption(), "Language File Not Read");
    EXPECT_EQ(w.M().CommandButton[mainwindow::MessageOkButton]->Caption().remove('&'), "OK");
}

} // namespace
