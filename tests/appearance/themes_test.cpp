// Themes made by the test in a temporary folder: the theme list and its order,
// stepping to the next theme, which folder a stored name reaches, falling back to
// a usable theme, the picture lists, and what applying does to live controls.
#include "appearance/themes.h"

#include "controls/command_button.h"
#include "controls/option_box.h"
#include "support/control_fixture.h"
#include "support/process_usage.h"

#include <QDir>
#include <QFile>
#include <QImage>
#include <QTemporaryDir>
#include <cstring>
#include <functional>
#include <gtest/gtest.h>
#include <memory>

using namespace appearance;
using testing_support::Bgr;

namespace {

// A theme file whose twelve colours all derive from one number, so each theme's
// colours are its own.
QByteArray ThemeText(int seed)
{
    // The opening line starts with an apostrophe and is skipped like any such line, a rule the
    // partial-theme test relies on to hide a key.
    QByteArray text = "' test theme\r\ntheme_text=DejaVu Sans\r\ntheme_font=Liberation Sans\r\n";
    const char* keys[]
        = { "theme_icon", "theme_invert", "theme_invertlight", "theme_high", "theme_highlight", "theme_light",
              "theme_shade", "theme_vague", "theme_color", "theme_shadow", "theme_dark", "theme_pitch" };
    // Key k gets middle value 10 * k. theme_shadow is k = 9 and gets 90, and theme_pitch is k = 11
    // and gets 110, which is what ShadowOf and PitchOf rebuild.
    int k = 0;
    for (const char* key : keys)
        text += QByteArray(key) + "=" + QByteArray::number(Bgr(seed, 10 * k++, 255 - seed)) + "\r\n";
    // theme_vague_r carries the bare seed, so a test can tell which theme was read by a plain
    // number.
    return text + "theme_vague_r=" + QByteArray::number(seed) + "\r\n";
}

// This must match the value ThemeText writes for theme_pitch, its twelfth key. Most tests identify
// the applied theme by this value.
int32_t PitchOf(int seed)
{
    return Bgr(seed, 110, 255 - seed);
}
int32_t ShadowOf(int seed)
{
    return Bgr(seed, 90, 255 - seed);
}

// Each test gets its own temporary share folder, a control world whose theme, pictures and
// measures the applier writes into, and the stored theme name.
class Themes : public ::testing::Test {
protected:
    QTemporaryDir dir;
    testing_support::ControlWorld world;
    // The stored theme name, such as "Copper/". The applier reads it and writes back the name of
    // the theme it settled on.
    QString current;

    QString Share() const { return dir.path() + "/share/"; }
    QString Root() const { return ThemeRoot(Share()); }
    // The program folder holds the program's own data pictures, which load into the icon lists
    // apart from any theme.
    QString Program() const { return Share() + "brontal/"; }

    void Write(const QString& path, const QByteArray& bytes)
    {
        // Parent folders are made first, so nested paths such as "amber/deeper/config0.dat" can be
        // written.
        ASSERT_TRUE(QDir().mkpath(QFileInfo(path).path()));
        QFile file(path);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(bytes);
    }
    void WriteTheme(const QString& folder, int seed)
    {
        Write(Root() + folder + "/config0.dat", ThemeText(seed));
    }
    void WritePicture(const QString& path, const QColor& colour)
    {
        // A 4 x 4 picture of one colour, so a test can tell which file filled a slot by reading
        // its top-left pixel.
        QImage image(4, 4, QImage::Format_ARGB32);
        image.fill(colour);
        ASSERT_TRUE(QDir().mkpath(QFileInfo(path).path()));
        ASSERT_TRUE(image.save(path, "PNG"));
    }

