// Construction of the main window's bars: the title bar, menu bar, the two tool
// bars, the status bar, the explorer bar and the pop-ups that float above all.
#include "mainwindow/manager.h"

namespace mainwindow {

namespace {
// Design heights of the header strips in twips, by FormHeader index.
constexpr int32_t HeaderHeight[5] = { 315, 270, 285, 560, 375 };
constexpr int32_t ExplorerWidth = 3360;
constexpr int32_t PageScrollWidth = 255;
constexpr int32_t ToolButtonHeight = 525;

// First button of each explorer frame; the buttons of one frame are consecutive.
constexpr int FirstButtonOfFrame[10] = { 0, 5, 8, 12, 16, 19, 22, 24, 29, 33 };
}

int ExplorerButtonFrame(int button)
{
    for (int frame = 0; frame < 9; ++frame)
        if (button >= FirstButtonOfFrame[frame] && button < FirstButtonOfFrame[frame + 1])
            return frame;
    return -1;
}

void Manager::BuildHeaders()
{
    const auto context = state.ControlContext();
    const auto& px = state.core.pixelTwips;
    for (int i = 0; i < counts::FormHeader; ++i) {
        auto* header = new PlainPanel(state.measurer, this);
        header->setObjectName(QStringLiteral("FormHeader%1").arg(i));
        FormHeader.push_back(header);
    }
    // Top-docked strips, top to bottom: caption, menu, tool bar, tool row.
    int32_t top = 0;
    for (int i : { 0, 2, 3, 4 }) {
        Place(*FormHeader[size_t(i)], 0, top, 15360, HeaderHeight[i]);
        top += HeaderHeight[i];
    }
    Place(*FormHeader[1], 0, 0, 15360, HeaderHeight[1]);

    // Backgrounds lie behind everything else on their strip: created first.
    const int headerOfBackGround[4] = { 2, 3, 1, 4 };
    for (int i = 0; i < counts::FormBackGround; ++i) {
        PlainImage* image = NewImage(FormHeader[size_t(headerOfBackGround[i])], true);
        image->hotSpot.SetTakesMouse(true);
        FormBackGround.push_back(image);
    }

    // Title bar.
    FormImage = NewImage(FormHeader[0], true);
    FormIcon = NewImage(FormHeader[0], false);
    Place(*FormIcon, 30, 30, px.px16, px.px16);
    FormCaption.push_back(NewLabel(FormHeader[0], 330, 45, 6000, 240));
    FormCaption[0]->SetFont(state.theme.theme_font, true);
    for (int i = 0; i < counts::FormControl; ++i) {
        PlainImage* button = NewImage(FormHeader[0], false);
        button->SetTag(QStringLiteral("1"));
        Place(*button, 0, 30, px.px16, px.px16);
        FormControl.push_back(button);
    }

    // Menu bar: the menu titles from the left, the QuickHelp switch at the right end.
    for (int i = 0; i < counts::MenuButton; ++i) {
        auto* button = new controls::MenuButton(context, FormHeader[2]);
        Place(*button, i * 900, 0, 900, HeaderHeight[2]);
        MenuButton.push_back(button);
        connect(button, &controls::MenuButton::SelfAlign, this, [this] {
            int32_t left = 0;
            for (controls::MenuButton* b : MenuButton) {
                Place(*b, left, Twips(*b).y(), Twips(*b).width(), Twips(*b).height());
                left += Twips(*b).width();
            }
        });
    }

    // Status bar: its top edge line, the three cells and the resize grip.
    NormLine.resize(counts::NormLine, nullptr);
    NormLine[2] = NewLine(FormHeader[1]);
    for (int i = 0; i < counts::StatusLabel; ++i) {
        auto* cell = new controls::StatusLabel(context, FormHeader[1]);
        Place(*cell, 0, px.px2, 1500, HeaderHeight[1] - px.px2);
        StatusLabel.push_back(cell);
    }
    FormSlider.push_back(NewImage(FormHeader[1], false));
    Place(*FormSlider[0], 0, 0, 255, HeaderHeight[1]);
    FormSlider[0]->setCursor(Qt::SizeFDiagCursor);
}

void Manager::BuildToolBars()
{
    const auto context = state.ControlContext();
    const auto& px = state.core.pixelTwips;
    controls::ToolButton::Options options;
    options.toolTips = this;
    // Tool bar: separator lines and twelve buttons edge to edge.
    NormLine[0] = NewLine(FormHeader[3]);
    NormLine[1] = NewLine(FormHeader[3]);
    NormLine[0]->hide();
    NormLine[1]->hide();
    for (int i = 0; i < counts::ToolButton; ++i) {
        auto* button = new controls::ToolButton(context, options, FormHeader[3]);
        Place(*button, 0, px.px1 * 2, 600, ToolButtonHeight - px.px1 * 2);
        ToolButton.push_back(button);
    }
    // Tool row: the address box with its caption, then the second tool bar.
    NormLine[3] = NewLine(FormHeader[4]);
    NormLine[4] = NewLine(FormHeader[4]);
    NormLine[9] = NewLine(FormHeader[4]);
    LightLabel.resize(counts::LightLabel, nullptr);
    LightLabel[4] = NewLabel(FormHeader[4], px.px8, 90, 840 - px.px8, 240);
    WriteBox.resize(counts::WriteBox, nullptr);
    WriteBox[0] = new controls::WriteBox(context, FormHeader[4]);
    Place(*WriteBox[0], 840, 60, 4200, 255);
    for (int i = 0; i < counts::OtherTool; ++i) {
        auto* button = new controls::ToolButton(context, options, FormHeader[4]);
        Place(*button, 5160 + i * 360, 30, 360, 315);
        OtherTool.push_back(button);
    }
    OptionBox.resize(counts::OptionBox, nullptr);
    OptionBox[14] = new controls::OptionBox(context, FormHeader[2]);
    Place(*OptionBox[14], 12000, px.px1 * 2, 1500, HeaderHeight[2] - px.px1 * 4);
    LineUpToolbars();
}

void Manager::BuildExplorer()
{
    const auto context = state.ControlContext();
    const auto& px = state.core.pixelTwips;
    ExplorerHolder = new controls::ExplorerHolder(context, state.core.screenExtent, *this, this);
    Place(*ExplorerHolder, 0, 1535, ExplorerWidth, 4000);
    for (int i = 0; i < counts::ExplorerFrame; ++i) {
        auto* frame = new controls::ExplorerFrame(context, ExplorerHolder);
        frame->setObjectName(QStringLiteral("ExplorerFrame%1").arg(i));
        ExplorerFrame.push_back(frame);
    }
    for (int i = 0; i < counts::ExplorerButton; ++i) {
        const int frame = ExplorerButtonFrame(i);
        auto* button = new controls::ExplorerButton(context, ExplorerFrame[size_t(frame)]);
        button->SetTag(QString::number(frame));
        Place(*button, px.px8, 0, 2000, 300);
        ExplorerButton.push_back(button);
    }
    // Button 17 has no command in the design: it stays hidden.
    ExplorerButton[17]->hide();
    VScrollButton.resize(counts::VScrollButton, nullptr);
    VScrollButton[0] = new controls::VScrollButton(context, ExplorerHolder);
    Place(*VScrollButton[0], ExplorerWidth - PageScrollWidth, 0, PageScrollWidth, 4000);
    VScrollButton[0]->hide();
    VScrollButton[1] = new controls::VScrollButton(context, this);
    Place(*VScrollButton[1], 0, 1535, PageScrollWidth, 4000);
    VScrollButton[1]->hide();
}

void Manager::BuildPopups()
{
    const auto context = state.ControlContext();
    for (int i = 0; i < counts::MenuBox; ++i) {
        auto* box = new controls::MenuBox(context, this, this);
        box->SetTag(QStringLiteral("-1"));
        box->hide();
        MenuBox.push_back(box);
    }
    WriteBoxList = new controls::WriteBoxList(context, this, this);
    WriteBoxList->hide();
    for (int i = 0; i < counts::WriteBox; ++i)
        if (WriteBox[size_t(i)])
            WriteBoxList->Serve(*WriteBox[size_t(i)], i);
    ToolTipBox = new controls::ToolTipBox(context, this);
    ToolTipBox->hide();
    // The bars and dialog frames stay above the pages, the pop-ups above them all.
    for (PlainPanel* header : FormHeader)
        header->raise();
    ExplorerHolder->raise();
    VScrollButton[1]->raise();
    for (controls::ControllerBox* frame : ControllerBox)
        frame->raise();
    for (controls::MenuBox* box : MenuBox)
        box->raise();
    WriteBoxList->raise();
    ToolTipBox->raise();
}

} // namespace mainwindow
