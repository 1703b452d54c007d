// Pages, explorer frames per page, the tip of the day and the status bar: the
// panel, tab and colour of each page, the refresh that runs on every call, the
// frames whose Tags name the page, tips wrapping round and each kind of status text.
#include "controls/explorer_frame.h"
#include "controls/simple_box.h"
#include "controls/status_label.h"
#include "controls/tool_button.h"
#include "mainwindow/pages_status.h"
#include "support/control_fixture.h"

#include <QLabel>
#include <gtest/gtest.h>

#include <string>
#include <vector>

using testing_support::ControlWorld;

namespace {

// Stores each host call's name in order so tests can compare the exact sequence. LayoutExplorer
// adds its mode to the name. backColour stays an invalid QColor until SetWindowBackColor is
// called.
struct RecordingPageHost : mainwindow::PageHost {
    std::vector<std::string> calls;
    QColor backColour;
    void LayoutCurrentPage() override { calls.push_back("LayoutCurrentPage"); }
    void UpdateCommandStates() override { calls.push_back("UpdateCommandStates"); }
    void LayoutExplorer(int mode) override { calls.push_back("LayoutExplorer " + std::to_string(mode)); }
    void FillJumpList() override { calls.push_back("FillJumpList"); }
    void SetWindowBackColor(const QColor& colour) override
    {
        calls.push_back("SetWindowBackColor");
        backColour = colour;
    }
};

class PagesTest : public ::testing::Test {
protected:
    ControlWorld world;
    RecordingPageHost host;
    mainwindow::WindowValues values;
    appearance::TextTables texts;
    QWidget window;
    mainwindow::PageControls controls;
    std::unique_ptr<mainwindow::Pages> pages;

    // Every control is parented to window, and Pages is built last, once the lists are complete.
    void SetUp() override
    {
        // There are five panels, for pages 0 to 4 only, so page 5 shows none of them.
        for (int i = 0; i < 5; ++i) {
            auto* panel = new controls::SimpleBox(world.Context(), &window);
            // The window shows and hides a panel when it asks.
            QObject::connect(panel, &controls::SimpleBox::MakeVisible, panel, &QWidget::setVisible);
            controls.panels.push_back(panel);
        }
        for (int i = 0; i < 12; ++i)
            controls.toolButtons.push_back(new controls::ToolButton(world.Context(), &window));
        for (int i = 0; i < 9; ++i)
            controls.explorerFrames.push_back(new controls::ExplorerFrame(world.Context(), &window));
        for (int i = 0; i < 3; ++i) {
            auto* label = new controls::StatusLabel(world.Context(), &window);
            // Size is given in twips: 6000 wide and 270 high.
            label->MoveTwips(0, 0, 6000, 270);
            controls.statusLabels.push_back(label);
        }
        tipHeading = new QLabel(&window);
        tipText = new QLabel(&window);
        controls.tipHeading = tipHeading;
        controls.tipText = tipText;
        window.resize(800, 600);
        // The window is shown so that a child's isVisible can become true at all.
        window.show();
        pages = std::make_unique<mainwindow::Pages>(controls, values, texts, world.theme, host);
    }

