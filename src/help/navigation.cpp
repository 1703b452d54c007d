// The help window's page history.
#include "help/navigation.h"

#include <algorithm>

namespace help {

// The toolbar is updated only when a navigation started; the page is recorded later, when
// NavigateComplete arrives.
bool HelpNavigator::OpenHelpPage(bool useAddress, const QString& address)
{
    const QString page = useAddress ? address : HomePage();
    if (page == currentPage)
        return false;
    host.Navigate(page);
    host.UpdateHelpToolbar();
    return true;
}

void HelpNavigator::StepInHistory(int step)
{
    moving = true;
    // With 3 entries at position 2, Forward stays at 2; that entry is the page shown, so no
    // navigation starts.
    position = std::clamp(position + step, 0, int(history.size()) - 1);
    // With no navigation started, no completion would ever clear the flag, and the
    // next page the user opens would go unrecorded.
    if (!OpenHelpPage(true, history[position]))
        moving = false;
}

void HelpNavigator::NavigateComplete(const QString& address)
{
    if (address.contains(QuestionLinkMarker, Qt::CaseInsensitive)) {
        host.OpenQuestionPanel();
        currentPage.clear();
        // currentPage is cleared first so that the page at the present position opens again, even
        // when it is the page shown.
        OpenHelpPage(true, history[std::clamp(position, 0, int(history.size()) - 1)]);
        return;
    }
    if (!moving) {
        const int last = int(history.size()) - 1;
        // With history ["a"] at position 0, completing "b" moves the position to 1 and gives ["a",
        // "b"]. The first page replaces the empty entry 0, and the position stays 0.
        if (!history.first().isEmpty() && position == last)
            ++position;
        if (!history.last().isEmpty())
            history.append(QString());
        history.last() = address;
    }
    currentPage = address;
    moving = false;
    host.UpdateHelpToolbar();
}

ToolbarState HelpNavigator::Toolbar(int currentView, ToolbarState previous) const
{
    ToolbarState state = previous;
    state.forward = position < int(history.size()) - 1;
    state.back = position >= 1;
    switch (currentView) {
    case PageView:
    case IndexView:
    case SearchView:
        state.print = state.preview = true;
        break;
    case QuestionView:
        // The question view disables Back, Forward, Print and Preview.
        state = ToolbarState { false, false, false, false };
        break;
    default:
        break;
    }
    return state;
}

} // namespace help
