// Applying a language to the main window with the shipped English file: every
// caption filled, the program's own values (commands, pictures, columns, entries)
// in place, a second application changing nothing, a switch to another language
// and back keeping what the user typed and chose, and a first run's defaults.
#include "mainwindow/about_info.h"
#include "mainwindow/language_apply.h"
#include "mainwindow/settings_store.h"
#include "manager_world.h"
#include "platform/webview/web_view.h"

#include <QDir>
#include <QFile>
#include <QImage>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <gtest/gtest.h>

using testing_support::ManagerWorld;

namespace {

// Reads the English language file from the source tree beside the fixtures folder; an unreadable
// file gives an empty array, which SetUp rejects before any test runs.
QByteArray ShippedEnglish()
{
    QFile file(QStringLiteral(BRONTAL_FIXTURES_DIR "/../../data/program/data/languages/english/config0.dat"));
    if (!file.open(QIODevice::ReadOnly))
        return {};
    return file.readAll();
}

// The English file with "X " before every value: a second language that names the same keys.
QByteArray MarkedCopy(const QByteArray& english)
{
    // Builds the copy line by line: empty lines are dropped, a line starting with a single quote
    // or with no '=' after its first character is kept as it is, and any other line gets "X "
    // right after its first '='. For example "key=Idle" becomes "key=X Idle", which is how a later
    // test expects "X Idle".
    QByteArray out;
    for (const QByteArray& line : english.split('\n')) {
        if (line.isEmpty())
            continue;
        QByteArray copy = line;
        // Only the first '=' counts, so a value that itself holds '=' keeps all its text after the
        // inserted mark.
        const int equals = copy.indexOf('=');
        if (!copy.startsWith('\'') && equals > 0)
            copy.insert(equals + 1, "X ");
        out += copy + '\n';
    }
    return out;
}

// Creates the parent folders first, because the temporary folder starts empty. A failed open
// records a fatal failure and returns from this helper only.
void WriteFile(const QString& path, const QByteArray& data)
{
    QDir().mkpath(QFileInfo(path).path());
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(data);
}

// Each test gets a fresh temporary program folder holding two languages, a fresh window world and
// a reader bound to both.
class LanguageApply : public ::testing::Test {
protected:
    // The order matters: the files are written and programFolder is set before the reader is made,
    // because the reader is given the folder, the language name and the text tables when it is
    // built. The login and machine names set here come back in the name drop-down and the
    // first-run server name.
    void SetUp() override
    {
        english = ShippedEnglish();
        ASSERT_FALSE(english.isEmpty());
        const QString root = folder.path() + QStringLiteral("/data/languages/");
        WriteFile(root + QStringLiteral("english/config0.dat"), english);
        WriteFile(root + QStringLiteral("marked/config0.dat"), MarkedCopy(english));
        state().core.programFolder = folder.path() + QLatin1Char('/');
        state().core.loginName = QStringLiteral("ann");
        state().core.machineName = QStringLiteral("workbench");
        reader = std::make_unique<appearance::LanguageReader>(
            state().core.programFolder, state().CurrentLanguageName, state().texts);
    }

    mainwindow::BrontalState& state() { return world.state; }
    mainwindow::Manager& M() { return world.M(); }

    // Names the language, then loads and applies it. A read that fell back to another language
    // would otherwise pass unseen, so both the file status and the fallback flag are checked on
    // every call.
    appearance::LanguageReadResult Apply(const QString& language)
    {
        state().CurrentLanguageName = language;
        appearance::LanguageReadResult result = mainwindow::LoadAndApplyLanguage(M(), *reader);
        EXPECT_EQ(result.file, core::KeyValueFileStatus::Read);
        EXPECT_FALSE(result.fellBack) << language.toStdString();
        return result;
    }