    controls::SimpleBox& Panel(int i) { return *controls.panels[size_t(i)]; }
    QLabel* tipHeading = nullptr;
    QLabel* tipText = nullptr;
    // Page tabs start at tool button 5, so pages 0 to 4 use buttons 5 to 9.
    controls::ToolButton& Tab(int page) { return *controls.toolButtons[size_t(5 + page)]; }
    // These are the three calls that close every ShowPage, in this order.
    std::vector<std::string> Refresh() const
    {
        return { "UpdateCommandStates", "LayoutExplorer 0", "FillJumpList" };
    }
};

class ShowPageTable : public PagesTest, public ::testing::WithParamInterface<int> { };

TEST_P(ShowPageTable, ShowsThePanelPressesTheTabAndColoursTheWindow)
{
    const int page = GetParam();
    // The test starts from another page: page 0 when testing page 5, and page 5 otherwise.
    values.CurrentPage = page == 5 ? 0 : 5;
    // Start from another page's look, as after a real switch.
    Panel(page == 5 ? 0 : 1).SetShowThis(true);
    Tab(page == 5 ? 0 : 1).SetSunken(true);

    pages->ShowPage(page);

    EXPECT_EQ(values.CurrentPage, page);
    for (int i = 0; i < 5; ++i) {
        EXPECT_EQ(Panel(i).ShowThis(), i == page) << "panel " << i;
        EXPECT_EQ(Panel(i).isVisible(), i == page) << "panel " << i;
        EXPECT_EQ(Tab(i).Sunken(), i == page) << "tab " << i;
    }
    // Page 5 colours the window with the shadow colour and every other page with light.
    const int32_t expected = page == 5 ? world.theme.theme_shadow : world.theme.theme_light;
    EXPECT_EQ(host.backColour, appearance::ThemeColor(expected));
    // A real switch lays out the page and sets the colour before the refresh.
    std::vector<std::string> calls { "LayoutCurrentPage", "SetWindowBackColor" };
    for (const std::string& call : Refresh())
        calls.push_back(call);
    EXPECT_EQ(host.calls, calls);
}

INSTANTIATE_TEST_SUITE_P(Pages, ShowPageTable, ::testing::Range(0, 6));

// Asking for the current page again skips the layout and the colour. It leaves the panels and tabs
// as they were, so tab 3 stays sunken.
TEST_F(PagesTest, TheCurrentPageAgainOnlyRefreshes)
{
    values.CurrentPage = 2;
    Panel(2).SetShowThis(true);
    Tab(2).SetSunken(true);
    Tab(3).SetSunken(true); // whatever the tabs show stays
    pages->ShowPage(2);
    EXPECT_TRUE(Panel(2).ShowThis());
    EXPECT_TRUE(Tab(3).Sunken());
    EXPECT_FALSE(host.backColour.isValid());
    EXPECT_EQ(host.calls, Refresh());
}

TEST_F(PagesTest, ANumberThatNamesNoPageOnlyRefreshes)
{
    values.CurrentPage = 1;
    // All three numbers fall outside 0 to 5, so the current page stays 1 and only the refresh
    // runs.
    for (int n : { -1, 6, 12 }) {
        host.calls.clear();
        pages->ShowPage(n);
        EXPECT_EQ(values.CurrentPage, 1);
        EXPECT_EQ(host.calls, Refresh());
    }
}

struct FrameTagCase {
    const char* tag;
    std::vector<bool> shownOnPage; // pages 0 to 5
};

class PageFramesTable : public PagesTest, public ::testing::WithParamInterface<FrameTagCase> { };

// Each digit in the tag names a page the frame shows on: "013" shows it on pages 0, 1 and 3. An
// empty tag shows it nowhere.
TEST_P(PageFramesTable, AFrameShowsOnThePagesItsTagNames)
{
    controls::ExplorerFrame& frame = *controls.explorerFrames[4];
    frame.SetTag(QString::fromUtf8(GetParam().tag));
    for (int page = 0; page < 6; ++page) {
        values.CurrentPage = page;
        pages->ShowPageFrames();
        EXPECT_EQ(frame.isVisible(), GetParam().shownOnPage[size_t(page)]) << "page " << page;
    }
}

const FrameTagCase frameTagCases[] = {
    { "013", { true, true, false, true, false, false } },
    { "", { false, false, false, false, false, false } },
    { "012345", { true, true, true, true, true, true } },
    { "5", { false, false, false, false, false, true } },
};

INSTANTIATE_TEST_SUITE_P(Tags, PageFramesTable, ::testing::ValuesIn(frameTagCases));

// Switching runs the frame check for the new page: on page 4, frame 0 (tag "0") hides and frame 1
// (tag "34") shows.
TEST_F(PagesTest, ShowPageShowsTheFramesOfTheNewPage)
{
    controls.explorerFrames[0]->SetTag(QStringLiteral("0"));
    controls.explorerFrames[1]->SetTag(QStringLiteral("34"));
    values.CurrentPage = 0;
    pages->ShowPage(4);
    EXPECT_FALSE(controls.explorerFrames[0]->isVisible());
    EXPECT_TRUE(controls.explorerFrames[1]->isVisible());
}

TEST_F(PagesTest, TipsWrapRoundToTheFirst)
{
    // The heading counts from 1 as "TIP: n of total". Calling NextTip past the last tip sets
    // tipIndex back to 0. The third tip's markup must be shown as plain text.
    texts.tipTexts = QStringList { "First tip.", "Second tip.", "<b>Third</b> tip." };
    texts.tipIndex = 0;
    pages->ShowTip();
    EXPECT_EQ(tipHeading->text(), QStringLiteral("TIP: 1 of 3"));
    EXPECT_EQ(tipText->text(), QStringLiteral("First tip."));

    pages->NextTip();
    pages->NextTip();
    EXPECT_EQ(tipHeading->text(), QStringLiteral("TIP: 3 of 3"));
    EXPECT_EQ(tipText->text(), QStringLiteral("<b>Third</b> tip."));
    EXPECT_EQ(tipText->textFormat(), Qt::PlainText); // shown as it stands

    pages->NextTip();
    EXPECT_EQ(texts.tipIndex, 0);
    EXPECT_EQ(tipHeading->text(), QStringLiteral("TIP: 1 of 3"));
    EXPECT_EQ(tipText->text(), QStringLiteral("First tip."));
}

TEST_F(PagesTest, ALanguageWithoutTipsShowsOneEmptyTip)
{
    // After the reset the language has no tips, and index 7 names none. The heading still reads 1
    // of 1, with empty text.
    texts.ResetForLanguage();
    texts.tipIndex = 7;
    pages->ShowTip();
    EXPECT_EQ(tipHeading->text(), QStringLiteral("TIP: 1 of 1"));
    EXPECT_EQ(tipText->text(), QString());
}

struct StatusCase {
    const char* name;
    int kind;
    const char* before;
    const char* path;
    const char* after;
};

class StatusTextTable : public PagesTest, public ::testing::WithParamInterface<StatusCase> { };

TEST_P(StatusTextTable, ComposesStatusTextZeroAndShowsIt)
{
    const StatusCase& c = GetParam();
    texts.SetLanguageText(30, QStringLiteral("Ready"));
    texts.SetLanguageText(257, QStringLiteral("English"));
    texts.SetLanguageText(32, QStringLiteral("Saving"));
    texts.SetLanguageText(33, QStringLiteral("done."));
    texts.SetLanguageText(34, QStringLiteral("Opening"));
    // Cells 1 and 2 hold fixed texts to show that every cell's tooltip is refreshed while only
    // cell 0 changes.
    values.StatusTexts = { QString::fromUtf8(c.before), QStringLiteral("Offline"), QStringLiteral("Idle") };

    pages->SetStatusText(c.kind, QString::fromUtf8(c.path));

    EXPECT_EQ(values.StatusTexts[0], QString::fromUtf8(c.after));
    EXPECT_EQ(controls.statusLabels[0]->ToolTipText(), QString::fromUtf8(c.after));
    EXPECT_EQ(controls.statusLabels[1]->ToolTipText(), QStringLiteral("Offline"));
    EXPECT_EQ(controls.statusLabels[2]->ToolTipText(), QStringLiteral("Idle"));
}

// Kind 0 ignores the path and joins texts 30 and 257 with " - ". Kinds 1 and 3 keep only the file
// name, case unchanged, and add a trailing space. Kind 2 appends text 33 to whatever is there,
// with no space. Kind 7 leaves the text as it was.
const StatusCase statusCases[] = {
    { "LanguageApplied", 0, "old", "/ignored/Path.bnt", "Ready - English" },
    { "SavingNamesTheFile", 1, "old", "/home/Ann/Results/Friday.BNT", "Saving Friday.BNT " },
    { "DoneAppends", 2, "Saving Friday.BNT ", "/ignored", "Saving Friday.BNT done." },
    { "DoneAppendsToAnyText", 2, "Ready - English", "", "Ready - Englishdone." },
    { "OpeningNamesTheFile", 3, "old", "/tmp/Mixed Case.bnt", "Opening Mixed Case.bnt " },
    { "OtherKindsChangeNothing", 7, "kept", "/x/y.bnt", "kept" },
};

INSTANTIATE_TEST_SUITE_P(Status, StatusTextTable, ::testing::ValuesIn(statusCases),
    [](const ::testing::TestParamInfo<StatusCase>& info) { return std::string(info.param.name); });

TEST_F(PagesTest, RefreshCopiesAllThreeTextsIntoTheStatusCells)
{
    values.StatusTexts
        = { QStringLiteral("Hosting on port 27960"), QStringLiteral("Online"), QStringLiteral("Running") };
    // Unlike SetStatusText, which the table test checks through tooltips, this checks each label's
    // caption.
    pages->RefreshStatusBar();
    EXPECT_EQ(controls.statusLabels[0]->Caption(), QStringLiteral("Hosting on port 27960"));
    EXPECT_EQ(controls.statusLabels[1]->Caption(), QStringLiteral("Online"));
    EXPECT_EQ(controls.statusLabels[2]->Caption(), QStringLiteral("Running"));
}

} // namespace
