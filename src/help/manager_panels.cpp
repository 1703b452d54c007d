// The help window's panels: the side panel's boxes, lists and buttons, the index
// lookup, the wait panel and the window shut around it, the question form's
// buttons, the hover resets and the pointer watcher.
#include "help/manager.h"

#include "core/text_helpers.h"
#include "platform/forms/key_codes.h"

#include <QCursor>
#include <QPushButton>
#include <QTextBrowser>
#include <cmath>

namespace help {

namespace {

// How often the pointer watcher's timer ticks.
constexpr int PointerWatcherInterval = 200;

} // namespace

void Manager::ConnectEvents()
{
    for (int i = 0; i < int(ToolButton.size()); ++i) {
        controls::ToolButton* button = ToolButton[size_t(i)];
        // The click passes the button's command rather than its index, so RunHelpCommand works
        // whatever the button order.
        connect(button, &controls::ToolButton::Click, this, [this](int command) { RunHelpCommand(command); });
        // A double-click on the Pages button opens the home page, which does nothing when that
        // page is already shown.
        connect(button, &controls::ToolButton::DoubleClick, this, [this](int command) {
            if (command == PagesCommand)
                OpenHelpPage(false, QString());
        });
        connect(button, &controls::ToolButton::MouseMove, this,
            [this, i](int, int, float, float) { highlighter->SetOtherToolHighlight(i); });
    }
    for (int i = 0; i < counts::CommandButton; ++i) {
        controls::CommandButton* button = CommandButton[size_t(i)];
        connect(button, &controls::CommandButton::MouseMove, this,
            [this, i](int, int, float, float) { highlighter->SetOptionBoxHighlight(i); });
    }
    // CommandButton 0 runs the search, 1 opens the selected search result, and 2 opens the
    // selected index row.
    connect(CommandButton[0], &controls::CommandButton::Click, this, [this] { RunSearch(); });
    connect(CommandButton[1], &controls::CommandButton::Click, this,
        [this] { OpenSelectedRow(state.tables.SearchResults, ComplexList[0]->ListIndex()); });
    connect(CommandButton[2], &controls::CommandButton::Click, this,
        [this] { OpenSelectedRow(state.tables.PageIndex, ComplexList[1]->ListIndex()); });
    for (int i = 0; i < counts::ComplexList; ++i) {
        controls::ComplexList* list = ComplexList[size_t(i)];
        connect(list, &controls::ComplexList::DoubleClick, this, [this, i](int) { OnListDoubleClick(i); });
        connect(list, &controls::ComplexList::HeaderClick, this,
            [this, i](int header) { OnListHeaderClick(i, header); });
        connect(list, &controls::ComplexList::Resized, this,
            [this] { ComplexList[1]->Submit_Data_Array(state.tables.PageIndex, -1, 1); });
        // A pointer over a list clears every highlight except those of the lists.
        connect(list, &controls::ComplexList::MouseMove, this, [this] { ClearHelpHighlights(1); });
    }
    // The search button is enabled only while the search text holds something other than blanks.
    connect(WriteBox[0], &controls::WriteBox::Changed, this,
        [this] { CommandButton[0]->SetEnabled(!core::TrimBlanks(WriteBox[0]->Text()).isEmpty()); });
    connect(WriteBox[1], &controls::WriteBox::Changed, this, [this] { IndexLookup(); });
    // Return in the search box runs the search; Return in the lookup box opens the selected index
    // row, as a double-click on that list does.
    connect(WriteBox[0], &controls::WriteBox::KeyPressed, this, [this](int key, int) {
        if (key == platform::forms::KeyReturn)
            RunSearch();
    });
    connect(WriteBox[1], &controls::WriteBox::KeyPressed, this, [this](int key, int) {
        if (key == platform::forms::KeyReturn)
            OnListDoubleClick(1);
    });
    connect(ExplorerHolder, &controls::ExplorerHolder::MouseMove, this, [this] { ClearHelpHighlights(0); });
    connect(ExplorerHolder, &controls::ExplorerHolder::SelfAlign, this, [this] { ExplorerSelfAlign(); });
    for (controls::SimpleBox* box : SimpleBox)
        connect(box, &controls::SimpleBox::MouseMove, this, [this] { ClearHelpHighlights(0); });
    for (HelpImage* image : FormBackGround)
        connect(image, &HelpImage::MouseMove, this, [this] { ClearHelpHighlights(0); });
    for (int i = 0; i < counts::Commander; ++i)
        connect(Commander[size_t(i)], &QPushButton::clicked, this, [this, i] { QuestionPanelCommand(i); });
    connect(WebBrowser, &platform::webview::WebView::LinkClicked, this, [this](const QUrl& url) { OnLinkClicked(url); });
    connect(WebBrowser, &platform::webview::WebView::StatusTextChange, this, [this](const QString&) { ClearHelpHighlights(0); });
    // A frame of a page completes a navigation of its own.
    connect(WebBrowser, &platform::webview::WebView::FrameComplete, this,
        [this](const QUrl& url) { OnFrameComplete(url); });
    connect(Timer[0].get(), &platform::forms::Timer::Tick, this, [this] { WatchHelpPointer(); });
    Timer[0]->SetInterval(PointerWatcherInterval);
}

// A negative row or an empty path cell opens nothing.
void Manager::OpenSelectedRow(const core::TextTable& table, int listIndex)
{
    // A selection left over from a longer list names no row of this one.
    const int row = controls::DisplayRowToTableRow(table, listIndex);
    if (row < 0)
        return;
    const QString path = table.CellOr(PathColumn, row);
    if (!path.isEmpty())
        OpenHelpPage(true, path);
}

// List 0 holds the search results and opens its selected row directly. Any other index means the
// page index: its title is first copied into the lookup box, and the row is then read again from
// the list's selection.
void Manager::OnListDoubleClick(int index)
{
    if (index == 0) {
        OpenSelectedRow(state.tables.SearchResults, ComplexList[0]->ListIndex());
        return;
    }
    const core::TextTable& pages = state.tables.PageIndex;
    const int row = controls::DisplayRowToTableRow(pages, ComplexList[1]->ListIndex());
    if (row < 0)
        return;
    // The lookup runs on the new text and may choose an earlier row of the same title.
    WriteBox[1]->SetText(pages.Cell(0, row));
    OpenSelectedRow(pages, ComplexList[1]->ListIndex());
}

// The sort changes the table itself, so later opens and lookups see the new order.
void Manager::OnListHeaderClick(int index, int header)
{
    core::TextTable& table = index == 0 ? state.tables.SearchResults : state.tables.PageIndex;
    SortResultRows(table, header);
    ComplexList[size_t(index)]->Submit_Data_Array(table, -1, 1);
}

// The trimmed lookup text is compared in lower case with the start of each title, and the first
// matching row in table order is selected and scrolled to; "te" picks "Test 2". Empty text matches
// row 0, and text that matches no title leaves the selection as it was.
void Manager::IndexLookup()
{
    const QString wanted = core::TrimBlanks(WriteBox[1]->Text()).toLower();
    const core::TextTable& pages = state.tables.PageIndex;
    for (int row = 0; row < pages.Rows(); ++row) {
        if (pages.Cell(0, row).toLower().left(wanted.size()) == wanted) {
            ComplexList[1]->SetListIndex(row);
            ComplexList[1]->ScrollToSelection();
            return;
        }
    }
}

void Manager::UpdateResultButtons()
{
    // Open is enabled only when the first cell of the search results is not empty.
    CommandButton[1]->SetEnabled(!state.tables.SearchResults.CellOr(0, 0).isEmpty());
}

// An index outside the wait panels is ignored. The panel is centred the same way as in
// Form_Resize_Now and is raised above the other panels before it is shown.
void Manager::ShowHelpPopup(int Index)
{
    if (Index < 0 || Index >= int(ControllerBox.size()))
        return;
    const ContentArea& area = state.window.contentArea;
    controls::ControllerBox& popup = *ControllerBox[size_t(Index)];
    const double w = popup.ScaleWidth();
    const double left = w <= area.ContentWidth ? area.ContentWidth / 2.0 - w / 2.0 + area.ContentLeft
                                               : ScaleWidth() / 2.0 - w / 2.0;
    popup.MoveTwips(left, area.ContentHeight / 2.0 - popup.ScaleHeight() / 2.0 + area.ContentTop);
    popup.raise();
    popup.show();
}

void Manager::HideHelpPopup(int Index)
{
    if (Index >= 0 && Index < int(ControllerBox.size()))
        ControllerBox[size_t(Index)]->hide();
}

// Headers and wait panels below FirstIndex are left as they are: the call (false, 0, 1) disables
// FormHeader 1 onwards but leaves the caption strip 0 alone. A wait panel whose index is KeepIndex
// is enabled, whatever Enabled says.
void Manager::EnableHelpPanels(bool Enabled, int KeepIndex, int FirstIndex)
{
    for (int i = std::max(0, FirstIndex); i < counts::FormHeader; ++i)
        FormHeader[size_t(i)]->setEnabled(Enabled);
    for (controls::SimpleBox* box : SimpleBox)
        box->SetEnabled(Enabled);
    for (int i = std::max(0, FirstIndex); i < int(ControllerBox.size()); ++i)
        ControllerBox[size_t(i)]->SetEnabled(i == KeepIndex ? true : Enabled);
    ExplorerHolder->SetEnabled(Enabled);
}

void Manager::QuestionPanelCommand(int Index)
{
    if (Index == 0) {
        SendQuestion();
    } else if (Index == 1) {
        // On yes, only text boxes 0 to 3 are emptied.
        if (Dialogs().AskYesNo(this, state.HelpShortTexts[2], HelpWindowTitle))
            for (int i = 0; i <= 3; ++i)
                SetTextBoxText(i, QString());
    }
    UpdateHelpToolbar();
}

void Manager::ClearHelpHighlights(int KeepKind)
{
    // KeepKind 1 keeps the lists' highlights; any other value clears them all.
    highlighter->ClearHighlights(KeepKind == 1 ? appearance::KeepLists : appearance::KeepNothing);
}

QPoint Manager::CursorPos() const
{
    // A supplied cursor function takes the place of the real pointer position.
    return services.cursor ? services.cursor() : QCursor::pos();
}

// HoverCleared makes each clearing happen once per arrival: leaving the window clears everything,
// and entering the page box clears all but the list highlights. Anywhere else in the window resets
// the flag, so the next arrival clears again.
void Manager::WatchHelpPointer()
{
    auto& window = state.window;
    const QPoint pointer = CursorPos();
    const QRect frame = frameGeometry();
    // The frame border in twips becomes pixels; a frameMetrics of 60 at 15 twips per pixel gives
    // 4.
    const int border = int(std::lround(state.values.frameMetrics / Tpp()));
    // QRect::right() is left + width - 1, hence the + 1 for the true right edge.
    const bool overWindow = frame.left() + border <= pointer.x() && frame.right() + 1 - border >= pointer.x()
        && frame.top() + border <= pointer.y() && frame.bottom() + 1 - border >= pointer.y();
    if (!overWindow) {
        if (!window.HoverCleared)
            ClearHelpHighlights(0);
        window.HoverCleared = true;
        return;
    }
    const QRect box(SimpleBox[0]->mapToGlobal(QPoint(0, 0)), SimpleBox[0]->size());
    const bool overPage = box.left() + border < pointer.x() && box.right() + 1 - border > pointer.x()
        && box.top() + border < pointer.y() && box.bottom() + 1 - border > pointer.y();
    if (overPage) {
        if (!window.HoverCleared)
            ClearHelpHighlights(1);
        window.HoverCleared = true;
    } else {
        window.HoverCleared = false;
    }
}

} // namespace help