    // Everything the application sets, as text, to compare two states of the window.
    QStringList Snapshot()
    {
        // Every result section, so the sections built before a language change are
        // compared with the language they were given then.
        for (int test = 0; test < mainwindow::counts::Tests; ++test)
            M().BuildResultSection(test);
        // Entries are appended in a fixed order, family by family, so two snapshots can be
        // compared position by position.
        QStringList s;
        for (auto* c : M().LightLabel)
            s << c->Caption();
        for (auto* c : M().FrameLabel)
            s << c->Caption();
        for (auto* c : M().LinkLabel)
            s << c->Caption();
        for (auto* c : M().MenuButton)
            s << c->MuBLabel.Caption();
        for (auto* c : M().OptionBox)
            s << c->Caption();
        for (auto* c : M().CommandButton)
            s << c->Caption();
        for (auto* c : M().FrameButton)
            s << c->Caption();
        // Explorer frames add their Tag as well as their caption, because the language value is
        // kept in the Tag.
        for (auto* c : M().ExplorerFrame)
            s << c->Caption() << c->Tag();
        // The command number is recorded too, so a language change that moved a command would show
        // up as a difference.
        for (auto* c : M().ExplorerButton)
            s << c->ExBLabel.Caption() << QString::number(c->Command());
        for (auto* c : M().ControllerBox)
            s << c->Caption();
        // Both tool bars record caption, command, group start and left edge, so the layout done
        // during application is compared as well.
        for (auto* bar : { &M().ToolButton, &M().OtherTool }) {
            for (auto* c : *bar)
                s << c->Caption() << QString::number(c->Command()) << QString::number(c->NewCategory())
                  << QString::number(c->x());
        }
        for (auto* c : M().FormControl)
            s << c->toolTip();
        // A write box records its text, chosen index, drop-down parent and every drop-down row as
        // "first:second".
        for (auto* c : M().WriteBox) {
            s << c->Text() << QString::number(c->ListIndex()) << c->DropDownParent();
            const core::TextTable& list = c->DropDownList();
            for (int row = 0; row < list.Rows(); ++row)
                s << list.Cell(0, row) + QLatin1Char(':') + list.Cell(1, row);
        }
        // All three list groups are walked, over every possible column rather than only the shown
        // ones.
        for (auto* group : { &M().ComplexList, &M().PlatInfoCplxList, &M().FrameList }) {
            for (auto* list : *group) {
                // A hidden column's head keeps its last caption unseen.
                for (int c = 0; c < controls::ComplexList::MaxColumns; ++c)
                    s << (list->ColumnShown(c) ? list->CxLColHead[size_t(c)]->Caption()
                                               : QStringLiteral("hidden"));
            }
        }
        for (auto* group : { &M().StylishLabel, &M().ScoreLabel }) {
            for (auto* label : *group)
                s << label->Caption() << label->AltCaption();
        }
        for (const QString& text : state().texts.testTexts)
            s << text;
        // Only the first status text is taken here; the window title closes the list.
        s << state().window.StatusTexts[0] << M().windowTitle();
        return s;
    }

    // Sizes are asserted first, so the loop below never reads past the end of the shorter list;
    // each mismatch names its entry.
    static void ExpectSame(const QStringList& now, const QStringList& before)
    {
        ASSERT_EQ(now.size(), before.size());
        for (qsizetype i = 0; i < now.size(); ++i)
            EXPECT_EQ(now[i].toStdString(), before[i].toStdString()) << "entry " << i;
    }

