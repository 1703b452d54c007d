// Building the help window: the caption strip, the tool bar, the side panel, the
// page view, the question form and the wait panel, at their designed places.
#include "help/manager.h"

#include "platform/forms/units.h"

#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTextBrowser>
#include <cmath>

namespace help {

namespace {

// The window's first inner size, as designed.
constexpr int32_t DesignWidth = 9885;
// All sizes here are in twips; Place and resize turn them into pixels.
constexpr int32_t DesignHeight = 7815;
constexpr int32_t ToolButtonTop = 15;
constexpr int32_t ToolButtonHeight = 555;
constexpr int32_t WaitPanelWidth = 4800;
constexpr int32_t WaitPanelHeight = 2100;

} // namespace

// Delegates with default (empty) services, so the registry, random source and timer factory are
// all absent.
Manager::Manager(Quorva& state, QWidget* parent)
    : Manager(state, Services {}, parent)
{
}

Manager::Manager(Quorva& state, Services services, QWidget* parent)
    : Form(state.measurer, true, parent)
    , state(state)
    , services(std::move(services))
    , navigator(*this)
{
    setObjectName(QStringLiteral("QuorvaManager"));
    setWindowTitle(HelpWindowTitle);
    setMouseTracking(true);
    // The build order is required. The tool bar sits on FormHeader[1], which the caption strip
    // creates. The question form uses SimpleBox[1] from the page view and sizes FrameImage. The
    // wait panel fills FrameImage[2] and appends FrameLabel[5] after the side panel's labels. The
    // highlighting step needs all the buttons and lists to exist already.
    BuildCaptionStrip();
    BuildToolBar();
    BuildSidePanel();
    BuildPageView();
    BuildQuestionForm();
    BuildWaitPanel();
    BuildHighlighting();
    // The timer comes from the services' factory when one is given; otherwise it is a platform
    // timer parented to this window.
    Timer.push_back(
        this->services.timers ? this->services.timers() : std::make_unique<platform::forms::Timer>(this));
    ConnectChrome();
    ConnectEvents();
    resize(platform::forms::TwipsToPixels(DesignWidth, Tpp()),
        platform::forms::TwipsToPixels(DesignHeight, Tpp()));
}

Manager::~Manager()
{
    // The controls go after the window's own members: none of their last signals
    // may reach the window, nor the highlight adapters reach them.
    for (QObject* child : findChildren<QObject*>())
        QObject::disconnect(child, nullptr, this, nullptr);
    // These hold raw pointers to the adapters. The adapters themselves are owned by the adapter
    // vectors.
    toolHover.clear();
    buttonHover.clear();
    listHover.clear();
}

void Manager::Place(QWidget& control, int32_t left, int32_t top, int32_t width, int32_t height) const
{
    // Converts a twip rectangle to pixels using the current twips-per-pixel, then sets it as the
    // control's geometry.
    control.setGeometry(platform::forms::TwipsRectToPixels(QRectF(left, top, width, height), Tpp()));
}

QRect Manager::Twips(const QWidget& control) const
{
    const QRect g = control.geometry();
    const double tpp = Tpp();
    // The inverse of Place: pixels times twips-per-pixel, rounded. With Tpp 15, a 10-pixel width
    // becomes 150 twips.
    auto t = [tpp](int pixels) { return int(std::lround(pixels * tpp)); };
    return QRect(t(g.x()), t(g.y()), t(g.width()), t(g.height()));
}

int Manager::ScaleWidthTwips() const
{
    return int(std::lround(ScaleWidth()));
}

int Manager::ScaleHeightTwips() const
{
    return int(std::lround(ScaleHeight()));
}

HelpLabel* Manager::NewLabel(QWidget* parent, int32_t left, int32_t top, int32_t width, int32_t height)
{
    // The label is owned by its parent widget and placed in twips.
    auto* label = new HelpLabel(state.measurer, parent);
    Place(*label, left, top, width, height);
    return label;
}

// Keeps the label's position. The width becomes the rounded-up text width plus one pixel in twips,
// and the height becomes the text height but never less than 195. Text measuring 1000.2 by 180
// gives a width of 1001 + px1 and a height of 195.
void Manager::AutoSize(HelpLabel& label)
{
    const QSizeF size = label.text.TextSize();
    const QRect r = Twips(label);
    Place(label, r.x(), r.y(), int32_t(std::ceil(size.width())) + state.values.pixelTwips.px1,
        std::max(int32_t(std::ceil(size.height())), int32_t(195)));
}

void Manager::BuildCaptionStrip()
{
    const auto& px = state.values.pixelTwips;
    for (int i = 0; i < counts::FormHeader; ++i) {
        auto* header = new HelpPanel(state.measurer, this);
        header->setObjectName(QStringLiteral("FormHeader%1").arg(i));
        header->setMouseTracking(true);
        FormHeader.push_back(header);
    }
    // Header 0 is the caption strip and header 1 the tool bar strip.
    Place(*FormHeader[0], 0, 0, DesignWidth, CaptionStripHeight);
    Place(*FormHeader[1], 0, ToolbarStripTop, DesignWidth, ToolbarStripHeight);

    FormImage = new HelpImage(state.measurer, true, FormHeader[0]);
    Place(*FormImage, 0, 0, DesignWidth, CaptionStripHeight);
    FormIcon = new HelpImage(state.measurer, false, FormHeader[0]);
    // The icon is 16×16 pixels, expressed in twips, at 30/30.
    Place(*FormIcon, 30, 30, px.px16, px.px16);
    FormCaption.push_back(NewLabel(FormHeader[0], 330, 45, 6000, 240));
    FormCaption[0]->SetFont(state.theme.theme_font, true);
    // The caption passes the mouse to the caption picture behind it.
    FormCaption[0]->setAttribute(Qt::WA_TransparentForMouseEvents);
    for (int i = 0; i < counts::FormControl; ++i) {
        auto* button = new HelpImage(state.measurer, false, FormHeader[0]);
        button->setObjectName(QStringLiteral("FormControl%1").arg(i));
        // Tag "0" makes RecolorPlainControls take the normal picture for this button.
        button->SetTag(QStringLiteral("0"));
        button->setToolTip(CaptionButtonTips[i]);
        // Every caption button starts at left 0.
        Place(*button, 0, 30, px.px16, px.px16);
        // The first two belong to Brontal's caption bar; here they stay hidden.
        button->setVisible(i >= 2);
        FormControl.push_back(button);
    }
}

void Manager::BuildToolBar()
{
    const auto context = state.ControlContext();
    const auto& px = state.values.pixelTwips;
    FormBackGround.push_back(new HelpImage(state.measurer, true, FormHeader[1]));
    // The tool bar background itself receives mouse input.
    FormBackGround[0]->hotSpot.SetTakesMouse(true);
    Place(*FormBackGround[0], 0, 0, DesignWidth, ToolbarStripHeight);
    controls::ToolButton::Options options;
    options.helpProgram = true;
    for (int i = 0; i < counts::ToolButton; ++i) {
        auto* button = new controls::ToolButton(context, options, FormHeader[1]);
        button->setObjectName(QStringLiteral("ToolButton%1").arg(i));
        // Every button starts at the same place, 600 twips wide. Load calls LineUpHelpToolbar
        // later.
        Place(*button, 15, ToolButtonTop, 600, ToolButtonHeight);
        ToolButton.push_back(button);
    }
    // Button 6 carries no command: it takes no room in the row.
    ToolButton[6]->hide();
    Place(*ToolButton[6], 15, ToolButtonTop, 0, ToolButtonHeight);
    NormLine.push_back(new HelpLine(state.measurer, FormHeader[1]));
    // A one-pixel line along the bottom edge of the tool bar strip.
    Place(*NormLine[0], 0, ToolbarStripHeight - px.px1, DesignWidth, px.px1);
}

void Manager::BuildSidePanel()
{
    const auto context = state.ControlContext();
    controls::ExplorerHolder::Options holderOptions;
    holderOptions.helpProgram = true;
    ExplorerHolder
        = new controls::ExplorerHolder(context, state.values.screenExtent, *this, holderOptions, this);
    ExplorerHolder->setObjectName(QStringLiteral("ExplorerHolder"));
    // The side panel starts directly below the tool bar strip and stays hidden until it is shown.
    Place(*ExplorerHolder, 0, ToolbarStripTop + ToolbarStripHeight, SidePanelDesignWidth, 6000);
    ExplorerHolder->hide();

    const SideRects design = DesignSideRects();
    controls::ComplexList::Options listOptions;
    listOptions.helpProgram = true;
    for (int i = 0; i < counts::ComplexList; ++i) {
        auto* list = new controls::ComplexList(context, listOptions, ExplorerHolder);
        list->setObjectName(QStringLiteral("ComplexList%1").arg(i));
        ComplexList.push_back(list);
    }
    controls::WriteBox::Options boxOptions;
    boxOptions.helpProgram = true;
    for (int i = 0; i < counts::WriteBox; ++i) {
        auto* box = new controls::WriteBox(context, boxOptions, ExplorerHolder);
        box->setObjectName(QStringLiteral("WriteBox%1").arg(i));
        WriteBox.push_back(box);
    }
    controls::CommandButton::Options buttonOptions;
    buttonOptions.helpProgram = true;
    for (int i = 0; i < counts::CommandButton; ++i) {
        auto* button = new controls::CommandButton(context, buttonOptions, ExplorerHolder);
        button->setObjectName(QStringLiteral("CommandButton%1").arg(i));
        CommandButton.push_back(button);
    }
    // One label fewer than the count: the wait panel appends the last one as FrameLabel[5].
    for (int i = 0; i < counts::FrameLabel - 1; ++i)
        FrameLabel.push_back(NewLabel(ExplorerHolder, 0, 0, 0, 195));
    // The captions of the two views are headings.
    FrameLabel[0]->SetTag(QStringLiteral("1"));
    FrameLabel[3]->SetTag(QStringLiteral("1"));
    FrameLabel[1]->SetTag(QStringLiteral("1"));

    // Places a side control at its rectangle from DesignSideRects.
    auto place = [&](QWidget& control, SideControl which) {
        const QRect& r = design[size_t(which)];
        Place(control, r.x(), r.y(), r.width(), r.height());
    };
    place(*FrameLabel[3], help::FrameLabel3);
    place(*WriteBox[1], help::WriteBox1);
    place(*FrameLabel[4], help::FrameLabel4);
    place(*ComplexList[1], help::ComplexList1);
    place(*CommandButton[2], help::CommandButton2);
    place(*FrameLabel[0], help::FrameLabel0);
    place(*WriteBox[0], help::WriteBox0);
    place(*CommandButton[0], help::CommandButton0);
    place(*CommandButton[1], help::CommandButton1);
    place(*FrameLabel[1], help::FrameLabel1);
    place(*FrameLabel[2], help::FrameLabel2);
    place(*ComplexList[0], help::ComplexList0);
}

void Manager::BuildPageView()
{
    const auto context = state.ControlContext();
    for (int i = 0; i < counts::SimpleBox; ++i) {
        auto* box = new controls::SimpleBox(context, this);
        box->setObjectName(QStringLiteral("SimpleBox%1").arg(i));
        // Every box covers the same area below the tool bar. Box 0 holds the page view and box 1,
        // hidden, holds the question form.
        Place(*box, 0, ToolbarStripTop + ToolbarStripHeight, DesignWidth, 6000);
        SimpleBox.push_back(box);
    }
    SimpleBox[1]->hide();
    WebBrowser = new HelpPageView(SimpleBox[0]);
    WebBrowser->setObjectName(QStringLiteral("WebBrowser0"));
    // Links are the program's to follow: the page view keeps no history of its own.
    WebBrowser->setMouseTracking(true);
}

void Manager::BuildQuestionForm()
{
    QWidget* panel = SimpleBox[1];
    const QuestionRects design = DesignQuestionRects();
    // Filled with nulls first so the labels can be set by index. Here 0 to 2 form the header band
    // and 3 to 7 label the text boxes.
    DiffLabel.resize(counts::DiffLabel, nullptr);
    // The header band across the top, with its title, second line and picture on it.
    DiffLabel[0] = NewLabel(panel, 0, 0, 15360, 615);
    // Tag "2" gives the band the theme colour, and RecolorPlainControls also fills it with the
    // shade colour.
    DiffLabel[0]->SetTag(QStringLiteral("2"));
    DiffLabel[1] = NewLabel(panel, 840, 90, 8000, 240);
    DiffLabel[1]->SetTag(QStringLiteral("1"));
    DiffLabel[2] = NewLabel(panel, 840, 345, 9000, 240);
    // Entries 0 and 2 are filled, the second by BuildWaitPanel; entry 1 stays null here.
    FrameImage.resize(counts::FrameImage, nullptr);
    FrameImage[0] = new HelpImage(state.measurer, false, panel);
    Place(*FrameImage[0], 120, 0, 600, 600);

    // Boxes 0 to 2 are single-line, and the rest are multi-line. TextBoxText and SetTextBoxText
    // use the same split.
    for (int i = 0; i < 3; ++i) {
        auto* box = new QLineEdit(panel);
        box->setObjectName(QStringLiteral("TextBox%1").arg(i));
        const QRect& r = design[size_t(TextBox0 + i)];
        Place(*box, r.x(), r.y(), r.width(), r.height());
        LineBox.push_back(box);
    }
    for (int i = 3; i < counts::TextBox; ++i) {
        auto* box = new QPlainTextEdit(panel);
        box->setObjectName(QStringLiteral("TextBox%1").arg(i));
        const QRect& r = design[size_t(TextBox0 + i)];
        Place(*box, r.x(), r.y(), r.width(), r.height());
        TextArea.push_back(box);
    }
    // Each box's label, 30 twips below the box's top.
    for (int i = 3; i <= 7; ++i) {
        // Label i belongs to box i − 3. It starts at 240 and ends 120 twips before the box: a box
        // at x 2000 gives a label 1640 twips wide.
        const QRect& box = design[size_t(TextBox0 + i - 3)];
        DiffLabel[size_t(i)] = NewLabel(panel, 240, box.y() + 30, box.x() - 240 - 120, 240);
    }
    for (int i = 0; i < counts::Commander; ++i) {
        auto* button = new QPushButton(panel);
        button->setObjectName(QStringLiteral("Commander%1").arg(i));
        const QRect& r = design[size_t(Commander0 + i)];
        Place(*button, r.x(), r.y(), r.width(), r.height());
        Commander.push_back(button);
    }
}

void Manager::BuildWaitPanel()
{
    const auto context = state.ControlContext();
    controls::ControllerBox::Options options;
    options.programIcon = this;
    auto* panel = new controls::ControllerBox(context, options, this);
    panel->setObjectName(QStringLiteral("ControllerBox0"));
    // The wait panel is 4800×2100 at the origin and hidden. Its label sits at 1200/900, 3300 wide,
    // with its picture to the left.
    Place(*panel, 0, 0, WaitPanelWidth, WaitPanelHeight);
    panel->hide();
    ControllerBox.push_back(panel);
    FrameLabel.push_back(NewLabel(panel, 1200, 900, WaitPanelWidth - 1500, 600));
    FrameLabel[5]->SetWordWrap(true);
    FrameImage[2] = new HelpImage(state.measurer, false, panel);
    Place(*FrameImage[2], 240, 840, 960, 960);
}

// Each button and list gets a hover adapter owned here. The plain pointer lists give the
// highlighter the spans that Family returns. The highlighter is built last, once every list is
// filled.
void Manager::BuildHighlighting()
{
    for (controls::ToolButton* button : ToolButton) {
        toolAdapters.push_back(std::make_unique<appearance::HoverAdapter<controls::ToolButton>>(*button));
        toolHover.push_back(toolAdapters.back().get());
    }
    for (controls::CommandButton* button : CommandButton) {
        buttonAdapters.push_back(
            std::make_unique<appearance::HoverAdapter<controls::CommandButton>>(*button));
        buttonHover.push_back(buttonAdapters.back().get());
    }
    for (controls::ComplexList* list : ComplexList) {
        listAdapters.push_back(std::make_unique<appearance::HoverAdapter<controls::ComplexList>>(*list));
        listHover.push_back(listAdapters.back().get());
    }
    for (HelpImage* button : FormControl)
        captionButtons.push_back(button);
    highlighter = std::make_unique<appearance::Highlighter>(
        *this, state.theme, state.pictures, state.values.StartingUp);
}

std::span<appearance::HoverTarget* const> Manager::Family(appearance::HoverFamily family)
{
    // Any family not listed gets an empty span.
    switch (family) {
    case appearance::HoverFamily::OtherTool:
        return toolHover;
    case appearance::HoverFamily::OptionBox:
        return buttonHover;
    case appearance::HoverFamily::FrameList:
        return listHover;
    default:
        return {};
    }
}

std::span<appearance::CaptionButtonTarget* const> Manager::CaptionButtons()
{
    return captionButtons;
}

QString Manager::TextBoxText(int index) const
{
    // Indexes 0 to 2 read a single-line box, and indexes from 3 read TextArea[index − 3]; index 4,
    // for example, reads TextArea[1]. Any index out of range gives an empty string.
    if (index >= 0 && index < 3)
        return LineBox[size_t(index)]->text();
    if (index >= 3 && index < counts::TextBox)
        return TextArea[size_t(index - 3)]->toPlainText();
    return {};
}

void Manager::SetTextBoxText(int index, const QString& text)
{
    // Uses the same index split as TextBoxText; any index out of range changes nothing.
    if (index >= 0 && index < 3)
        LineBox[size_t(index)]->setText(text);
    else if (index >= 3 && index < counts::TextBox)
        TextArea[size_t(index - 3)]->setPlainText(text);
}

} // namespace help
