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
    for (const int n : { 342, 343, 344, 345, 346, 347, 348, 349, 450, 451, 452 })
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

TEST(RefusalNotices, LanguageNoticeNamesTheFileAndNeedsNoTexts)
{
    appearance::LanguageReadResult result;
    EXPECT_TRUE(mainwindow::LanguageRefusalNotice(result, NumberedTexts()).text.isEmpty());
    result.refusedFile = "/languages/svenska/config0.dat";
    mainwindow::RefusalNotice notice = mainwindow::LanguageRefusalNotice(result, NumberedTexts());
    EXPECT_EQ(notice.title, "T342");
    EXPECT_EQ(notice.text, "T343\n/languages/svenska/config0.dat");
    // With no texts at all (the refused file was the only language) it is still said.
    notice = mainwindow::LanguageRefusalNotice(result, appearance::TextTables {});
    EXPECT_FALSE(notice.title.isEmpty());
    EXPECT_TRUE(notice.text.contains("larger than 4 MB"));
    EXPECT_TRUE(notice.text.endsWith("\n/languages/svenska/config0.dat"));

    // A file without usable text, and a refused switch, each say so.
    result.refusal = appearance::LanguageRefusal::NoText;
    EXPECT_EQ(mainwindow::LanguageRefusalNotice(result, NumberedTexts()).text, "T450\n/languages/svenska/config0.dat");
    EXPECT_TRUE(mainwindow::LanguageRefusalNotice(result, appearance::TextTables {}).text.contains("no text"));
    result.keptPrevious = true;
    EXPECT_EQ(mainwindow::LanguageRefusalNotice(result, NumberedTexts()).text, "T452\n/languages/svenska/config0.dat");
    result.refusal = appearance::LanguageRefusal::TooLarge;
    EXPECT_EQ(mainwindow::LanguageRefusalNotice(result, NumberedTexts()).text, "T451\n/languages/svenska/config0.dat");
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
        English(343) + "\n" + Languages() + "svenska/config0.dat\n\n" + English(345) + "\n" + Themes()
            + "plain/resourcea1.dat: " + English(346));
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

} // namespace
