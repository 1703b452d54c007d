// Page navigation of the help window with its own history: which page to open,
// Back and Forward through the history, recording every completed navigation,
// the question-link rule, and the enabled state of the history and print buttons.
// No widgets: the window's page view is reached through NavigationHost.
#pragma once

#include <QString>
#include <QStringList>

namespace help {

// The four views of the help window.
enum HelpView : int {
    PageView = 0,
    IndexView = 1,
    SearchView = 2,
    QuestionView = 3,
};

// The help commands of the tool buttons.
enum HelpCommand : int {
    BackCommand = 1,
    ForwardCommand = 2,
    PagesCommand = 3,
    IndexCommand = 4,
    SearchCommand = 5,
    QuestionCommand = 6,
    PrintCommand = 8,
    PreviewCommand = 9,
};

// A link whose address holds this (in any letter case) opens the question panel.
inline const QString QuestionLinkMarker = QStringLiteral("qrv_class");
inline const QString HomePageName = QStringLiteral("index.html");

// Enabled states that UpdateHelpToolbar gives the buttons of commands 1, 2, 8 and 9.
struct ToolbarState {
    bool back = false;
    bool forward = false;
    bool print = true;
    bool preview = true;
    bool operator==(const ToolbarState&) const = default;
};

class NavigationHost {
public:
    // Starts loading the page in the page view, without the view's own history.
    virtual void Navigate(const QString& page) = 0;
    virtual void UpdateHelpToolbar() = 0;
    // The question panel opens (help command 6).
    virtual void OpenQuestionPanel() = 0;

protected:
    ~NavigationHost() = default;
};

class HelpNavigator {
public:
    explicit HelpNavigator(NavigationHost& host)
        : host(host)
    {
    }

    // The folder of the help pages, ending in "/"; the home page is index.html in it.
    void SetHelpFolder(const QString& folder) { helpFolder = folder; }
    QString HomePage() const { return helpFolder + HomePageName; }

    // Opens the page (the home page when useAddress is false) unless it is the page
    // shown; true when a navigation started.
    bool OpenHelpPage(bool useAddress, const QString& address);
    // Help commands 1 and 2. The position stays inside the history; when the entry
    // reached is the page shown, no navigation starts and nothing waits for one.
    void Back() { StepInHistory(-1); }
    void Forward() { StepInHistory(1); }
    // A navigation of the page view completed (a link, or one the program started).
    void NavigateComplete(const QString& address);

    ToolbarState Toolbar(int currentView, ToolbarState previous = {}) const;

    // The history, oldest first; entry 0 empty until a page was recorded.
    const QStringList& HelpHistory() const { return history; }
    int HistoryPosition() const { return position; }
    bool MovingInHistory() const { return moving; }
    const QString& CurrentHelpPage() const { return currentPage; }

private:
    void StepInHistory(int step);

    NavigationHost& host;
    QString helpFolder;
    QStringList history { QString() };
    int position = 0;
    bool moving = false;
    QString currentPage;
};

} // namespace help
