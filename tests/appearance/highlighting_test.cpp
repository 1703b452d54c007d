// Hover highlights against a fake window: the exclusive rule per family, the open
// menu's button, switching off by kind, closing the pop-ups and the light labels.
#include "appearance/highlighting.h"

#include "controls/command_button.h"
#include "controls/complex_list.h"
#include "controls/vscroll_button.h"
#include "support/control_fixture.h"

#include <QImage>
#include <array>
#include <gtest/gtest.h>
#include <map>
#include <memory>
#include <vector>

using namespace appearance;

namespace {

// SetImHigh counts writes, while ForceLooseFocus clears high through its own counter. This lets a
// test tell a change made through the setter from a forced release.
class FakeHover final : public HoverTarget {
public:
    bool ImHigh() const override { return high; }
    void SetImHigh(bool value) override
    {
        high = value;
        ++writes;
    }
    bool IsVisible() const override { return visible; }
    void ForceLooseFocus() override
    {
        high = false;
        ++forced;
    }
    bool high = false;
    bool visible = true;
    int writes = 0;
    int forced = 0;
};

class FakeCaptionButton : public CaptionButtonTarget {
public:
    QString Tag() const override { return tag; }
    void SetTag(const QString& value) override { tag = value; }
    void SetPicture(const QPixmap& value) override { picture = value; }
    // Tests compare it after the Highlighter has written "0" or "1" to it.
    QString tag = "1"; // as designed
    QPixmap picture;
};

class FakeMenuBox : public MenuBoxTarget {
public:
    bool IsVisible() const override { return visible; }
    QString Tag() const override { return tag; }
    void HideMenu() override { visible = false; }
    void HideFocus() override { ++focusHidden; }
    bool visible = false;
    // Holds the index of the menu button whose menu is open, as a string; "-1" names no button.
    QString tag = "-1";
    int focusHidden = 0;
};

class FakeDropDown : public PopupListTarget {
public:
    bool IsVisible() const override { return visible; }
    void Hide() override
    {
        visible = false;
        ++hides;
    }
    bool visible = false;
    int hides = 0;
};

// Stores whatever colour the Highlighter picks for this label's tag.
class FakeLightLabel final : public LightLabelTarget {
public:
    explicit FakeLightLabel(QString tag)
        : tag(std::move(tag))
    {
    }
    QString Tag() const override { return tag; }
    void SetForeColor(const QColor& value) override { colour = value; }
    QString tag;
    QColor colour;
};

// Sizes as the main window is designed.
const std::map<HoverFamily, int> FamilySizes = {
    { HoverFamily::ExplorerButton, 33 },
    { HoverFamily::MenuButton, 8 },
    { HoverFamily::ExplorerFrame, 9 },
    { HoverFamily::ToolButton, 12 },
    { HoverFamily::OtherTool, 8 },
    { HoverFamily::CommandButton, 65 },
    { HoverFamily::FrameButton, 2 },
    { HoverFamily::OptionBox, 24 },
    { HoverFamily::ResultList, 24 },
    { HoverFamily::FrameList, 7 },
    { HoverFamily::PlatformList, 1 },
    { HoverFamily::ChatBox, 1 },
    { HoverFamily::ScrollBar, 2 },
};

class FakeWindow : public HighlightWindow {
public:
    FakeWindow()
    {
        // Each family gets owned members plus a separate pointer list. A test can replace the
        // pointers the Highlighter sees, as AdapterDrivesARealButton does, while Highlighted and
        // Writes keep reading the owned objects.
        for (const auto& [family, size] : FamilySizes) {
            auto& members = owned[family];
            for (int i = 0; i < size; ++i) {
                members.push_back(std::make_unique<FakeHover>());
                pointers[family].push_back(members.back().get());
            }
        }
        for (auto& button : captionButtons)
            captionPointers.push_back(&button);
        // Five labels in this order. LightLabelsTakeTheirColourFromTheirTag expects the invert
        // colour for the first, the shadow colour for "False", and the pitch colour for "True",
        // the empty tag and "1".
        for (const char* tag : { "\xc2\xa1", "False", "True", "", "1" })
            lightLabels.push_back(std::make_unique<FakeLightLabel>(QString::fromUtf8(tag)));
        for (auto& label : lightLabels)
            lightPointers.push_back(label.get());
    }

    std::span<HoverTarget* const> Family(HoverFamily family) override { return pointers[family]; }
    std::span<CaptionButtonTarget* const> CaptionButtons() override { return captionPointers; }
    std::span<LightLabelTarget* const> LightLabels() override { return lightPointers; }
    MenuBoxTarget* MenuBox(int index) override
    {
        // 0 is the main menu, 1 the submenu, and every other index has no menu.
        return index == 0 ? &mainMenu : index == 1 ? &submenu : nullptr;
    }
    PopupListTarget* DropDownList() override { return &dropDown; }
    void HideToolTip() override { ++toolTipHides; }

