// The geometry of the help window's four views, without widgets: the page area
// from the window's size, the tool bar strip and the side panel; which panels and
// side-panel controls show in each view and where they go; and the tool buttons
// lined up side by side. Everything is in twips.
#pragma once

#include "core/pixel_twips.h"

#include <QRect>
#include <array>
#include <cstdint>
#include <vector>

namespace help {

// The page area of the help window.
struct ContentArea {
    int32_t ContentTop = 0;
    int32_t ContentLeft = 0;
    int32_t ContentWidth = 0;
    int32_t ContentHeight = 0;
    bool operator==(const ContentArea&) const = default;
};

// The side panel's controls, by their names in the window.
enum SideControl : int {
    FrameLabel3, // caption of the index view
    WriteBox1, // index lookup box
    FrameLabel4, // number of indexed pages
    ComplexList1, // page-index list
    CommandButton2, // opens the selected index entry
    FrameLabel0, // caption of the search box
    WriteBox0, // search words
    CommandButton0, // runs the search
    CommandButton1, // opens the selected result
    FrameLabel1, // caption of the result list
    FrameLabel2, // number of results
    ComplexList0, // result list
    SideControlCount,
};

// The question form's controls whose place depends on the panel's size.
enum QuestionControl : int {
    TextBox0,
    TextBox1,
    TextBox2, // subject
    TextBox3, // the question
    TextBox4, // the system description
    DiffLabel7, // label of TextBox4
    Commander0, // send
    Commander1, // clear
    QuestionControlCount,
};

using SideRects = std::array<QRect, SideControlCount>;
using QuestionRects = std::array<QRect, QuestionControlCount>;

// Designed places: side-panel controls relative to the panel, question-form
// controls relative to the question panel. Auto-sized labels get the given widths.
SideRects DesignSideRects(int32_t frameLabel2Width = 0, int32_t frameLabel4Width = 0);
QuestionRects DesignQuestionRects();

// The help window's designed furniture.
inline constexpr int32_t CaptionStripHeight = 315;
inline constexpr int32_t ToolbarStripTop = 315;
inline constexpr int32_t ToolbarStripHeight = 585;
inline constexpr int32_t SidePanelDesignWidth = 3435;

// Rounded to the nearest whole number, halves to even.
ContentArea PlaceHelpPanels(bool sidePanelVisible, double sidePanelWidth, double toolbarTop,
    double toolbarHeight, double innerWidth, double innerHeight);

struct HelpLayoutInput {
    int currentView = 0;
    double innerWidth = 0; // the window's inner size
    double innerHeight = 0;
    double toolbarTop = ToolbarStripTop;
    double toolbarHeight = ToolbarStripHeight;
    int32_t sidePanelWidth = SidePanelDesignWidth;
    int32_t sidePanelUseable = SidePanelDesignWidth; // the width less the drag bar
    core::PixelTwips px;
    // The controls' places as they stand (a layout starts from the last one).
    SideRects side = DesignSideRects();
    QuestionRects question = DesignQuestionRects();
};

struct HelpLayout {
    ContentArea area;
    bool sidePanelVisible = false;
    bool pagePanelVisible = true;
    bool questionPanelVisible = false;
    // Nothing below this was worked out: the window is narrower than the side
    // panel, and the panels keep their previous places.
    bool stopped = false;
    QRect sidePanel; // left 0, from ContentTop down to the bottom edge
    QRect pagePanels; // both page panels, shown or hidden
    QRect browser; // inside the page panel, its border outside the panel
    int pressedCommand = 0; // the view button shown sunken: CurrentView + 3
    std::array<bool, SideControlCount> sideVisible {};
    SideRects side;
    QuestionRects question;
};

HelpLayout LayoutHelpView(const HelpLayoutInput& input);

// The lefts of the tool buttons: the first keeps its own, each later one starts
// where the one before it ends.
std::vector<int32_t> LineUpHelpToolbar(const std::vector<int32_t>& lefts, const std::vector<int32_t>& widths);

} // namespace help
