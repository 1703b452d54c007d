// The help window's page history: the first page, pages opened one after the
// other, Back and Forward, a link after Back, the question link, opening the page
// shown, and Back onto an entry that is the page shown.
#include "help/navigation.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

// A page view that completes every navigation at once, as the help window's does,
// and a question panel that only counts.
class Browser : public help::NavigationHost {
public:
    help::HelpNavigator navigator { *this };
    std::vector<QString> loaded;
    int questionPanels = 0;
    int toolbarUpdates = 0;

    void Navigate(const QString& page) override
    {
        loaded.push_back(page);
        navigator.NavigateComplete(page);
    }
    void UpdateHelpToolbar() override { ++toolbarUpdates; }
    void OpenQuestionPanel() override { ++questionPanels; }
};

// One step: "home", "open X" (from the index), "link X" (a link in the page
// shown; completes without the program starting it), "back", "forward".
struct HistoryCase {
    const char* name;
    std::vector<const char*> steps;
    std::vector<const char*> history;
    int position;
    const char* current;
    int loads; // navigations started by the program
    bool back;
    bool forward;
    int questionPanels = 0;
};

void Step(Browser& browser, const char* step)
{
    const QString s = QString::fromUtf8(step);
    if (s == QLatin1String("home"))
        browser.navigator.OpenHelpPage(false, QString());
    else if (s == QLatin1String("back"))
        browser.navigator.Back();
    else if (s == QLatin1String("forward"))
        browser.navigator.Forward();
    else if (s.startsWith(QLatin1String("open ")))
        browser.navigator.OpenHelpPage(true, QStringLiteral("/Help/") + s.mid(5));
    else if (s.startsWith(QLatin1String("link ")))
        browser.navigator.NavigateComplete(QStringLiteral("/Help/") + s.mid(5));
}

class History : public ::testing::TestWithParam<HistoryCase> { };

TEST_P(History, EndsAsExpected)
{
    const HistoryCase& c = GetParam();
    Browser browser;
    browser.navigator.SetHelpFolder(QStringLiteral("/Help/"));
    for (const char* step : c.steps)
        Step(browser, step);
    QStringList expected;
    for (const char* entry : c.history)
        expected << QStringLiteral("/Help/") + QString::fromUtf8(entry);
    EXPECT_EQ(browser.navigator.HelpHistory(), expected);
    EXPECT_EQ(browser.navigator.HistoryPosition(), c.position);
    EXPECT_EQ(browser.navigator.CurrentHelpPage(), QStringLiteral("/Help/") + QString::fromUtf8(c.current));
    EXPECT_EQ(int(browser.loaded.size()), c.loads);
    EXPECT_FALSE(browser.navigator.MovingInHistory());
    const help::ToolbarState bar = browser.navigator.Toolbar(help::PageView);
    EXPECT_EQ(bar.back, c.back);
    EXPECT_EQ(bar.forward, c.forward);
    EXPECT_EQ(browser.questionPanels, c.questionPanels);
}

INSTANTIATE_TEST_SUITE_P(Cases, History,
    ::testing::Values(
        HistoryCase { "FirstPage", { "home" }, { "index.html" }, 0, "index.html", 1, false, false },
        HistoryCase { "ThreeLinks", { "home", "link a.html", "link b.html", "link c.html" },
            { "index.html", "a.html", "b.html", "c.html" }, 3, "c.html", 1, true, false },
        HistoryCase { "BackTwice", { "home", "link a.html", "link b.html", "link c.html", "back", "back" },
            { "index.html", "a.html", "b.html", "c.html" }, 1, "a.html", 3, true, true },
        HistoryCase { "LinkAfterBackIsAppendedAndThePositionStays",
            { "home", "link a.html", "link b.html", "link c.html", "back", "back", "link d.html" },
            { "index.html", "a.html", "b.html", "c.html", "d.html" }, 1, "d.html", 3, true, true },
        HistoryCase { "ForwardAfterBack", { "home", "link a.html", "back", "forward" },
            { "index.html", "a.html" }, 1, "a.html", 3, true, false },
        HistoryCase { "PagesKeepTheirCapitals", { "home", "link Getting Started.html" },
            { "index.html", "Getting Started.html" }, 1, "Getting Started.html", 1, true, false },
        HistoryCase { "OpeningThePageShownDoesNothing", { "home", "open index.html", "home" },
            { "index.html" }, 0, "index.html", 1, false, false },
        HistoryCase { "QuestionLinkReloadsTheEntryAndRecordsItAgain",
            { "home", "link a.html", "link QRV_CLASS.html" }, { "index.html", "a.html", "a.html" }, 2,
            "a.html", 2, true, false, 1 },
        HistoryCase { "QuestionPageFromTheIndex", { "home", "open qrv_class.html" },
            { "index.html", "index.html" }, 1, "index.html", 3, true, false, 1 },
        // Back onto the page shown starts nothing; the next page is still recorded.
        HistoryCase { "BackOntoThePageShown",
            { "home", "link a.html", "link qrv_class.html", "back", "link b.html" },
            { "index.html", "a.html", "a.html", "b.html" }, 1, "b.html", 2, true, true, 1 },
        HistoryCase { "BackAtTheFirstEntryStaysThere", { "home", "back", "link a.html" },
            { "index.html", "a.html" }, 1, "a.html", 1, true, false }),
    [](const auto& info) { return std::string(info.param.name); });

TEST(HistoryToolbar, QuestionViewDisablesHistoryAndPrinting)
{
    Browser browser;
    browser.navigator.SetHelpFolder(QStringLiteral("/Help/"));
    Step(browser, "home");
    Step(browser, "link a.html");
    Step(browser, "back");
    EXPECT_EQ(browser.navigator.Toolbar(help::IndexView), (help::ToolbarState { false, true, true, true }));
    EXPECT_EQ(
        browser.navigator.Toolbar(help::QuestionView), (help::ToolbarState { false, false, false, false }));
    EXPECT_EQ(browser.navigator.Toolbar(help::SearchView, { false, false, false, false }),
        (help::ToolbarState { false, true, true, true }));
}

} // namespace