    // Members are destroyed in reverse order: the reader goes first, then the world, and the
    // temporary folder, which is removed last.
    QTemporaryDir folder;
    QByteArray english;
    // The window world is made at 1024 by 768.
    ManagerWorld world { 1024, 768 };
    std::unique_ptr<appearance::LanguageReader> reader;
};

TEST_F(LanguageApply, EveryCaptionTheFileNamesReachesItsControl)
{
    const appearance::LanguageReadResult result = Apply(QStringLiteral("English/"));
    ASSERT_FALSE(result.captions.empty());
    using F = appearance::LanguageFamily;
    // Every caption the reader reports is traced back to the control its family and index name.
    for (const appearance::CaptionSetting& c : result.captions) {
        // The trace gives the family as a number and the caption's index, since the value alone
        // may repeat.
        SCOPED_TRACE(QStringLiteral("%1 %2").arg(int(c.family)).arg(c.index).toStdString());
        EXPECT_FALSE(c.value.isEmpty());
        switch (c.family) {
        case F::LightLabel:
            EXPECT_EQ(M().LightLabel[size_t(c.index)]->Caption(), c.value);
            break;
        case F::FrameLabel:
            // These three frame labels show short texts in place of the file's value, so only
            // their other captions are compared; the next test checks that they are still filled.
            if (c.index != 7 && c.index != 55 && c.index != 64) { // those three take short texts
                EXPECT_EQ(M().FrameLabel[size_t(c.index)]->Caption(), c.value);
            }
            break;
        case F::LinkLabel:
            EXPECT_EQ(M().LinkLabel[size_t(c.index)]->Caption(), c.value);
            break;
        // Menu buttons, option boxes and command buttons are only required to show something, not
        // the file's exact value.
        case F::MenuButton:
            EXPECT_FALSE(M().MenuButton[size_t(c.index)]->MuBLabel.Caption().isEmpty());
            break;
        case F::OptionBox:
            EXPECT_FALSE(M().OptionBox[size_t(c.index)]->Caption().isEmpty());
            break;
        case F::CommandButton:
            EXPECT_FALSE(M().CommandButton[size_t(c.index)]->Caption().isEmpty());
            break;
        case F::ExplorerFrame:
            // The explorer frame's value is compared through its Tag, not its caption.
            EXPECT_EQ(M().ExplorerFrame[size_t(c.index)]->Tag(), c.value);
            break;
        // Any family not listed above is reported as a failure, so a new family needs a case here.
        default:
            ADD_FAILURE() << "a caption of no window family";
        }
    }
}

TEST_F(LanguageApply, TheFixedSetUpFillsEveryCaptionItShows)
{
    // Half the result sections stand before the language is read, half are built after.
    for (int test = 0; test < mainwindow::counts::Tests; test += 2)
        M().BuildResultSection(test);
    // Applying between the two loops checks that sections built either before or after the
    // language is read both end up with captions.
    Apply(QStringLiteral("English/"));
    for (int test = 1; test < mainwindow::counts::Tests; test += 2)
        M().BuildResultSection(test);
    for (int i : { 7, 55, 64 })
        EXPECT_FALSE(M().FrameLabel[size_t(i)]->Caption().isEmpty()) << i;
    for (auto* frame : M().ExplorerFrame)
        EXPECT_FALSE(frame->Caption().isEmpty());
    // Explorer button 17 is left out of the non-empty check.
    for (int b = 0; b < mainwindow::counts::ExplorerButton; ++b) {
        if (b != 17) {
            EXPECT_FALSE(M().ExplorerButton[size_t(b)]->ExBLabel.Caption().isEmpty()) << b;
        }
    }
    for (int p = 0; p < mainwindow::counts::ControllerBox; ++p) {
        // Controller boxes 13, 21 and 22 are left out of the non-empty check.
        if (p != 13 && p != 21 && p != 22) {
            EXPECT_FALSE(M().ControllerBox[size_t(p)]->Caption().isEmpty()) << p;
        }
    }
    for (auto* button : M().FrameButton)
        EXPECT_FALSE(button->Caption().isEmpty());
    for (auto* tool : M().FormControl)
        EXPECT_FALSE(tool->toolTip().isEmpty());
    // Every column the lists are designed with gets a caption and a weight; no more columns show.
    const auto columns = [](const controls::ComplexList* list) {
        int count = 0;
        while (count < controls::ComplexList::MaxColumns && list->ColumnShown(count)) {
            EXPECT_FALSE(list->CxLColHead[size_t(count)]->Caption().isEmpty());
            EXPECT_GT(list->Weight(count), 0);
            ++count;
        }
        return count;
    };
    for (auto* list : M().ComplexList)
        EXPECT_EQ(columns(list), 6);
    EXPECT_EQ(columns(M().PlatInfoCplxList[0]), 6);
    // The session user list shows its first column only: the English file leaves short 23 empty on purpose.
    const std::vector<int> frameListColumns { 2, 1, 2, 3, 2, 2, 3 };
    for (size_t i = 0; i < frameListColumns.size(); ++i)
        EXPECT_EQ(columns(M().FrameList[i]), frameListColumns[i]) << i;
    // The fourth frame list's first column is weighted four times its second.
    EXPECT_EQ(M().FrameList[3]->Weight(0), 4 * M().FrameList[3]->Weight(1));
    for (int test = 0; test < mainwindow::counts::Tests; ++test) {
        EXPECT_FALSE(M().StylishLabel[size_t(test)]->Caption().isEmpty()) << test;
        // Each score label shares its alternative caption with the stylish label of the same test.
        EXPECT_EQ(M().ScoreLabel[size_t(test)]->AltCaption(), M().StylishLabel[size_t(test)]->AltCaption());
    }
    EXPECT_FALSE(state().window.StatusTexts[0].isEmpty());
    // The first status label shows the first status text as the state holds it.
    EXPECT_EQ(M().StatusLabel[0]->Caption(), state().window.StatusTexts[0]);
    EXPECT_EQ(M().windowTitle(), mainwindow::TaskBarTitle);
    // The short texts live only while a language is applied.
    EXPECT_EQ(state().texts.shortTexts, QStringList { QString() });
}

TEST_F(LanguageApply, ToolAndExplorerButtonsCarryTheProgramsCommands)
{
    Apply(QStringLiteral("English/"));
    struct Tool {
        int button;
        int command;
        bool caption;
        bool group;
    };
    // Each entry gives the button number, its command, whether it shows a caption and whether it
    // starts a new group; buttons not listed are not checked here.
    const std::vector<Tool> main { { 0, 10, true, false }, { 1, 11, false, false }, { 3, 17, false, true },
        { 4, 32, false, false }, { 5, 71, true, true }, { 9, 75, true, false }, { 10, 83, false, true },
        { 11, 80, true, false } };
    for (const Tool& t : main) {
        auto* button = M().ToolButton[size_t(t.button)];
        EXPECT_EQ(button->Command(), t.command) << t.button;
        EXPECT_EQ(!button->Caption().isEmpty(), t.caption) << t.button;
        EXPECT_EQ(button->NewCategory(), t.group) << t.button;
    }
    EXPECT_EQ(M().OtherTool[0]->Command(), 9);
    EXPECT_EQ(M().OtherTool[6]->Command(), 20);
    EXPECT_TRUE(M().OtherTool[6]->NewCategory());
    // The tool bars are lined up: each button at the right edge of the one before.
    for (size_t i = 1; i < M().ToolButton.size(); ++i)
        EXPECT_EQ(M().ToolButton[i]->x(), M().ToolButton[i - 1]->x() + M().ToolButton[i - 1]->width());
    // Buttons 2 and 15 share one command, and so do 3 and 22.
    EXPECT_EQ(M().ExplorerButton[2]->Command(), 65);
    EXPECT_EQ(M().ExplorerButton[15]->Command(), 65);
    EXPECT_EQ(M().ExplorerButton[3]->Command(), 60);
    EXPECT_EQ(M().ExplorerButton[22]->Command(), 60);
    EXPECT_EQ(M().ExplorerButton[32]->Command(), 85);
}

TEST_F(LanguageApply, DropDownsAndTestPicturesHoldTheirFixedEntries)
{
    Apply(QStringLiteral("English/"));
    const core::TextTable& users = M().WriteBox[24]->DropDownList();
    // The user-count drop-down holds 16 rows, each showing the numbers 1 to 16 in both columns.
    ASSERT_EQ(users.Rows(), 16);
    for (int row = 0; row < 16; ++row) {
        EXPECT_EQ(users.Cell(0, row), QString::number(row + 1));
        EXPECT_EQ(users.Cell(1, row), QString::number(row + 1));
    }
    const core::TextTable& names = M().WriteBox[6]->DropDownList();
    ASSERT_EQ(names.Rows(), 2);
    // Cells are addressed as column then row: the login name is the first row's first cell and the
    // machine name the second row's second cell.
    EXPECT_EQ(names.Cell(0, 0), QStringLiteral("ann"));
    EXPECT_EQ(names.Cell(1, 1), QStringLiteral("workbench"));
    EXPECT_EQ(M().WriteBox[16]->DropDownList().Rows(), 3);
    EXPECT_EQ(M().WriteBox[17]->DropDownList().Cell(1, 3), QStringLiteral("1"));
    EXPECT_EQ(M().WriteBox[18]->DropDownList().Cell(1, 2), QStringLiteral("2"));
    EXPECT_EQ(M().WriteBox[14]->DropDownParent(), QStringLiteral("sb0"));
    // Write box 13 hides what is typed.
    EXPECT_TRUE(M().WriteBox[13]->WrBText.echoMode() == QLineEdit::Password);
    EXPECT_TRUE(M().FrameList[1]->KeepFocus());
    // Fixed test texts set at fixed places among the test texts, whatever the language.
    EXPECT_EQ(state().texts.testTexts[96], QStringLiteral("18"));
    EXPECT_EQ(state().texts.testTexts[96 + 16], QStringLiteral("24"));
    EXPECT_EQ(state().texts.testTexts[119], QStringLiteral("26"));
}

TEST_F(LanguageApply, DialogPicturesComeFromTheIconsAndTheDataFolder)
{
    // A 12 by 9 bitmap saved as dialog picture 7 in the program folder, so its size can be
    // recognised after application.
    QImage about(12, 9, QImage::Format_RGB32);
    about.fill(Qt::darkCyan);
    ASSERT_TRUE(about.save(mainwindow::DialogPicturePath(state().core.programFolder, 7), "BMP"));
    Apply(QStringLiteral("English/"));
    EXPECT_FALSE(M().FrameImage[0]->Picture().isNull()); // colour icon 16
    EXPECT_EQ(M().FrameImage[10]->Picture().size(), QSize(12, 9)); // graphic7.dat
    // A missing picture file leaves its image empty and the rest of the window set up.
    EXPECT_TRUE(M().FrameImage[1]->Picture().isNull());
    EXPECT_EQ(M().windowTitle(), mainwindow::TaskBarTitle);
}

TEST_F(LanguageApply, DriveListsAndStatusTextAreLeftToTheirOwners)
{
    QStringList calls;
    mainwindow::LanguageApplyHooks hooks;
    // The hooks only record their calls, so the test sees their order and arguments without drives
    // or a status bar.
    hooks.fillDriveLists = [&calls] { calls << QStringLiteral("drives"); };
    hooks.setStatusText = [&calls](int kind, const QString& path) {
        calls << QStringLiteral("status %1 '%2'").arg(kind).arg(path);
    };
    state().CurrentLanguageName = QStringLiteral("English/");
    // Called directly rather than through Apply, so the file-status checks of the helper do not
    // run here.
    mainwindow::LoadAndApplyLanguage(M(), *reader, hooks);
    // The drive lists are filled first, then status text 0 is set with an empty path.
    EXPECT_EQ(calls, (QStringList { QStringLiteral("drives"), QStringLiteral("status 0 ''") }));
}

TEST_F(LanguageApply, ApplyingTwiceEqualsApplyingOnce)
{
    Apply(QStringLiteral("English/"));
    const QStringList once = Snapshot();
    // The second application must change nothing any snapshot entry records.
    Apply(QStringLiteral("English/"));
    ExpectSame(Snapshot(), once);
}

TEST_F(LanguageApply, SwitchingLanguageAndBackKeepsTheUsersTextsAndChoices)
{
    Apply(QStringLiteral("English/"));
    M().WriteBox[6]->SetText(QStringLiteral("Zed the tester"));
    // Pairs of write box and drop-down index chosen before the switch.
    const std::vector<std::pair<int, int>> choices { { 14, 1 }, { 16, 2 }, { 17, 3 }, { 18, 1 }, { 24, 4 } };
    for (const auto& [field, index] : choices)
        M().WriteBox[size_t(field)]->SwitchToIndex(index);
    const QStringList before = Snapshot();
    // The English texts of the chosen entries, recorded before the switch, give the expected texts
    // in the marked language.
    std::vector<QString> englishTexts;
    for (const auto& choice : choices)
        englishTexts.push_back(M().WriteBox[size_t(choice.first)]->Text());

    Apply(QStringLiteral("Marked/"));
    EXPECT_EQ(M().WriteBox[6]->Text(), QStringLiteral("Zed the tester"));
    for (size_t i = 0; i < choices.size(); ++i) {
        const auto [field, index] = choices[i];
        EXPECT_EQ(M().WriteBox[size_t(field)]->ListIndex(), index) << field;
        // Box 24 lists the fixed numbers 1 to 16 rather than language texts, so its text stays the
        // same; every other chosen text gets the "X " mark.
        const QString expected = field == 24 ? englishTexts[i] : QStringLiteral("X ") + englishTexts[i];
        EXPECT_EQ(M().WriteBox[size_t(field)]->Text(), expected) << field;
    }
    EXPECT_TRUE(M().ExplorerFrame[0]->Caption().startsWith(QStringLiteral("X ")));

    // Switching back must restore the whole English snapshot, typed name and choices included.
    Apply(QStringLiteral("English/"));
    ExpectSame(Snapshot(), before);
}

TEST_F(LanguageApply, FirstRunDefaultsReachTheControls)
{
    Apply(QStringLiteral("English/"));
    // The suffix is read after the language is applied and before the defaults, since the defaults
    // use the current language's text.
    const QString suffix = state().texts.LanguageText(mainwindow::ServerNameSuffixText);
    mainwindow::ApplyFirstRunDefaults(M());

    EXPECT_EQ(M().WriteBox[2]->Text(), QStringLiteral("27960"));
    EXPECT_EQ(M().WriteBox[9]->Text(), QStringLiteral("27960"));
    // The server name is the capitalised login name from SetUp followed by the language's suffix.
    EXPECT_EQ(M().WriteBox[1]->Text(), QStringLiteral("Ann") + suffix);
    EXPECT_EQ(M().WriteBox[22]->Text(), QStringLiteral("100"));
    EXPECT_EQ(M().WriteBox[23]->Text(), QStringLiteral("50"));
    // Index 9 in the 16-row user list is the row showing "10".
    EXPECT_EQ(M().WriteBox[24]->ListIndex(), 9);
    EXPECT_EQ(M().WriteBox[24]->Text(), QStringLiteral("10"));
    for (int option : { 0, 6, 7, 8, 9, 10, 11, 17, 19, 23 })
        EXPECT_TRUE(M().OptionBox[size_t(option)]->Value()) << option;
    EXPECT_FALSE(M().OptionBox[18]->Value()); // always connect stays off
    for (int frame : { 0, 1, 2, 3, 5, 6, 8 })
        EXPECT_TRUE(M().ExplorerFrame[size_t(frame)]->ShowPanel()) << frame;
    // The defaults reach the stored settings as well as the controls.
    EXPECT_EQ(state().settings.selectedPort, QStringLiteral("27960"));
    EXPECT_EQ(state().settings.maxGraphUsers, 9);
}

TEST_F(LanguageApply, TheHostDefaultsButtonResetsOnlyTheHostPanel)
{
    Apply(QStringLiteral("English/"));
    M().WriteBox[3]->SetText(QStringLiteral("secret"));
    M().WriteBox[2]->SetText(QStringLiteral("1234"));
    M().WriteBox[22]->SetText(QStringLiteral("300"));
    M().OptionBox[6]->SetValue(false);
    // Page 3 resets the host panel: the password is cleared, the port goes back to 27960 and
    // option 6 is switched back on, while box 22 keeps the 300 typed above.
    mainwindow::ApplyPageDefaults(M(), 3);
    EXPECT_EQ(M().WriteBox[3]->Text(), QString());
    EXPECT_EQ(M().WriteBox[2]->Text(), QStringLiteral("27960"));
    EXPECT_TRUE(M().OptionBox[6]->Value());
    EXPECT_EQ(M().WriteBox[22]->Text(), QStringLiteral("300"));

    const QStringList before = Snapshot();
    // Page 2 has no defaults, so every snapshot entry must stay as it was.
    mainwindow::ApplyPageDefaults(M(), 2); // a panel without defaults
    ExpectSame(Snapshot(), before);
}

// After a switch nothing shown stays in the old language: the run state and the
// connection state in the status bar, and what the web page says in place of a page.
TEST_F(LanguageApply, AfterASwitchTheStatusAndThePageNotesAreInTheNewLanguage)
{
    Apply(QStringLiteral("English/"));
    // As the run and the site client set them.
    state().window.StatusTexts[2] = state().texts.LanguageText(206);
    state().window.StatusTexts[1] = state().texts.LanguageText(39);
    ASSERT_EQ(state().window.StatusTexts[2], "Idle");
    Apply(QStringLiteral("Marked/"));
    // After the switch both the stored texts and the labels showing them carry the marked
    // language's words.
    EXPECT_EQ(state().window.StatusTexts[2], "X Idle");
    EXPECT_EQ(M().StatusLabel[2]->Caption(), "X Idle");
    EXPECT_EQ(state().window.StatusTexts[1], "X Offline");
    EXPECT_EQ(M().StatusLabel[1]->Caption(), "X Offline");

    ASSERT_NE(M().WeBrowser, nullptr);
    // Offline, navigating to a local port gives a notice in place of the page.
    M().WeBrowser->SetOffline(true);
    M().WeBrowser->Navigate(QStringLiteral("http://127.0.0.1:9/"));
    // It says how to go online too, in the language's words.
    EXPECT_EQ(M().WeBrowser->Notice(), state().texts.LanguageText(405) + "\n" + state().texts.LanguageText(700));
    // The leading mark confirms that the notice comes from the marked language, not the English
    // one.
    EXPECT_TRUE(M().WeBrowser->Notice().startsWith("X ")) << M().WeBrowser->Notice().toStdString();
}

} // namespace
