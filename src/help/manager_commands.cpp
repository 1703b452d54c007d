// The help commands of the tool bar and the page view's navigation: Back and
// Forward through the program's own history, the four views, printing, links,
// and the question link that opens the question form instead of a page.
#include "help/manager.h"

#include <QUrl>

namespace help {

namespace {

// A page address as the history keeps it: a local file's path (with its "#part"),
// or the whole address of anything else.
QString AddressOf(const QUrl& url)
{
    if (!url.isLocalFile())
        return url.toString();
    const QString path = url.toLocalFile();
    return url.hasFragment() ? path + QLatin1Char('#') + url.fragment() : path;
}

QUrl UrlOf(const QString& address)
{
    if (!address.startsWith(QLatin1Char('/')))
        return QUrl(address);
    const qsizetype hash = address.lastIndexOf(QLatin1Char('#'));
    if (hash < 0 || hash < address.lastIndexOf(QLatin1Char('/')))
        return QUrl::fromLocalFile(address);
    QUrl url = QUrl::fromLocalFile(address.left(hash));
    url.setFragment(address.mid(hash + 1));
    return url;
}

} // namespace

void Manager::RunHelpCommand(int Command)
{
    switch (Command) {
    case BackCommand:
        navigator.Back();
        break;
    case ForwardCommand:
        navigator.Forward();
        break;
    case PagesCommand:
        state.window.CurrentView = PageView;
        LayoutHelpView();
        break;
    case IndexCommand:
        BuildPageIndex();
        state.window.CurrentView = IndexView;
        LayoutHelpView();
        WriteBox[1]->setFocus(Qt::OtherFocusReason); // what the user types looks a page up
        break;
    case SearchCommand:
        BuildPageIndex();
        state.window.CurrentView = SearchView;
        LayoutHelpView();
        WriteBox[0]->setFocus(Qt::OtherFocusReason);
        break;
    case QuestionCommand:
        state.window.CurrentView = QuestionView;
        LayoutHelpView();
        LineBox[0]->setFocus(Qt::OtherFocusReason);
        break;
    case PrintCommand:
        // A missing printer or a cancelled dialog leaves everything as it was.
        Dialogs().PrintPage(*WebBrowser);
        break;
    case PreviewCommand:
        Dialogs().PreviewPage(*WebBrowser);
        break;
    default:
        break;
    }
    UpdateHelpToolbar();
}

void Manager::OpenHelpPage(bool UseAddress, const QString& Address)
{
    navigator.OpenHelpPage(UseAddress, Address);
}

void Manager::Navigate(const QString& page)
{
    // A question link completes at once: its page is never shown.
    if (!page.contains(QuestionLinkMarker, Qt::CaseInsensitive) && !ShowHelpPage(UrlOf(page))) {
        // A refused page leaves the view empty, as a missing one does, so the history stays in step;
        // one too large is opened all the same for the view to say so, reading none of it.
        if (WebBrowser->Access(UrlOf(page)) == HelpFileAccess::TooLarge)
            WebBrowser->Show(UrlOf(page));
        else
            WebBrowser->Clear();
    }
    NavigateComplete(page);
}

bool Manager::ShowHelpPage(const QUrl& url)
{
    switch (WebBrowser->Access(url)) {
    case HelpFileAccess::Allowed:
    case HelpFileAccess::Missing:
        WebBrowser->Show(url);
        return true;
    case HelpFileAccess::TooLarge:
        Dialogs().Inform(this, PageTooLargeMessage(url.toLocalFile()), HelpWindowTitle);
        return false;
    case HelpFileAccess::Refused:
        break;
    }
    return false;
}

void Manager::OnLinkClicked(const QUrl& url)
{
    const QUrl target = WebBrowser->Address().resolved(url);
    const QString address = AddressOf(target);
    if (address.contains(QuestionLinkMarker, Qt::CaseInsensitive)) {
        NavigateComplete(address);
        return;
    }
    // The help pages are local files in the help folder; the page view goes nowhere else.
    if (!target.isLocalFile() || !ShowHelpPage(target))
        return;
    NavigateComplete(address);
}

void Manager::OnFrameComplete(const QUrl& url)
{
    NavigateComplete(AddressOf(url));
}

void Manager::NavigateComplete(const QString& address)
{
    ClearHelpHighlights(0);
    navigator.NavigateComplete(address);
}

void Manager::UpdateHelpToolbar()
{
    auto button = [this](int command) -> controls::ToolButton* {
        for (controls::ToolButton* b : ToolButton)
            if (b->Command() == command)
                return b;
        return nullptr;
    };
    ToolbarState previous;
    if (controls::ToolButton* print = button(PrintCommand))
        previous.print = print->Enabled();
    if (controls::ToolButton* preview = button(PreviewCommand))
        previous.preview = preview->Enabled();
    const ToolbarState next = navigator.Toolbar(state.window.CurrentView, previous);
    const std::pair<int, bool> states[] = { { BackCommand, next.back }, { ForwardCommand, next.forward },
        { PrintCommand, next.print }, { PreviewCommand, next.preview } };
    for (const auto& [command, enabled] : states)
        if (controls::ToolButton* b = button(command); b && b->Enabled() != enabled)
            b->SetEnabled(enabled);
}

} // namespace help