    // Each call builds a new applier over the same folders, the same stored name and the same
    // world. The window is optional and receives the recolour and command calls.
    std::unique_ptr<ThemeApplier> Applier(ThemeWindow* window = nullptr)
    {
        return std::make_unique<ThemeApplier>(Root(), Program(), current,
            ThemeTargets { world.theme, world.pictures, world.measures, world.pixels, world.measurer,
                world.themedControls },
            window);
    }
};

// The list shows each folder's last name in title case, sorted by name. A folder is listed once
// per config file it holds, and a folder with no config file is not a theme.
TEST_F(Themes, ThemeListInNameOrderWithItsQuirks)
{
    WriteTheme("greenglass", 1);
    Write(Root() + "greenglass/config1.dat", "x"); // a second config file: listed twice
    WriteTheme("blue steel", 2);
    WriteTheme("amber/deeper", 3); // a deeper folder adds its own name
    Write(Root() + "plain/resourcea0.dat", "x"); // no config file: no theme
    auto applier = Applier();
    applier->RebuildThemeList(false);
    EXPECT_EQ(
        applier->ThemeList().Names(), (QStringList { "Blue Steel", "Deeper", "Greenglass", "Greenglass" }));
    // Rebuilding with false leaves the stored name alone, while true sets it to the first listed
    // theme followed by a slash.
    EXPECT_TRUE(current.isEmpty());
    applier->RebuildThemeList(true);
    EXPECT_EQ(current, "Blue Steel/");
}

// An empty theme root still gives a list of one empty name, so the stored name becomes a bare "/".
TEST_F(Themes, NoThemesGiveOneEmptyName)
{
    auto applier = Applier();
    applier->RebuildThemeList(true);
    EXPECT_EQ(applier->ThemeList().Names(), QStringList { "" });
    EXPECT_EQ(current, "/");
}

TEST_F(Themes, TheMenuOffersTheFirstTenInNameOrder)
{
    // The themes are written from 11 down to 0, so their order can only come from sorting.
    // Zero-padding makes name order match number order.
    for (int i = 11; i >= 0; --i)
        WriteTheme(QString("theme %1").arg(i, 2, 10, QChar('0')), i);
    auto applier = Applier();
    applier->RebuildThemeList(false);
    EXPECT_EQ(applier->ThemeList().Count(), 12);
    const QStringList menu = applier->ThemeList().MenuNames();
    ASSERT_EQ(menu.size(), MenuEntryCount);
    EXPECT_EQ(menu.first(), "Theme 00");
    EXPECT_EQ(menu.last(), "Theme 09");
    // Menu choices count from zero within the menu. With ten entries, 9 picks "Theme 09" and 10 is
    // refused.
    EXPECT_FALSE(applier->ChooseTheme(10));
    EXPECT_TRUE(applier->ChooseTheme(9));
    EXPECT_EQ(current, "Theme 09/");
    EXPECT_EQ(world.theme.theme_pitch, PitchOf(9));
    // The themes past the menu are still themes: the next one after the ninth is the tenth.
    EXPECT_TRUE(applier->NextTheme());
    EXPECT_EQ(current, "Theme 10/");
}

TEST_F(Themes, NextThemeOrder)
{
    WriteTheme("c", 3);
    WriteTheme("a", 1);
    WriteTheme("b", 2);
    auto applier = Applier();
    applier->RebuildThemeList(false);
    const struct {
        const char* from;
        const char* to;
    } steps[] = { { "B/", "C/" }, { "C/", "A/" }, { "Zed/", "A/" }, { "A/", "B/" } };
    for (const auto& step : steps) {
        current = step.from;
        EXPECT_TRUE(applier->NextTheme());
        EXPECT_EQ(current, step.to) << step.from;
    }
    EXPECT_EQ(world.theme.theme_pitch, PitchOf(2));

    // A folder listed twice does not hold the walk on itself.
    Write(Root() + "a/config1.dat", "x");
    applier->RebuildThemeList(false);
    current = "A/";
    EXPECT_TRUE(applier->NextTheme());
    EXPECT_EQ(current, "B/");
}

TEST_F(Themes, WithOneThemeNextDoesNothing)
{
    WriteTheme("only", 4);
    current = "Only/";
    auto applier = Applier();
    applier->ApplyTheme();
    // The pitch is overwritten after applying, so the check below can show that NextTheme returned
    // false without reapplying the only theme.
    world.theme.theme_pitch = 7;
    EXPECT_FALSE(applier->NextTheme());
    EXPECT_EQ(current, "Only/");
    EXPECT_EQ(world.theme.theme_pitch, 7);
}

TEST_F(Themes, FirstRunAppliesTheFirstTheme)
{
    WriteTheme("zinc", 5);
    WriteTheme("copper", 6);
    auto applier = Applier();
    // An empty stored name takes the first theme by name, Copper before Zinc. The measures are
    // computed as part of applying, for example the explorer's top scroll offset equals px8.
    EXPECT_EQ(applier->ApplyTheme().outcome, ThemeOutcome::Applied);
    EXPECT_EQ(current, "Copper/");
    EXPECT_EQ(world.theme.theme_pitch, PitchOf(6));
    EXPECT_EQ(world.theme.theme_vague_r, 6);
    EXPECT_EQ(world.measures.ExplorerScrollTop, world.pixels.px8);
    EXPECT_GT(world.measures.EllipsisWidth, 0);
}

TEST_F(Themes, AShownNameReadsItsRealFolder)
{
    WriteTheme("GreenGlass", 7);
    WriteTheme("blue steel", 8);
    auto applier = Applier();
    // Stored names match folders without regard to case. Either spelling is rewritten as the menu
    // shows it, while ThemeFolder keeps the real folder's case.
    for (const char* chosen : { "Greenglass/", "GreenGlass/" }) {
        current = chosen;
        EXPECT_EQ(applier->ApplyTheme().outcome, ThemeOutcome::Applied) << chosen;
        EXPECT_EQ(world.theme.theme_pitch, PitchOf(7));
        EXPECT_EQ(current, "Greenglass/"); // kept as the menu shows it
        EXPECT_EQ(applier->ThemeFolder(), Root() + "GreenGlass/");
    }
    current = "Blue Steel/";
    applier->ApplyTheme();
    EXPECT_EQ(world.theme.theme_pitch, PitchOf(8));
}

// Each parameter is a stored name that must not be followed: a parent escape, an absolute path, a
// name without its slash, a deleted theme, or a backslash escape.
class StoredThemeNames : public Themes, public ::testing::WithParamInterface<const char*> { };

TEST_P(StoredThemeNames, NeverReachOutsideTheThemeFolders)
{
    WriteTheme("first", 10);
    WriteTheme("second", 11);
    // A theme file beside the theme root, which no stored name may reach.
    Write(Share() + "velmori/decoy/config0.dat", ThemeText(99));
    Write(Share() + "decoy/config0.dat", ThemeText(99));
    current = QString::fromUtf8(GetParam());
    auto applier = Applier();
    // Every such name falls back to the first listed theme, "First/", and reports FellBack.
    EXPECT_EQ(applier->ApplyTheme().outcome, ThemeOutcome::FellBack);
    EXPECT_EQ(current, "First/");
    EXPECT_EQ(world.theme.theme_pitch, PitchOf(10));
}

INSTANTIATE_TEST_SUITE_P(Themes, StoredThemeNames,
    ::testing::Values(
        "../decoy/", "../../decoy/", "second/../../decoy/", "/tmp/", "Second", "Deleted/", "..\\decoy/"));

TEST_F(Themes, AnUnusableThemeFallsBackToTheFirstUsableOne)
{
    Write(Root() + "aaa empty/config0.dat", ""); // listed first, but empty
    // This file is readable but its only colour is not a number, so it counts as unusable just
    // like the empty file before it.
    Write(Root() + "bbb fonts only/config0.dat", "theme_text=DejaVu Sans\r\ntheme_pitch=not a number\r\n");
    WriteTheme("ccc good", 12);
    auto applier = Applier();
    for (const char* chosen : { "Aaa Empty/", "Bbb Fonts Only/", "Gone/" }) {
        current = chosen;
        // The pitch is cleared on each round, so the check sees this round's fallback rather than
        // a value left from the previous one.
        world.theme.theme_pitch = 0;
        EXPECT_EQ(applier->ApplyTheme().outcome, ThemeOutcome::FellBack) << chosen;
        EXPECT_EQ(current, "Ccc Good/");
        EXPECT_EQ(world.theme.theme_pitch, PitchOf(12));
    }
}

TEST_F(Themes, AKeyMissingFromAReadableThemeKeepsThePreviousValue)
{
    WriteTheme("full", 20);
    QByteArray partial = ThemeText(21);
    // The apostrophe turns the icon line into a skipped line, so this theme lacks theme_icon yet
    // still counts as applied.
    partial.replace("theme_icon=", "' theme_icon=");
    Write(Root() + "partial/config0.dat", partial);
    current = "Full/";
    auto applier = Applier();
    applier->ApplyTheme();
    const int32_t icon = world.theme.theme_icon;
    current = "Partial/";
    EXPECT_EQ(applier->ApplyTheme().outcome, ThemeOutcome::Applied);
    EXPECT_EQ(world.theme.theme_icon, icon);
    EXPECT_EQ(world.theme.theme_pitch, PitchOf(21));
}

TEST_F(Themes, WithNoUsableThemeTheBuiltInOneShows)
{
    Write(Root() + "broken/config0.dat", "theme_text=Nothing else\r\n");
    // A default ThemeSettings stands for "no theme shown yet", and only in that state is the
    // built-in theme put in place.
    world.theme = ThemeSettings {}; // as before any theme
    auto applier = Applier();
    EXPECT_EQ(applier->ApplyTheme().outcome, ThemeOutcome::NoUsableTheme);
    // With nothing usable the stored name is not changed to another theme; it keeps the first
    // listed name.
    EXPECT_EQ(current, "Broken/");
    EXPECT_EQ(world.theme.theme_pitch, BuiltInTheme().theme_pitch);
    // Pitch and light differ, so the built-in theme's text stands out from the light colour.
    EXPECT_NE(world.theme.theme_pitch, world.theme.theme_light);

    // Once a theme was shown, an unusable one leaves it in place.
    world.theme = testing_support::OtherTheme();
    EXPECT_EQ(applier->ApplyTheme().outcome, ThemeOutcome::NoUsableTheme);
    EXPECT_EQ(world.theme.theme_pitch, testing_support::OtherTheme().theme_pitch);
}

TEST_F(Themes, AThemeFileAboveTheSizeLimitIsRefused)
{
    WriteTheme("a small", 30);
    QByteArray huge = ThemeText(31);
    // The padding is a skipped line, so everything except the file's size would be valid. Refusal
    // therefore comes from the size limit alone.
    huge += "' " + QByteArray(int(core::MaxKeyValueFileSize), 'x') + "\r\n";
    Write(Root() + "huge/config0.dat", huge);
    current = "Huge/";
    auto applier = Applier();
    const ThemeResult result = applier->ApplyTheme();
    EXPECT_EQ(result.outcome, ThemeOutcome::FellBack);
    // The result names the refused file and its status, even though another theme was applied in
    // its place.
    EXPECT_EQ(result.chosenFile, core::KeyValueFileStatus::TooLarge);
    EXPECT_EQ(result.chosenFilePath, Root() + "huge/config0.dat");
    EXPECT_EQ(world.theme.theme_pitch, PitchOf(30));
}

TEST_F(Themes, PictureListsEndAtTheFirstGap)
{
    WriteTheme("pictured", 40);
    // File 5 is missing, so the normal list ends after file 4 and file 6 is never read.
    for (int n : { 0, 1, 2, 3, 4, 6 })
        WritePicture(Root() + QString("pictured/resourcea%1.dat").arg(n), QColor(n * 10, 0, 0));
    WritePicture(Root() + "pictured/resourceb0.dat", Qt::blue);
    Write(Root() + "pictured/resourceb1.dat", "no picture"); // keeps its number, shows blank
    WritePicture(Root() + "pictured/resourceb2.dat", Qt::green);
    Write(Root() + "pictured/resourceb3.dat", ""); // empty: ends the list
    WritePicture(Root() + "pictured/resourceb4.dat", Qt::green);
    WritePicture(Root() + "pictured/resource0.dat", Qt::white);
    WritePicture(Program() + "data/resource0.dat", QColor(200, 40, 40));
    WritePicture(Program() + "data/resource1.dat", QColor(40, 40, 200, 0));
    auto applier = Applier();
    const ThemeResult result = applier->ApplyTheme();
    ASSERT_EQ(result.refusedPictures.size(), 1u);
    EXPECT_EQ(result.refusedPictures[0].path, Root() + "pictured/resourceb1.dat");
    EXPECT_EQ(result.refusedPictures[0].reason, PictureRefusal::Unreadable);

    EXPECT_EQ(world.pictures.Count(NormalThemePictures), 5);
    EXPECT_FALSE(world.pictures.HasPicture(NormalThemePictures, 6));
    // Slot numbers start at 1: slot 5 holds file 4, whose red is 4 * 10 = 40.
    EXPECT_EQ(world.pictures.Picture(NormalThemePictures, 5).toImage().pixelColor(0, 0), QColor(40, 0, 0));
    EXPECT_EQ(world.pictures.Count(HighlightedThemePictures), 3);
    // Unreadable file b1 keeps slot 2 as a blank, b2 fills slot 3, and the empty b3 ends the list,
    // so b4 is not loaded and the count is 3.
    EXPECT_TRUE(world.pictures.Picture(HighlightedThemePictures, 2).isNull());
    EXPECT_EQ(
        world.pictures.Picture(HighlightedThemePictures, 3).toImage().pixelColor(0, 0), QColor(Qt::green));
    // The glyph list comes from the theme's resource0, while the two colour icons come from the
    // program's data folder.
    EXPECT_EQ(world.pictures.Count(ThemeGlyphs), 1);

    // The grey icons: the colour icons desaturated and lightened, transparency kept.
    ASSERT_EQ(world.pictures.Count(ColourIcons), 2);
    ASSERT_EQ(world.pictures.Count(GreyIcons), 2);
    const QColor colour = world.pictures.Picture(ColourIcons, 1).toImage().pixelColor(0, 0);
    const QColor grey = world.pictures.Picture(GreyIcons, 1).toImage().pixelColor(0, 0);
    EXPECT_EQ(grey.red(), grey.green());
    EXPECT_EQ(grey.green(), grey.blue());
    // Each grey pixel has equal channels and is brighter than the plain grey value of the colour
    // pixel, which shows it was lightened as well as desaturated.
    EXPECT_GT(grey.red(), qGray(colour.rgb()));
    EXPECT_EQ(world.pictures.Picture(GreyIcons, 2).toImage().pixelColor(0, 0).alpha(), 0);
}

// A one-bit picture: small on disk and small to write, large once decoded for the screen.
void WriteLargePicture(const QString& path, int side)
{
    // One bit per pixel keeps the PNG small on disk, while the decoded screen picture would be
    // large.
    QImage image(side, side, QImage::Format_Mono);
    image.fill(1);
    ASSERT_TRUE(QDir().mkpath(QFileInfo(path).path()));
    ASSERT_TRUE(image.save(path, "PNG"));
}

// Twenty pictures of 5400 x 5400 took the program to 2.45 GB before its window
// showed. Each is refused by its size alone and shows as a blank.
TEST_F(Themes, PicturesLargerThanTheScreenNeedsAreRefusedUndecoded)
{
    WriteTheme("huge pictures", 50);
    const QString first = Root() + "huge pictures/resourcea0.dat";
    WriteLargePicture(first, 5400);
    // Twenty copies of the same large picture fill resourcea0 to resourcea19.
    for (int n = 1; n < 20; ++n)
        ASSERT_TRUE(QFile::copy(first, Root() + QString("huge pictures/resourcea%1.dat").arg(n)));
    WritePicture(Root() + "huge pictures/resourceb0.dat", Qt::blue);
    current = "Huge Pictures/";
    auto applier = Applier();
    ASSERT_TRUE(testsupport::ResetPeakMemory());
    const qint64 before = testsupport::CurrentMemoryKiB();
    const ThemeResult result = applier->ApplyTheme();
    // One decoded picture alone would be 5400 * 5400 * 4 bytes, about 114 000 KiB.
    EXPECT_LT(testsupport::PeakMemoryKiB() - before, 32 * 1024);
    ASSERT_EQ(result.refusedPictures.size(), 20u);
    EXPECT_EQ(result.refusedPictures[0].path, first);
    for (const RefusedPicture& refused : result.refusedPictures)
        EXPECT_EQ(refused.reason, PictureRefusal::TooLarge) << refused.path.toStdString();
    // Refused pictures keep their slots as blanks, so the count is still 20, and the small
    // highlighted picture loads normally.
    EXPECT_EQ(world.pictures.Count(NormalThemePictures), 20);
    for (int n = 1; n <= 20; ++n)
        EXPECT_TRUE(world.pictures.Picture(NormalThemePictures, n).isNull()) << n;
    EXPECT_EQ(world.pictures.Picture(HighlightedThemePictures, 1).toImage().pixelColor(0, 0), QColor(Qt::blue));
}

// Pictures each within the limit may not add up past the theme's budget: those
// that would are refused, across the theme's lists, and the program's icons still load.
TEST_F(Themes, AThemesPicturesShareOneBudget)
{
    WriteTheme("many pictures", 51);
    const int side = MaxPictureSide;
    // This is how many pictures of the largest allowed side fit the budget. For example, a budget
    // of three such pictures loads files a0 to a2 and refuses a3.
    const qint64 fitting = MaxThemePicturePixels / (qint64(side) * side);
    const QString first = Root() + "many pictures/resourcea0.dat";
    WriteLargePicture(first, side);
    // Files a0 to a(fitting) are written, one more normal picture than the budget holds.
    for (int n = 1; n <= fitting; ++n)
        ASSERT_TRUE(QFile::copy(first, Root() + QString("many pictures/resourcea%1.dat").arg(n)));
    ASSERT_TRUE(QFile::copy(first, Root() + "many pictures/resourceb0.dat"));
    WritePicture(Root() + "many pictures/resource0.dat", Qt::red);
    WritePicture(Program() + "data/resource0.dat", Qt::green);
    current = "Many Pictures/";
    auto applier = Applier();
    const ThemeResult result = applier->ApplyTheme();
    // The overflow is refused in list order: the last normal picture, then the highlighted b0,
    // then the theme's glyph. The budget is spent across all three lists.
    ASSERT_EQ(result.refusedPictures.size(), 3u);
    EXPECT_EQ(result.refusedPictures[0].path, Root() + QString("many pictures/resourcea%1.dat").arg(fitting));
    EXPECT_EQ(result.refusedPictures[1].path, Root() + "many pictures/resourceb0.dat");
    EXPECT_EQ(result.refusedPictures[2].path, Root() + "many pictures/resource0.dat");
    for (const RefusedPicture& refused : result.refusedPictures)
        EXPECT_EQ(refused.reason, PictureRefusal::OverBudget) << refused.path.toStdString();
    ASSERT_EQ(world.pictures.Count(NormalThemePictures), fitting + 1);
    for (int n = 1; n <= fitting; ++n)
        EXPECT_EQ(world.pictures.Picture(NormalThemePictures, n).width(), side) << n;
    EXPECT_TRUE(world.pictures.Picture(NormalThemePictures, int(fitting) + 1).isNull());
    EXPECT_TRUE(world.pictures.Picture(HighlightedThemePictures, 1).isNull());
    EXPECT_TRUE(world.pictures.Picture(ThemeGlyphs, 1).isNull());
    // The program's icon still loads once the theme's budget is spent, so that budget covers only
    // the theme's pictures.
    EXPECT_EQ(world.pictures.Picture(ColourIcons, 1).toImage().pixelColor(0, 0), QColor(Qt::green));
}

TEST_F(Themes, ApplyingTwiceEqualsOnce)
{
    WriteTheme("steady", 50);
    WritePicture(Root() + "steady/resourcea0.dat", Qt::red);
    controls::CommandButton button { world.Context() };
    button.MoveTwips(0, 0, 1500, 450);
    button.SetCaption("OK");
    button.show();
    auto applier = Applier();
    applier->ApplyTheme();
    const ThemeSettings once = world.theme;
    const QImage look = button.grab().toImage();
    const int pictures = world.pictures.Count(NormalThemePictures);
    applier->ApplyTheme();
    // This compares the twelve 32-bit colour values stored from theme_icon onward, one for each
    // colour key the theme file sets.
    EXPECT_EQ(std::memcmp(&once.theme_icon, &world.theme.theme_icon, sizeof(int32_t) * 12), 0);
    EXPECT_EQ(once.theme_text, world.theme.theme_text);
    // Applying a second time must leave the button's look and the picture count exactly as they
    // were after the first application.
    EXPECT_EQ(button.grab().toImage(), look);
    EXPECT_EQ(world.pictures.Count(NormalThemePictures), pictures);
    EXPECT_EQ(current, "Steady/");
}

TEST_F(Themes, DisabledControlsStayDisabledLookingThroughAThemeChange)
{
    WriteTheme("first", 60);
    WriteTheme("second", 61);
    controls::CommandButton enabled { world.Context() };
    controls::CommandButton disabled { world.Context() };
    controls::OptionBox box { world.Context() };
    disabled.SetEnabled(false);
    box.SetEnabled(false);
    current = "First/";
    auto applier = Applier();
    applier->ApplyTheme();
    current = "Second/";
    applier->ApplyTheme();

    const QColor pitch = ThemeColor(PitchOf(61));
    const QColor shadow = ThemeColor(ShadowOf(61));
    // After the theme change, enabled controls use the new pitch colour while disabled ones use
    // its shadow colour and hide their effect shapes.
    EXPECT_EQ(enabled.CmBLabel.ForeColor(), pitch);
    EXPECT_EQ(disabled.CmBLabel.ForeColor(), shadow);
    EXPECT_EQ(disabled.CmBShape0.BorderColor(), shadow);
    EXPECT_FALSE(disabled.CmBShape4.Visible());
    EXPECT_EQ(box.OpBCaption.ForeColor(), shadow);
    EXPECT_FALSE(box.OpBEffect1.Visible());

    disabled.SetEnabled(true);
    // Enabling a control later picks up the current theme's pitch colour without the theme being
    // applied again.
    EXPECT_EQ(disabled.CmBLabel.ForeColor(), pitch);
}

TEST_F(Themes, ControlsJoinTheRegistryForTheirLifetime)
{
    const int before = world.themedControls.Count();
    {
        controls::CommandButton button { world.Context() };
        controls::OptionBox box { world.Context() };
        // Each control registers when it is built and unregisters when it is destroyed, so the
        // count falls back when the scope ends.
        EXPECT_EQ(world.themedControls.Count(), before + 2);
        EXPECT_TRUE(world.themedControls.Contains(&button));
    }
    EXPECT_EQ(world.themedControls.Count(), before);
    WriteTheme("any", 70);
    // Applying after the controls are gone must reset only the live ones.
    Applier()->ApplyTheme(); // no dangling control is reset
}

class FakeThemed final : public ThemedControl {
public:
    // Counts resets and can run a callback in the middle of a registry walk, to change the
    // registry during ResetAll.
    void ResetControl() override
    {
        ++resets;
        if (onReset)
            onReset();
    }
    int resets = 0;
    std::function<void()> onReset;
};

TEST(ThemedControlRegistry, AWalkSkipsControlsRemovedOnTheWayAndLeavesNewOnesForTheNext)
{
    ThemedControlRegistry registry;
    FakeThemed first, second, third, added;
    for (FakeThemed* control : { &first, &second, &third })
        registry.Register(control);
    // Registering the same control again does not add a second entry.
    registry.Register(&first); // once only
    first.onReset = [&] {
        registry.Unregister(&second);
        registry.Register(&added);
    };
    // During this walk the first control's reset removes the second, which is then skipped, and
    // adds a new one, which waits for the next walk.
    registry.ResetAll();
    EXPECT_EQ(first.resets, 1);
    EXPECT_EQ(second.resets, 0);
    EXPECT_EQ(third.resets, 1);
    EXPECT_EQ(added.resets, 0);
    first.onReset = nullptr;
    registry.ResetAll();
    EXPECT_EQ(added.resets, 1);
    // The final count of three is first, third and added; second was removed and first was never
    // counted twice.
    EXPECT_EQ(registry.Count(), 3);
}

class RecordingWindow : public ThemeWindow {
public:
    explicit RecordingWindow(const controls::CommandButton& button, const ThemeSettings& theme)
        : button(button)
        , theme(theme)
    {
    }
    // By the time the window recolours, the button label must already have the new pitch colour.
    // This shows the controls are reset before the window's own step.
    void RecolorPlainControls() override
    {
        calls << "recolour";
        controlsWereReset = button.CmBLabel.ForeColor() == ThemeColor(theme.theme_pitch);
    }
    void UpdateCommandStates() override { calls << "commands"; }
    QStringList calls;
    bool controlsWereReset = false;

private:
    const controls::CommandButton& button;
    const ThemeSettings& theme;
};

TEST_F(Themes, TheWindowRecoloursAndRecomputesItsCommandsAfterTheControls)
{
    WriteTheme("one", 80);
    WriteTheme("two", 81);
    controls::CommandButton button { world.Context() };
    RecordingWindow window(button, world.theme);
    current = "One/";
    auto applier = Applier(&window);
    applier->ApplyTheme();
    EXPECT_TRUE(window.controlsWereReset);
    applier->NextTheme();
    // Applying and stepping each call the window once, always recolour first and then the command
    // update.
    EXPECT_EQ(window.calls, (QStringList { "recolour", "commands", "recolour", "commands" }));
    EXPECT_TRUE(window.controlsWereReset);
}

} // namespace