    FakeHover& At(HoverFamily family, int index) { return *owned[family][size_t(index)]; }
    // Reports the indices whose high flag is set, e.g. {3} after SetToolButtonHighlight(3).
    std::vector<int> Highlighted(HoverFamily family)
    {
        std::vector<int> on;
        for (size_t i = 0; i < owned[family].size(); ++i)
            if (owned[family][i]->high)
                on.push_back(int(i));
        return on;
    }
    int Writes(HoverFamily family)
    {
        int total = 0;
        for (const auto& member : owned[family])
            total += member->writes;
        return total;
    }
    // Sets the flags directly and resets the write counts, so a later Writes total counts only the
    // Highlighter's own changes.
    void HighlightEveryFamily()
    {
        for (auto& [family, members] : owned)
            for (auto& member : members) {
                member->high = true;
                member->writes = 0;
            }
    }

    std::map<HoverFamily, std::vector<std::unique_ptr<FakeHover>>> owned;
    std::map<HoverFamily, std::vector<HoverTarget*>> pointers;
    std::array<FakeCaptionButton, 5> captionButtons;
    std::vector<CaptionButtonTarget*> captionPointers;
    std::vector<std::unique_ptr<FakeLightLabel>> lightLabels;
    std::vector<LightLabelTarget*> lightPointers;
    FakeMenuBox mainMenu;
    FakeMenuBox submenu;
    FakeDropDown dropDown;
    int toolTipHides = 0;
};

// A 2×2 grey picture; Shade reads its red channel back, so Swatch(104) gives 104.
QPixmap Swatch(int shade)
{
    QImage image(2, 2, QImage::Format_RGB32);
    image.fill(QColor(shade, shade, shade));
    return QPixmap::fromImage(image);
}

class Highlighting : public ::testing::Test {
protected:
    FakeWindow window;
    ThemeSettings theme = testing_support::SampleTheme();
    PictureLoader pictures;
    bool startingUp = false;
    // Declared after the members it is given, so they exist before it.
    // NothingIsClearedWhileStartingUp changes startingUp after construction and relies on the
    // Highlighter reading the current value.
    Highlighter highlighter { window, theme, pictures, startingUp };

