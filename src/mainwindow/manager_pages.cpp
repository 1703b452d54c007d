// Construction of the six pages: the chat page, the score lists, the graphs, the
// platform list and the web page's place (page 5 has no panel).
#include "mainwindow/manager.h"
#include "mainwindow/text_fields.h"
#include "mainwindow/window_hover.h"

#include <array>
#include <initializer_list>

namespace mainwindow {

namespace {
// How long a help program started from a page counts as starting.
constexpr int HelpStartingMs = 5000;
} // namespace

void Manager::BuildPages()
{
    const auto context = state.ControlContext();
    const auto& px = state.core.pixelTwips;
    for (int i = 0; i < counts::SimpleBox; ++i) {
        auto* panel = new controls::SimpleBox(context, this);
        panel->setObjectName(QStringLiteral("SimpleBox%1").arg(i));
        panel->hide();
        connect(panel, &controls::SimpleBox::MakeVisible, panel,
            [panel](bool visible) { panel->setVisible(visible); });
        SimpleBox.push_back(panel);
    }

    // Page 0: the chat transcript, the chat mode above the user list, and the input strip.
    WriteBox.resize(counts::WriteBox, nullptr);
    FrameList.resize(counts::FrameList, nullptr);
    ChatterBox.push_back(new controls::ChatterBox(context, SimpleBox[0]));
    WriteBox[14] = new controls::WriteBox(context, SimpleBox[0]);
    Place(*WriteBox[14], 0, 0, 2775, 300);
    FrameList[1] = new controls::ComplexList(context, FittingList(), SimpleBox[0]);
    FormContainer.push_back(new PlainPanel(state.measurer, SimpleBox[0]));
    Place(*FormContainer[0], 0, 0, 6000, 450);
    WriteBox[5] = new controls::WriteBox(context, FormContainer[0]);
    Place(*WriteBox[5], px.px8, 90, 3000, 270);
    for (int i = 0; i < counts::FrameButton; ++i) {
        auto* button = new controls::CommandButton(context, FormContainer[0]);
        Place(*button, 3500 + i * 1300, 60, 1200, 330);
        FrameButton.push_back(button);
    }

    // Pages 1 and 2: one section per test, built when the test has a result.
    ScoreLabel.assign(counts::Tests, nullptr);
    ComplexList.assign(counts::Tests, nullptr);
    StylishLabel.assign(counts::Tests, nullptr);
    GraphBox.assign(counts::Tests, nullptr);

    // Page 3: the platform list; page 4: the web page.
    PlatInfoCplxList.push_back(new controls::ComplexList(context, FittingList(), SimpleBox[3]));
    WeBrowser = new platform::webview::WebView(*webTransfer, SimpleBox[4]);
    WeBrowser->setObjectName(QStringLiteral("WeBrowser"));
    // The engine starts, and the start page loads, when the web page is first shown.
    WeBrowser->SetLoadWhenShown(true);
    // The address field of page 4 names what the view shows (a page or the
    // address it could not show), as it would after typing it.
    connect(WeBrowser, &platform::webview::WebView::NavigateComplete, this, [this](const QUrl& address) {
        // A question link opens the help program's question page; the view goes back to the page before.
        if (QuestionLink(address, address.isLocalFile())) {
            if (!shownWebAddress.isEmpty())
                WeBrowser->Navigate(shownWebAddress);
            return;
        }
        shownWebAddress = address.isLocalFile() ? address.toLocalFile() : address.toString();
        if (state.window.CurrentPage == WebPage)
            WriteBox[AddressField]->ShowUnchosen(shownWebAddress);
    });
    // A frame of a page completes a navigation too: a question link there opens the question page.
    connect(WeBrowser, &platform::webview::WebView::FrameComplete, this,
        [this](const QUrl& address, bool localPage) { QuestionLink(address, localPage); });
}

bool Manager::QuestionLink(const QUrl& address, bool localPage)
{
    // Only the program's own pages ask: never a page of the web or its frames.
    if (!localPage || !address.toString().toLower().contains(QLatin1String("qrv_class")))
        return false;
    // Once a navigation however many frames ask, and not again while the one started is starting.
    if (questionNavigation == WeBrowser->Navigation() || helpStartTimer->Running())
        return true;
    questionNavigation = WeBrowser->Navigation();
    helpStartTimer->SetInterval(HelpStartingMs);
    LaunchHelp(3);
    return true;
}

void Manager::BuildResultSection(int test)
{
    if (test < 0 || test >= counts::Tests || ComplexList[size_t(test)])
        return;
    const auto context = state.ControlContext();
    const auto& px = state.core.pixelTwips;
    const size_t n = size_t(test);
    // A title over a list on page 1, over a chart on page 2; hidden until laid out.
    const auto newTitle = [&](QWidget* page) {
        auto* title = new controls::StylishLabel(context, page);
        Place(*title, px.px16, 0, 6000, 4 * px.px8 - px.px4);
        title->hide();
        return title;
    };
    auto* title = ScoreLabel[n] = newTitle(SimpleBox[1]);
    auto* list = ComplexList[n] = new controls::ComplexList(context, FittingList(), SimpleBox[1]);
    auto* graphTitle = StylishLabel[n] = newTitle(SimpleBox[2]);
    auto* graph = GraphBox[n] = new controls::GraphBox(context, SimpleBox[2]);
    list->hide();
    graph->hide();

    // Dressed as the theme and the language in force dressed the rest of the window.
    for (controls::SkinnedControl* control : std::initializer_list<controls::SkinnedControl*> { title, list, graphTitle, graph })
        control->ResetControl();
    if (n < resultSectionTexts.titles.size()) {
        const auto& t = resultSectionTexts.titles[n];
        for (controls::StylishLabel* label : { title, graphTitle })
            label->LabelProperty(t.caption, t.altCaption, t.picture);
    }
    list->Setup_Cols_Headers(resultSectionTexts.columns);
    SyncGraphOptions();

    ConnectResultSection(test);
    if (hover)
        hover->AddAll(appearance::HoverFamily::ResultList, std::array { list });
    SetTabOrder();
}

} // namespace mainwindow
