// The task list without an X server: the program's own top-level windows on
// the offscreen platform.
#include "core/window_list.h"
#include "platform/windows/own_window_system.h"

#include <QCloseEvent>
#include <QCoreApplication>
#include <QGuiApplication>
#include <QPainter>
#include <QWidget>
#include <gtest/gtest.h>
#include <memory>

using namespace core;
using platform::windows::OwnWindowSystem;
using platform::windows::StyleMinimize;
using platform::windows::StyleVisible;
using platform::windows::WindowHandle;

namespace {

// Tests the task list against the program's own top-level windows on the offscreen platform, with
// no X server. The fixture makes four counting windows, shows three of them, and gives the fourth
// a native handle without showing it. CollectTopWindows fills the task table from the window
// system, and Rows reads column 0 as the title and column 1 as the handle. The task calls then act
// on a row's handle, and the counters show whether the paint and close events reached the widget.
class CountingWindow : public QWidget {
public:
    explicit CountingWindow(const QString& title)
    {
        setWindowTitle(title);
        resize(120, 80);
    }
    int paints = 0;
    int closeRequests = 0;

protected:
    void paintEvent(QPaintEvent*) override
    {
        ++paints;
        QPainter(this).fillRect(rect(), Qt::white);
    }
    void closeEvent(QCloseEvent* event) override
    {
        ++closeRequests;
        // Accepting the close lets the window hide, which CloseAndRepaintReachTheWidgets checks
        // after counting the request.
        event->accept();
    }
};

// The handle is the widget's native id, so each one exists only after winId() or show() has
// created the native window.
WindowHandle HandleOf(QWidget& widget) { return WindowHandle(widget.winId()); }

class OwnWindowListTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_EQ(QGuiApplication::platformName(), "offscreen");
        main = std::make_unique<CountingWindow>("Brontal");
        editor = std::make_unique<CountingWindow>("Editor");
        hidden = std::make_unique<CountingWindow>("Hidden Helper");
        untitled = std::make_unique<CountingWindow>("");
        main->show();
        editor->show();
        untitled->show();
        hidden->winId(); // exists on the platform, never shown
        // Let the platform expose the shown windows, as it would before any user acts.
        QCoreApplication::processEvents();
    }

    // The rows whose handle is one of this test's windows, as "title|handle".
    QStringList Rows()
    {
        QStringList rows;
        for (int row = 0; row < list.taskTable.Rows(); ++row)
            rows << list.taskTable.CellOr(0, row) + "|" + list.taskTable.CellOr(1, row);
        return rows;
    }
    // The handle is written in decimal to match the text CollectTopWindows puts in column 1.
    static QString Row(const char* title, QWidget& widget) { return QString(title) + "|" + QString::number(HandleOf(widget)); }

    OwnWindowSystem windows;
    TaskList list;
    std::unique_ptr<CountingWindow> main, editor, hidden, untitled;
};

TEST_F(OwnWindowListTest, ListsTitledWindowsExceptTheMainWindow)
{
    CollectTopWindows(list.taskTable, windows, 0, HandleOf(*main));
    // The untitled window is left out, and so is the handle passed as the main window; with no
    // style filter the unshown window still appears.
    EXPECT_EQ(Rows(), (QStringList{Row("Editor", *editor), Row("Hidden Helper", *hidden)}));

    CollectTopWindows(list.taskTable, windows, WindowStyleVisible, HandleOf(*main));
    EXPECT_EQ(Rows(), QStringList{Row("Editor", *editor)});

    CollectTopWindows(list.taskTable, windows, StyleMinimize, HandleOf(*main));
    // No window is minimized, yet the test expects one row whose title and handle cells are both
    // empty.
    EXPECT_EQ(Rows(), QStringList{"|"});
}

TEST_F(OwnWindowListTest, NonX11PlatformOpensTheOwnWindows)
{
    const QByteArray saved = qgetenv("DISPLAY");
    qputenv("DISPLAY", ":0"); // a display in the environment does not matter off X11
    const auto opened = platform::windows::OpenWindowSystem();
    // isNull tells an unset DISPLAY from an empty one, so the environment is restored exactly for
    // the tests that follow.
    if (saved.isNull())
        qunsetenv("DISPLAY");
    else
        qputenv("DISPLAY", saved);
    EXPECT_NE(dynamic_cast<OwnWindowSystem*>(opened.get()), nullptr);
}

TEST_F(OwnWindowListTest, SwitchRestoresAndShows)
{
    editor->showMinimized();
    // A minimized window keeps its visible bit and gains the minimize bit.
    ASSERT_EQ(windows.Style(HandleOf(*editor)), StyleVisible | StyleMinimize);
    CollectTopWindows(list.taskTable, windows, 0, HandleOf(*main));
    ASSERT_EQ(Rows().value(0), Row("Editor", *editor));
    SwitchToTask(list.taskTable, 0, windows);
    EXPECT_FALSE(editor->isMinimized());
    EXPECT_TRUE(editor->isVisible());

    // The table is not collected again, so row 1 is still the hidden window from the collection at
    // the start of this test.
    ASSERT_EQ(Rows().value(1), Row("Hidden Helper", *hidden));
    SwitchToTask(list.taskTable, 1, windows);
    EXPECT_TRUE(hidden->isVisible());
}

TEST_F(OwnWindowListTest, CloseAndRepaintReachTheWidgets)
{
    // Showing it gives it the visible style, so the visible filter below lists it.
    hidden->show();
    QCoreApplication::processEvents();
    CollectTopWindows(list.taskTable, windows, WindowStyleVisible, HandleOf(*main));
    ASSERT_EQ(Rows(), (QStringList{Row("Editor", *editor), Row("Hidden Helper", *hidden)}));

    const int editorPaints = editor->paints;
    const int hiddenPaints = hidden->paints;
    RepaintTasks(list.taskTable, windows); // synchronous: no event loop runs here
    EXPECT_GT(editor->paints, editorPaints);
    EXPECT_GT(hidden->paints, hiddenPaints);

    // Row 0 is the editor; closing it goes through closeEvent once and leaves the main window
    // alone.
    CloseTask(list.taskTable, 0, windows);
    EXPECT_EQ(editor->closeRequests, 1);
    EXPECT_FALSE(editor->isVisible());
    EXPECT_EQ(main->closeRequests, 0);

    // Stale rows and no selection do nothing.
    CloseTask(list.taskTable, -1, windows);
    TextTable stale(2, 1);
    stale.Cell(0, 0) = "Gone";
    // This handle belongs to none of the test's windows, so each call on this table must find
    // nothing to act on.
    stale.Cell(1, 0) = "987654321";
    CloseTask(stale, 0, windows);
    SwitchToTask(stale, 0, windows);
    RepaintTasks(stale, windows);
    EXPECT_EQ(hidden->closeRequests, 0);
}

} // namespace