    void SetUp() override
    {
        // Picture k of list 0 is shade k, of list 1 shade 100 + k.
        for (int k = 1; k <= 9; ++k) {
            // The pictures are added in order, so number k of each list is the one added at step
            // k.
            pictures.Add(NormalThemePictures, Swatch(k));
            pictures.Add(HighlightedThemePictures, Swatch(100 + k));
        }
    }
    static int Shade(const QPixmap& picture)
    {
        // -1 marks a button that was never given a picture.
        return picture.isNull() ? -1 : qRed(picture.toImage().pixel(0, 0));
    }
};

TEST_F(Highlighting, ASecondCallWithTheSameIndexWritesNothing)
{
    highlighter.SetToolButtonHighlight(3);
    EXPECT_EQ(window.Highlighted(HoverFamily::ToolButton), std::vector<int> { 3 });
    // The first call writes to exactly one element; the repeat at 747 writes nothing, so the total
    // stays 1.
    EXPECT_EQ(window.Writes(HoverFamily::ToolButton), 1);
    highlighter.SetToolButtonHighlight(3);
    EXPECT_EQ(window.Writes(HoverFamily::ToolButton), 1);
}

TEST_F(Highlighting, OneElementPerFamilyAndOtherFamiliesUntouched)
{
    // Set directly, so it counts no write; 758 checks that the tool-button calls never touched
    // this family.
    window.At(HoverFamily::OptionBox, 4).high = true;
    highlighter.SetToolButtonHighlight(5);
    highlighter.SetToolButtonHighlight(3);
    EXPECT_EQ(window.Highlighted(HoverFamily::ToolButton), std::vector<int> { 3 });
    EXPECT_EQ(window.Highlighted(HoverFamily::OptionBox), std::vector<int> { 4 });
    EXPECT_EQ(window.Writes(HoverFamily::OptionBox), 0);

    // -1 and numbers that name no element switch the family off.
    highlighter.SetToolButtonHighlight(12);
    EXPECT_TRUE(window.Highlighted(HoverFamily::ToolButton).empty());
    // 64 is the last of the 65 command buttons, so this highlights it before -1 clears it.
    highlighter.SetCommandButtonHighlight(64);
    highlighter.SetCommandButtonHighlight(-1);
    EXPECT_TRUE(window.Highlighted(HoverFamily::CommandButton).empty());
}

TEST_F(Highlighting, TheButtonOfTheOpenMenuKeepsItsHighlight)
{
    window.HighlightEveryFamily();
    window.mainMenu.tag = "2";
    // All 8 menu buttons start lit; -1 clears every button but 2, the open menu's. With 5, the
    // result is {2, 5}.
    highlighter.SetMenuButtonHighlight(-1);
    EXPECT_EQ(window.Highlighted(HoverFamily::MenuButton), std::vector<int> { 2 });
    highlighter.SetMenuButtonHighlight(5);
    EXPECT_EQ(window.Highlighted(HoverFamily::MenuButton), (std::vector<int> { 2, 5 }));
    // With no menu open, -1 clears the whole family.
    window.mainMenu.tag = "-1";
    highlighter.SetMenuButtonHighlight(-1);
    EXPECT_TRUE(window.Highlighted(HoverFamily::MenuButton).empty());
}

TEST_F(Highlighting, CaptionBarButtonsSwapPicturesByTheirTag)
{
    highlighter.ClearHighlights(KeepNothing); // what start-up does once the window shows
    // Button i shows picture i + 3, from the highlighted list only when i is the index given.
    // Button 1 thus gets highlighted picture 4 (shade 104) and tag "1"; the others get normal
    // pictures 3, 5, 6 and 7 and tag "0".
    highlighter.SetFormControlHighlight(1);
    std::vector<int> shades;
    QStringList tags;
    for (const auto& button : window.captionButtons) {
        shades.push_back(Shade(button.picture));
        tags << button.tag;
    }
    EXPECT_EQ(shades, (std::vector<int> { 3, 104, 5, 6, 7 }));
    EXPECT_EQ(tags, (QStringList { "0", "1", "0", "0", "0" }));
}

// One row per keep kind, stating which families and pop-up parts survive ClearHighlights.
struct KeepCase {
    const char* name;
    int keepKind;
    bool listsKept;
    bool platformKept;
    bool chatKept;
    bool toolTipKept;
    bool menuItemKept;
};

// gtest prints a parameter with this, so failures name the case.
void PrintTo(const KeepCase& c, std::ostream* os)
{
    *os << c.name;
}

class ClearByKind : public Highlighting, public ::testing::WithParamInterface<KeepCase> { };

TEST_P(ClearByKind, LeavesOnlyTheKindKept)
{
    const KeepCase& c = GetParam();
    window.HighlightEveryFamily();
    window.mainMenu.visible = true;
    window.At(HoverFamily::ResultList, 7).visible = false; // a hidden list is left alone
    window.At(HoverFamily::ScrollBar, 1).visible = false; // a hidden scroll bar is not
    highlighter.ClearHighlights(c.keepKind);

    for (HoverFamily family :
        { HoverFamily::ExplorerButton, HoverFamily::MenuButton, HoverFamily::ExplorerFrame,
            HoverFamily::ToolButton, HoverFamily::OtherTool, HoverFamily::CommandButton,
            HoverFamily::FrameButton, HoverFamily::OptionBox, HoverFamily::ScrollBar })
        EXPECT_TRUE(window.Highlighted(family).empty()) << int(family);
    // The hidden scroll bar is released once through ForceLooseFocus rather than through
    // SetImHigh.
    EXPECT_EQ(window.At(HoverFamily::ScrollBar, 1).forced, 1);

    const auto listsOn = window.Highlighted(HoverFamily::ResultList);
    // List member 7 is hidden and keeps its highlight, so 1 stays lit even when lists are not
    // kept; 24 when they are.
    EXPECT_EQ(listsOn.size(), c.listsKept ? 24u : 1u);
    EXPECT_EQ(window.Highlighted(HoverFamily::FrameList).size(), c.listsKept ? 7u : 0u);
    EXPECT_EQ(window.Highlighted(HoverFamily::PlatformList).size(), c.platformKept ? 1u : 0u);
    EXPECT_EQ(window.Highlighted(HoverFamily::ChatBox).size(), c.chatKept ? 1u : 0u);
    EXPECT_EQ(window.toolTipHides, c.toolTipKept ? 0 : 1);
    EXPECT_EQ(window.mainMenu.focusHidden, c.menuItemKept ? 0 : 1);
}

INSTANTIATE_TEST_SUITE_P(Highlighting, ClearByKind,
    ::testing::Values(KeepCase { "nothing", KeepNothing, false, false, false, false, false },
        KeepCase { "lists", KeepLists, true, false, false, false, false },
        KeepCase { "platform_list", KeepPlatformList, false, true, false, false, false },
        KeepCase { "chat_box", KeepChatBox, false, false, true, false, false },
        KeepCase { "tooltip", KeepToolTip, false, false, false, true, false },
        KeepCase { "menu_item", KeepMenuItem, false, false, false, false, true },
        KeepCase { "unknown_kind", 9, false, false, false, false, false }),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(Highlighting, NothingIsClearedWhileStartingUp)
{
    window.HighlightEveryFamily();
    // Set after construction; the Highlighter sees it at call time.
    startingUp = true;
    highlighter.ClearHighlights(KeepNothing);
    // Every member of every family keeps its highlight.
    for (const auto& [family, size] : FamilySizes)
        EXPECT_EQ(int(window.Highlighted(family).size()), size);
    EXPECT_EQ(window.toolTipHides, 0);
    // The routines of each family have no such guard.
    highlighter.SetOptionBoxHighlight(-1);
    EXPECT_TRUE(window.Highlighted(HoverFamily::OptionBox).empty());
}

TEST_F(Highlighting, ClosePopups)
{
    // Hide is counted only for a visible drop-down, so 0 here.
    highlighter.ClosePopups(); // nothing open: nothing changes
    EXPECT_EQ(window.dropDown.hides, 0);
    EXPECT_FALSE(window.mainMenu.visible || window.submenu.visible);

    window.dropDown.visible = window.mainMenu.visible = window.submenu.visible = true;
    highlighter.ClosePopups();
    EXPECT_FALSE(window.dropDown.visible || window.mainMenu.visible || window.submenu.visible);
}

TEST_F(Highlighting, OnlyTheInnermostOpenMenuLosesItsItemHighlight)
{
    window.mainMenu.visible = true;
    // Only the main menu is open, so it loses its item highlight.
    highlighter.HideMenuFocus();
    EXPECT_EQ(window.mainMenu.focusHidden, 1);
    window.submenu.visible = true;
    // With the submenu open it is the innermost one, so it alone is hit and the main menu's count
    // stays 1.
    highlighter.HideMenuFocus();
    EXPECT_EQ(window.mainMenu.focusHidden, 1);
    EXPECT_EQ(window.submenu.focusHidden, 1);
    window.mainMenu.visible = window.submenu.visible = false;
    // With no menu open nothing is hidden, and the total stays at 2.
    highlighter.HideMenuFocus();
    EXPECT_EQ(window.mainMenu.focusHidden + window.submenu.focusHidden, 2);
}

TEST_F(Highlighting, LightLabelsTakeTheirColourFromTheirTag)
{
    highlighter.RecolorLightLabels();
    std::vector<QColor> colours;
    for (const auto& label : window.lightLabels)
        colours.push_back(label->colour);
    const QColor pitch = ThemeColor(theme.theme_pitch);
    EXPECT_EQ(colours,
        (std::vector<QColor> {
            ThemeColor(theme.theme_invert), ThemeColor(theme.theme_shadow), pitch, pitch, pitch }));
}

// Real controls built in a ControlWorld, driven through the adapters the main window uses.
TEST_F(Highlighting, AdapterDrivesARealButton)
{
    testing_support::ControlWorld world;
    controls::CommandButton button { world.Context() };
    HoverAdapter<controls::CommandButton> adapter(button);
    adapter.SetImHigh(true);
    EXPECT_TRUE(button.ImHigh());
    adapter.ForceLooseFocus();
    EXPECT_FALSE(adapter.ImHigh());
    // The button was never shown, so the adapter reports it as not visible.
    EXPECT_FALSE(adapter.IsVisible());

    // A hidden scroll bar still lets go of its highlight; a hidden list keeps its own.
    controls::VScrollButton bar { world.Context() };
    controls::ComplexList list { world.Context() };
    bar.SetImHigh(true);
    list.SetImHigh(true);
    ScrollBarHoverAdapter<controls::VScrollButton> barAdapter(bar);
    HoverAdapter<controls::ComplexList> listAdapter(list);
    // Only the Highlighter's pointer lists are replaced; the owned objects of these families stay
    // as they are.
    window.pointers[HoverFamily::ScrollBar] = { &barAdapter };
    window.pointers[HoverFamily::ResultList] = { &listAdapter };
    // The scroll bar, though hidden, is released through its adapter, while the hidden list keeps
    // its highlight (919).
    highlighter.ClearHighlights(KeepNothing);
    EXPECT_FALSE(bar.ImHigh());
    EXPECT_TRUE(list.ImHigh());
}

} // namespace
