// Where each area and each page's controls go whenever the main window is
// resized, a page is shown, results arrive or the explorer bar changes width.
// Every length is a 32-bit count of twips: a maximised window on a wide screen
// passes what 16 bits can hold.
#include "mainwindow/manager.h"

#include "core/rounding.h"
#include "core/text_fitting.h"

#include <QResizeEvent>
#include <cmath>

namespace mainwindow {

// The base Form handler runs first; the layout pass then reads the window's new scale width and
// height.
void Manager::resizeEvent(QResizeEvent* event)
{
    Form::resizeEvent(event);
    Form_Resize_Now();
}

// A call made while a pass is running returns at once, because WindowMoveBusy stays set until the
// last step. The order matters. Docks and strips come first, because the content area is derived
// from them. Page, explorer, toolbar and status bar come next, and layoutDone is set last. The
// status label's CaptionChanged handler checks layoutDone before it re-lays the status bar.
void Manager::Form_Resize_Now()
{
    auto& window = state.window;
    if (window.WindowMoveBusy)
        return;
    window.WindowMoveBusy = true;
    const auto& px = state.core.pixelTwips;
    const int32_t scaleWidth = ScaleWidthTwips();
    const int32_t scaleHeight = ScaleHeightTwips();

    // The strips docked at the top follow the width; the explorer bar and the page
    // scroll bar fill the height between the tool row and the status bar.
    for (int i : { 0, 2, 3, 4 }) {
        const QRect r = Twips(*FormHeader[size_t(i)]);
        Place(*FormHeader[size_t(i)], 0, r.y(), scaleWidth, r.height());
    }
    const int32_t statusHeight = Twips(*FormHeader[1]).height();
    Place(*FormHeader[1], 0, scaleHeight - statusHeight, scaleWidth, statusHeight);
    const QRect row = Twips(*FormHeader[4]);
    // The dock starts at the bottom edge of FormHeader[4]. Its height is clamped to 0 when the
    // window is shorter than the header rows plus the status bar.
    const int32_t dockTop = row.y() + row.height();
    const int32_t dockHeight = std::max<int32_t>(0, scaleHeight - dockTop - statusHeight);
    Place(*ExplorerHolder, 0, dockTop, Twips(*ExplorerHolder).width(), dockHeight);
    const int32_t scrollWidth = Twips(*VScrollButton[1]).width();
    Place(*VScrollButton[1], scaleWidth - scrollWidth, dockTop, scrollWidth, dockHeight);

    // This must follow the docking above, because the content area reads the explorer holder's
    // width, the page scroll bar and the header and status heights.
    ComputeContentArea();
    const QRect grip = Twips(*FormSlider[0]);
    Place(*FormSlider[0], scaleWidth - grip.width(), grip.y(), grip.width(), grip.height());
    Form_Caption_Refresh();
    const QRect bar = Twips(*VScrollButton[0]);
    // The inner bar keeps its place and width and takes the content height just computed.
    Place(*VScrollButton[0], bar.x(), bar.y(), bar.width(), window.contentArea.ContentHeight);

    // The QuickHelp switch sits at the right end of the menu bar unless the menu
    // titles reach into its place. Its width follows its caption in the font of
    // the theme now shown.
    OptionBox[14]->Auto_Ret();
    // Worked example: with scaleWidth 9600, a width of 1200 and px2 30, x is 8370. The switch
    // moves only if the menu's right edge is below 8370; otherwise it keeps its previous place.
    const QRect quickHelp = Twips(*OptionBox[14]);
    const int32_t x = scaleWidth - quickHelp.width() - px.px2;
    const QRect lastMenu = Twips(*MenuButton[7]);
    if (lastMenu.x() + lastMenu.width() < x)
        Place(*OptionBox[14], x, quickHelp.y(), quickHelp.width(), quickHelp.height());

    Align_Form_Controls();
    LayoutCurrentPage();
    LayoutExplorer(0);
    PlaceToolbarForWindowState();
    LayoutStatusBar();
    layoutDone = true;
    window.WindowMoveBusy = false;
}

// The width is the largest of three values: the menu row's right end plus 2 pixels, the widest of
// the three dialog frames, and the wrapped question text with its offset. The height is the tool
// row's bottom, plus the tallest frame, plus the status bar.
QSize Manager::MinimumWindowSize() const
{
    const auto& px = state.core.pixelTwips;
    const QRect lastMenu = Twips(*MenuButton[size_t(counts::MenuButton - 1)]);
    int32_t width = lastMenu.x() + lastMenu.width() + px.px2;
    int32_t tallest = 0;
    for (const int n : { ExitFrame, PromptFrame, MessageFrame }) {
        const QSize design = DesignFrameSize(n);
        width = std::max(width, int32_t(design.width()));
        tallest = std::max(tallest, int32_t(design.height()));
    }
    // The question box's text wraps at a fixed width right of its icon.
    width = std::max(width, MessageWrapWidth + Twips(*FrameLabel[25]).x() + px.px16);
    // A question is centred on the page area, between the address bar and the status bar.
    const QRect row = Twips(*FormHeader[4]);
    const int32_t height = row.y() + row.height() + tallest + Twips(*FormHeader[1]).height();
    const double tpp = Tpp();
    // Twips are converted to pixels rounding up, so the minimum never cuts off content. At tpp 15,
    // 9000 twips gives 600 pixels and 9001 gives 601.
    return QSize(int(std::ceil(width / tpp)), int(std::ceil(height / tpp)));
}

void Manager::KeepMinimumSize() { setMinimumSize(MinimumWindowSize()); }

// The content starts right of the explorer holder. The page scroll bar's width is subtracted only
// while the bar is visible within this window, so callers must set its visibility before calling
// this.
void Manager::ComputeContentArea()
{
    auto& area = state.window.contentArea;
    const QRect holder = Twips(*ExplorerHolder);
    area.ContentLeft = holder.width();
    area.ContentWidth = ScaleWidthTwips() - holder.width()
        - (VScrollButton[1]->isVisibleTo(this) ? Twips(*VScrollButton[1]).width() : 0);
    const QRect row = Twips(*FormHeader[4]);
    area.ContentTop = row.y() + row.height();
    area.ContentHeight = ScaleHeightTwips() - area.ContentTop - Twips(*FormHeader[1]).height();
}

void Manager::Form_Caption_Refresh()
{
    const QRect button = Twips(*FormControl[0]);
    const QRect caption = Twips(*FormCaption[0]);
    // Worked example: with the button at x 8000, width 400 and px8 120, the limit is 7480. The
    // caption text is fitted to that width with an ellipsis, while the label itself stretches up
    // to the button's left edge.
    const int32_t limit = button.x() - button.width() - state.core.pixelTwips.px8;
    const QString fitted = core::FitWithEllipsis(state.measurer, state.window.WindowTitle, std::max(0, limit),
        state.theme.theme_font, true, state.measures.EllipsisWidth);
    FormCaption[0]->SetCaption(fitted);
    Place(*FormCaption[0], caption.x(), caption.y(), std::max(0, button.x() - caption.x()), caption.height());
    // The system title always gets the full, unfitted text.
    setWindowTitle(state.window.WindowTitle);
}

// The caption buttons are packed from the right edge leftwards, each keeping its size and top.
// gaps has five entries, one per button. Example: with width 9600, a last button of 300 and px1
// 15, that button's left is 9285.
void Manager::Align_Form_Controls()
{
    const int32_t px1 = state.core.pixelTwips.px1;
    const int32_t px4 = state.core.pixelTwips.px4;
    const int32_t gaps[5] = { px4, px4, px1, px1, px1 }; // gap right of each button
    int32_t right = ScaleWidthTwips();
    for (int k = counts::FormControl - 1; k >= 0; --k) {
        const QRect r = Twips(*FormControl[size_t(k)]);
        const int32_t left = right - r.width() - gaps[k];
        Place(*FormControl[size_t(k)], left, r.y(), r.width(), r.height());
        right = left;
    }
}

void Manager::LayoutCurrentPage()
{
    auto& window = state.window;
    const auto& px = state.core.pixelTwips;
    const int page = window.CurrentPage;
    // Pages 1 and 2 show the page scroll bar, and pages 0, 3 and 4 hide it. Any other page falls
    // to the default case below, which hides the bar and recomputes the area only after the panels
    // have been placed.
    if (page == 1 || page == 2)
        VScrollButton[1]->show();
    else if (page != 5)
        VScrollButton[1]->hide();
    ComputeContentArea();
    const ContentArea& area = window.contentArea;

    for (int i = 0; i < counts::SimpleBox; ++i) {
        controls::SimpleBox& panel = *SimpleBox[size_t(i)];
        // Panels 1 and 2 are the scrolling score and chart stacks. Their top is the scroll offset
        // and their height the whole stack, so only their left and width follow the content area
        // here.
        if (i == 1 || i == 2) {
            const QRect r = Twips(panel);
            Place(panel, area.ContentLeft, r.y(), area.ContentWidth, r.height());
        } else {
            Place(panel, area.ContentLeft, area.ContentTop, area.ContentWidth, area.ContentHeight);
        }
    }

    switch (page) {
    // Chat page layout. The strip sits at the bottom. The chat box overhangs each edge by one
    // pixel and leaves a 2760-twip column at the right for the 2775-wide user list. The mode field
    // sits above the list.
    case 0: {
        PlainPanel& strip = *FormContainer[0];
        const int32_t stripHeight = Twips(strip).height();
        Place(strip, 0, area.ContentHeight - stripHeight, area.ContentWidth, stripHeight);
        Place(*ChatterBox[0], -px.px1, -px.px1, area.ContentWidth + px.px2 - 2760,
            area.ContentHeight - stripHeight - px.px1);
        ChatterBox[0]->Do_Resize();
        ChatterBox[0]->Submit_Data_Array(state.tables.chatTable);
        const int32_t modeHeight = Twips(*WriteBox[14]).height();
        Place(*FrameList[1], area.ContentWidth + px.px1 - 2775, modeHeight, 2775,
            area.ContentHeight - stripHeight - modeHeight + px.px3);
        const QRect users = Twips(*FrameList[1]);
        Place(*WriteBox[14], users.x(), 0, users.width() - px.px1, modeHeight);
        const QRect command = Twips(*FrameButton[1]);
        // The buttons are placed right to left with 8-pixel gaps. With ContentWidth 7000, a
        // command width of 1000 and px8 120, commandLeft is 5880; a send width of 900 then gives
        // sendLeft 4860. The line field ends 8 pixels before sendLeft and is never narrower than
        // 0.
        const int32_t commandLeft = area.ContentWidth - command.width() - px.px8;
        Place(*FrameButton[1], commandLeft, command.y(), command.width(), command.height());
        const QRect send = Twips(*FrameButton[0]);
        const int32_t sendLeft = commandLeft - send.width() - px.px8;
        Place(*FrameButton[0], sendLeft, send.y(), send.width(), send.height());
        const QRect line = Twips(*WriteBox[5]);
        Place(*WriteBox[5], line.x(), line.y(), std::max(0, sendLeft - line.x() - px.px8), line.height());
        break;
    }
    case 1:
    case 2: {
        controls::SimpleBox& panel = *SimpleBox[size_t(page)];
        const int32_t panelWidth = Twips(panel).width();
        const auto& scores = state.tables.scoreTable;
        // Each test with a result adds one section that is ContentHeight tall. Example: 3 results
        // at ContentHeight 5000 give a stack of 15000, a slider play of 15000 and a gap of 5000.
        int32_t y = 0;
        for (int i = 0; i < counts::Tests; ++i) {
            // BuildResultSection runs before a section is shown. Controls of tests without a
            // result may be null, so they are hidden only when they exist.
            const bool hasResult = HasResult(scores, i);
            if (hasResult)
                BuildResultSection(i);
            QWidget* title
                = page == 1 ? static_cast<QWidget*>(ScoreLabel[size_t(i)]) : StylishLabel[size_t(i)];
            QWidget* control
                = page == 1 ? static_cast<QWidget*>(ComplexList[size_t(i)]) : GraphBox[size_t(i)];
            if (!hasResult) {
                if (title)
                    title->hide();
                if (control)
                    control->hide();
                continue;
            }
            title->show();
            control->show();
            const QRect t = Twips(*title);
            Place(*title, t.x(), y, t.width(), t.height());
            // The list or chart is placed only when the panel is wider than 16 pixels plus four
            // times 8 pixels; otherwise it keeps its old geometry.
            if (px.px16 < panelWidth - 4 * px.px8) {
                Place(*control, px.px16, y + 4 * px.px8, panelWidth - 4 * px.px8,
                    area.ContentHeight - 5 * px.px8);
                if (page == 1)
                    ComplexList[size_t(i)]->Align_Columns();
            }
            y += area.ContentHeight;
        }
        const QRect r = Twips(panel);
        Place(panel, r.x(), r.y(), r.width(), y);
        controls::VScrollButton& bar = *VScrollButton[1];
        bar.SetPlay(y);
        bar.SetGap(area.ContentHeight);
        bar.Process_CoOrdinates(1);
        // The slider raises SliderDrag only when its value moves: place the panel here too.
        const QRect placed = Twips(panel);
        // The stack's top is the content top minus the slider value, so a value of 0 shows the
        // first section.
        Place(panel, placed.x(), area.ContentTop - bar.NowValue(), placed.width(), placed.height());
        waitingSections = false;
        ShowResultsInView();
        break;
    }
    case 3:
        // The list overhangs every edge by one pixel and the browser by two, so no border shows.
        Place(
            *PlatInfoCplxList[0], -px.px1, -px.px1, area.ContentWidth + px.px2, area.ContentHeight + px.px2);
        PlatInfoCplxList[0]->Align_Columns();
        break;
    case 4:
        Place(*WeBrowser, -px.px2, -px.px2, area.ContentWidth + px.px4, area.ContentHeight + px.px4);
        break;
    default:
        VScrollButton[1]->hide();
        ComputeContentArea();
        break;
    }
}

void Manager::ScrollPageToTop(int page)
{
    // The score and chart pages share one bar: a page shown anew never opens where
    // the other was left.
    if (page == 1 || page == 2)
        VScrollButton[1]->SetValue(0);
    if (page == 1)
        for (controls::ComplexList* list : ComplexList)
            if (list)
                list->ScrollToTop();
    if (page == 3)
        PlatInfoCplxList[0]->ScrollToTop();
}

// Entries pair a shown text with a value string. Pages 0 and 3 offer commands 71 to 75, each only
// when CommandEnabled marks it; a command outside that vector counts as off. Their values are "0"
// to "4".
void Manager::FillJumpList()
{
    controls::WriteBox& box = *WriteBox[0];
    const auto& texts = state.texts;
    const auto& enabled = state.window.CommandEnabled;
    auto available = [&enabled](int command) {
        return command >= 0 && command < int(enabled.size()) && enabled[size_t(command)];
    };
    box.DDList_Clear();
    const QString go = texts.LanguageText(7) + QLatin1Char(' ');
    switch (state.window.CurrentPage) {
    case 0:
    case 3:
        for (int i = 0; i <= 4; ++i)
            if (available(71 + i))
                box.DDList_Add(go + texts.LanguageText(i + 1), QString::number(i));
        break;
    case 1:
    case 2:
        // Tests are offered only when their list or chart is visible, so the entries match the
        // sections of the last layout pass. Page 4 offers values 150 to 153, and page 5 a fixed
        // tag set. Any other page leaves the list empty.
        for (int i = 0; i < counts::Tests; ++i) {
            QWidget* control = state.window.CurrentPage == 1 ? static_cast<QWidget*>(ComplexList[size_t(i)])
                                                             : GraphBox[size_t(i)];
            if (control && control->isVisibleTo(this))
                box.DDList_Add(go + texts.testTexts[size_t(48 + i)] + QLatin1Char(' ') + texts.TestName(i),
                    QString::number(i));
        }
        break;
    case 4:
        for (int i = 0; i < 4; ++i)
            box.DDList_Add(texts.LanguageText(21 + i), QString::number(150 + i));
        // The field names the page shown, not the first of the pages it offers.
        box.ShowUnchosen(shownWebAddress);
        break;
    case 5: {
        const int tags[5] = { 10, 11, 101, 32, 23 };
        for (int i = 0; i < 5; ++i)
            box.DDList_Add(texts.LanguageText(25 + i), QString::number(tags[i]));
        break;
    }
    }
}

void Manager::LayoutStatusBar()
{
    const int32_t px8 = state.core.pixelTwips.px8;
    const int32_t scaleWidth = ScaleWidthTwips();
    const QRect r2 = Twips(*StatusLabel[2]);
    // The last cell is 20 × px8 wide and ends 3 × px8 from the right edge. At width 9600 and px8
    // 120, left2 is 6840.
    const int32_t left2 = scaleWidth - 20 * px8 - 3 * px8;
    Place(*StatusLabel[2], left2, r2.y(), 20 * px8, r2.height());
    // The session's cell widens to show its text whole ("Waiting for users to
    // join", the servers found so far), taking the room from the message cell but
    // never more than half of what lies left of the last cell.
    const QRect r1 = Twips(*StatusLabel[1]);
    const int32_t whole = int32_t(std::ceil(StatusLabel[1]->WholeWidth())) + px8;
    // Continuing that example, the session cell takes its text width plus px8, capped at 3420 and
    // raised to at least 1440. The 1440 floor wins when half of left2 is smaller. The message cell
    // gets whatever remains on its left.
    const int32_t width1 = std::max(12 * px8, std::min(whole, left2 / 2));
    Place(*StatusLabel[1], left2 - width1, r1.y(), width1, r1.height());
    const QRect r0 = Twips(*StatusLabel[0]);
    Place(*StatusLabel[0], 0, r0.y(), std::max(0, left2 - width1), r0.height());
    // The check runs on each cell only after all three have their new widths.
    for (controls::StatusLabel* cell : StatusLabel)
        cell->Elipser_Check();
}

void Manager::PlaceToolbarForWindowState()
{
    // Maximised, full-screen and minimised windows move the first tool button in by one pixel and
    // hide the size grip; a normal window puts the button at 0 and shows the grip.
    const bool normal = !(windowState() & (Qt::WindowMaximized | Qt::WindowFullScreen | Qt::WindowMinimized));
    const QRect r = Twips(*ToolButton[0]);
    Place(*ToolButton[0], normal ? 0 : state.core.pixelTwips.px1, r.y(), r.width(), r.height());
    FormSlider[0]->setVisible(normal);
}

void Manager::LineUpToolbars()
{
    // In each bar, every button after the first is placed directly after its neighbour, so only
    // the first button's position is kept.
    for (auto* bar : { &ToolButton, &OtherTool })
        for (size_t i = 1; i < bar->size(); ++i) {
            const QRect previous = Twips(*(*bar)[i - 1]);
            const QRect r = Twips(*(*bar)[i]);
            Place(*(*bar)[i], previous.x() + previous.width(), r.y(), r.width(), r.height());
        }
}

// A code is a two-letter kind and an index. For example, "fh3" gives the top-left of FormHeader[3]
// in twips. An unknown kind, a missing or non-numeric index, or an index out of range all give (0,
// 0).
QPointF Manager::DropDownParentPosition(const QString& code)
{
    const QString kind = code.left(2);
    bool ok = false;
    const int n = code.mid(2).toInt(&ok);
    QWidget* container = nullptr;
    if (ok && kind == QStringLiteral("fh") && n >= 0 && n < int(FormHeader.size()))
        container = FormHeader[size_t(n)];
    else if (ok && kind == QStringLiteral("cb") && n >= 0 && n < int(ControllerBox.size()))
        container = ControllerBox[size_t(n)];
    else if (ok && kind == QStringLiteral("sb") && n >= 0 && n < int(SimpleBox.size()))
        container = SimpleBox[size_t(n)];
    if (!container)
        return QPointF(0, 0);
    const QRect r = Twips(*container);
    return QPointF(r.x(), r.y());
}

} // namespace mainwindow
