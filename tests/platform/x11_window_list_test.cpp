// The task list against a real X server: windows made by the test with xcb on
// a private Xvfb, listed, filtered, switched to, asked to close and repainted;
// once bare (root window's children) and once with an EWMH client list.
#include "core/window_list.h"
#include "platform/windows/x11_window_system.h"
#include "support/xvfb_server.h"

#include <gtest/gtest.h>
#include <xcb/xcb.h>

#include <chrono>
#include <cstring>
#include <functional>
#include <memory>
#include <poll.h>

using namespace core;
using platform::windows::StyleMinimize;
using platform::windows::StyleVisible;
using platform::windows::X11WindowSystem;

namespace {

// The test's own X client: it owns the windows the program looks at.
class TestClient {
public:
    // Connects to the given display and takes the first screen of the setup; call Ok() before
    // using either.
    explicit TestClient(const QByteArray& display)
        : connection(xcb_connect(display.constData(), nullptr))
    {
        screen = xcb_setup_roots_iterator(xcb_get_setup(connection)).data;
    }
    ~TestClient() { xcb_disconnect(connection); }

    // The client is usable only with a connection free of errors and a screen to make windows on.
    bool Ok() const { return connection && !xcb_connection_has_error(connection) && screen; }

    // Interns with only_if_exists 0, so the server creates the atom if it is new; gives 0 when no
    // reply comes.
    uint32_t Atom(const char* name)
    {
        auto* reply = xcb_intern_atom_reply(
            connection, xcb_intern_atom(connection, 0, uint16_t(strlen(name)), name), nullptr);
        const uint32_t atom = reply ? reply->atom : 0;
        free(reply);
        return atom;
    }

    // Makes a 100x80 top-level window, selecting exposure and structure events so that
    // WaitForEvent can see repaints. It always lists WM_DELETE_WINDOW in WM_PROTOCOLS, so a close
    // request arrives as a client message. A null name leaves WM_NAME unset, which makes an
    // untitled window.
    uint32_t MakeWindow(const QByteArray& name, bool mapped)
    {
        const uint32_t window = xcb_generate_id(connection);
        const uint32_t events = XCB_EVENT_MASK_EXPOSURE | XCB_EVENT_MASK_STRUCTURE_NOTIFY;
        // Side by side, so that no window hides another from the repaint.
        const int16_t x = int16_t(10 + 105 * (made++ % 6));
        xcb_create_window(connection, XCB_COPY_FROM_PARENT, window, screen->root, x, 10, 100, 80, 0,
            XCB_WINDOW_CLASS_INPUT_OUTPUT, screen->root_visual, XCB_CW_EVENT_MASK, &events);
        if (!name.isNull())
            SetProperty(window, XCB_ATOM_WM_NAME, XCB_ATOM_STRING, 8, name.size(), name.constData());
        const uint32_t protocols[] = {Atom("WM_DELETE_WINDOW")};
        SetProperty(window, Atom("WM_PROTOCOLS"), XCB_ATOM_ATOM, 32, 1, protocols);
        if (mapped)
            xcb_map_window(connection, window);
        // Without this round trip, the program's own connection could look before the server has
        // made or mapped the window.
        Sync();
        return window;
    }

    void SetProperty(uint32_t window, uint32_t property, uint32_t type, uint8_t format, int count, const void* data)
    {
        xcb_change_property(connection, XCB_PROP_MODE_REPLACE, window, property, type, format, uint32_t(count), data);
    }

    // A reply to GetInputFocus comes only after the server has handled every earlier request on
    // this connection, so all changes are in place when it returns.
    void Sync() { free(xcb_get_input_focus_reply(connection, xcb_get_input_focus(connection), nullptr)); }

    uint8_t MapState(uint32_t window)
    {
        auto* reply
            = xcb_get_window_attributes_reply(connection, xcb_get_window_attributes(connection, window), nullptr);
        // 0xFF marks a failed query; X map states are only 0 to 2.
        const uint8_t state = reply ? reply->map_state : 0xFF;
        free(reply);
        return state;
    }

    // The topmost child of the root window.
    uint32_t TopChild()
    {
        // QueryTree lists children from bottom to top of the stacking order, so the last one is
        // the topmost; 0 when the root has none.
        auto* tree = xcb_query_tree_reply(connection, xcb_query_tree(connection, screen->root), nullptr);
        const int count = tree ? xcb_query_tree_children_length(tree) : 0;
        const uint32_t top = count > 0 ? xcb_query_tree_children(tree)[count - 1] : 0;
        free(tree);
        return top;
    }

    // Reads events until one satisfies the test, for at most 5 s.
    bool WaitForEvent(const std::function<bool(xcb_generic_event_t*)>& wanted)
    {
        const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(5);
        while (std::chrono::steady_clock::now() < deadline) {
            // Drains what is already queued, freeing each event after the test has looked at it,
            // then blocks on the socket for at most 100 ms before checking the deadline again.
            while (xcb_generic_event_t* event = xcb_poll_for_event(connection)) {
                const bool match = wanted(event);
                free(event);
                if (match)
                    return true;
            }
            pollfd fd{xcb_get_file_descriptor(connection), POLLIN, 0};
            poll(&fd, 1, 100);
        }
        return false;
    }

    // Discards events already queued, so that a later WaitForEvent cannot match one caused by an
    // earlier step.
    void DropEvents()
    {
        while (xcb_generic_event_t* event = xcb_poll_for_event(connection))
            free(event);
    }

    // Owned by this client and closed in the destructor; screen points into setup data that lives
    // as long as the connection.
    xcb_connection_t* connection;
    xcb_screen_t* screen = nullptr;
    // Counts the windows made, to place each in the next slot.
    int made = 0;
};

// Clears the bit that X sets on events delivered by SendEvent, so a client message sent by the
// program compares equal to XCB_CLIENT_MESSAGE.
uint8_t EventType(const xcb_generic_event_t* event) { return event->response_type & 0x7F; }

class X11WindowListTest : public ::testing::Test {
protected:
    // One Xvfb for the whole suite, started only when it is installed; every test makes fresh
    // connections to it.
    static void SetUpTestSuite()
    {
        if (XvfbServer::Installed())
            server = std::make_unique<XvfbServer>();
    }
    static void TearDownTestSuite() { server.reset(); }

    // Skips when Xvfb is not required; when it is required but missing or failed to start, the
    // test fails instead.
    void SetUp() override
    {
        if (!XvfbServer::MustRun())
            GTEST_SKIP() << "Xvfb is not installed";
        ASSERT_TRUE(server) << "Xvfb is not installed";
        ASSERT_FALSE(server->DisplayName().isEmpty()) << "Xvfb did not start";
        client = std::make_unique<TestClient>(server->DisplayName());
        ASSERT_TRUE(client->Ok());
        windows = X11WindowSystem::Connect(server->DisplayName());
        ASSERT_TRUE(windows);
    }

    void TearDown() override
    {
        // The program's connection is closed first, before the client's.
        windows.reset();
        client.reset(); // its windows go with it
    }

    // Column 0 and column 1 of a row joined by "|"; Expect builds the same text from a title and a
    // window id.
    QString Row(int row) { return list.taskTable.CellOr(0, row) + "|" + list.taskTable.CellOr(1, row); }
    static QString Expect(const char* title, uint32_t window) { return QString(title) + "|" + QString::number(window); }

    using XvfbServer = testsupport::XvfbServer;
    static inline std::unique_ptr<XvfbServer> server;
    std::unique_ptr<TestClient> client;
    std::unique_ptr<X11WindowSystem> windows;
    TaskList list;
};

TEST_F(X11WindowListTest, ListsTitledRootChildrenTopmostFirst)
{
    const uint32_t alpha = client->MakeWindow("Alpha Editor", true);
    const uint32_t beta = client->MakeWindow("Beta Viewer", false); // hidden
    client->MakeWindow(QByteArray(), true); // untitled
    const uint32_t main = client->MakeWindow("Main Window", true);
    const uint32_t gamma = client->MakeWindow("fallback", true);
    const QByteArray utf8 = QStringLiteral("Gamma \u03a9").toUtf8();
    client->SetProperty(gamma, client->Atom("_NET_WM_NAME"), client->Atom("UTF8_STRING"), 8, utf8.size(), utf8.data());
    const uint32_t delta = client->MakeWindow(QByteArray("Delta\0junk", 10), true);
    client->Sync();
    // Nothing has set _NET_SUPPORTING_WM_CHECK on the root yet.
    EXPECT_FALSE(windows->HasWindowManager());

    // Mask 0 keeps the unmapped beta. The untitled window is left out, and so is main, which is
    // passed as the program's own window. Gamma's _NET_WM_NAME wins over its WM_NAME, and Delta's
    // title stops at the NUL.
    list.windowStyleMask = 0;
    CollectTopWindows(list.taskTable, *windows, list.windowStyleMask, main);
    ASSERT_EQ(list.taskTable.Rows(), 4);
    EXPECT_EQ(Row(0), Expect("Delta", delta));
    EXPECT_EQ(Row(1), QStringLiteral("Gamma \u03a9|") + QString::number(gamma));
    EXPECT_EQ(Row(2), Expect("Beta Viewer", beta));
    EXPECT_EQ(Row(3), Expect("Alpha Editor", alpha));

    // Only mapped windows: beta drops out, which moves alpha from row 3 to row 2.
    list.windowStyleMask = WindowStyleVisible;
    CollectTopWindows(list.taskTable, *windows, list.windowStyleMask, main);
    ASSERT_EQ(list.taskTable.Rows(), 3);
    EXPECT_EQ(Row(2), Expect("Alpha Editor", alpha));

    // No window is minimised: one empty row.
    CollectTopWindows(list.taskTable, *windows, StyleMinimize, main);
    EXPECT_EQ(list.taskTable.Rows(), 1);
    EXPECT_EQ(Row(0), "|");
}

TEST_F(X11WindowListTest, ConsoleProgramWithDisplayOpensTheXServer)
{
    // This test runs without a GUI application, as a console tool does.
    const QByteArray saved = qgetenv("DISPLAY");
    // DISPLAY is changed only around the call and restored, or unset again, before any assertion,
    // so a failure cannot leave it set for later tests.
    qputenv("DISPLAY", server->DisplayName());
    const auto opened = platform::windows::OpenWindowSystem();
    if (saved.isNull())
        qunsetenv("DISPLAY");
    else
        qputenv("DISPLAY", saved);
    // Made after the connection opened, so the listing must read the server as it is now.
    const uint32_t alpha = client->MakeWindow("Alpha Editor", true);
    ASSERT_NE(dynamic_cast<X11WindowSystem*>(opened.get()), nullptr);
    CollectTopWindows(list.taskTable, *opened, 0, 0);
    EXPECT_EQ(Row(0), Expect("Alpha Editor", alpha));
}

TEST_F(X11WindowListTest, SwitchCloseAndRepaintReachTheWindows)
{
    const uint32_t alpha = client->MakeWindow("Alpha Editor", true);
    const uint32_t beta = client->MakeWindow("Beta Viewer", false);
    const uint32_t other = client->MakeWindow("Other", true); // topmost
    CollectTopWindows(list.taskTable, *windows, 0, 0);
    ASSERT_EQ(list.taskTable.Rows(), 3);
    ASSERT_EQ(Row(1), Expect("Beta Viewer", beta));
    ASSERT_EQ(client->TopChild(), other);

    // Row 1 is the unmapped beta: switching must both map it and raise it above other.
    SwitchToTask(list.taskTable, 1, *windows);
    EXPECT_EQ(client->MapState(beta), XCB_MAP_STATE_VIEWABLE);
    EXPECT_EQ(client->TopChild(), beta);

    // Drops the events caused by mapping beta, so that only events from the close request count.
    client->DropEvents();
    CloseTask(list.taskTable, 2, *windows);
    const uint32_t deleteWindow = client->Atom("WM_DELETE_WINDOW");
    EXPECT_TRUE(client->WaitForEvent([&](xcb_generic_event_t* event) {
        const auto* message = reinterpret_cast<xcb_client_message_event_t*>(event);
        return EventType(event) == XCB_CLIENT_MESSAGE && message->window == alpha
            && message->data.data32[0] == deleteWindow;
    }));

    client->DropEvents();
    RepaintTasks(list.taskTable, *windows);
    EXPECT_TRUE(client->WaitForEvent([&](xcb_generic_event_t* event) {
        return EventType(event) == XCB_EXPOSE && reinterpret_cast<xcb_expose_event_t*>(event)->window == alpha;
    }));

    // Nothing selected, a row without a handle, a window that has gone: no effect, no error.
    SwitchToTask(list.taskTable, -1, *windows);
    // The table has three rows, so row 7 does not exist.
    CloseTask(list.taskTable, 7, *windows);
    // Row 0 still names other after it is destroyed.
    xcb_destroy_window(client->connection, other);
    client->Sync();
    SwitchToTask(list.taskTable, 0, *windows);
    RepaintTasks(list.taskTable, *windows);
    // Beta and alpha remain.
    CollectTopWindows(list.taskTable, *windows, 0, 0);
    EXPECT_EQ(list.taskTable.Rows(), 2);
}

TEST_F(X11WindowListTest, UsesTheWindowManagersClientList)
{
    const uint32_t alpha = client->MakeWindow("Alpha Editor", true);
    const uint32_t beta = client->MakeWindow("Beta Viewer", false);
    client->MakeWindow("Not managed", true);
    // The test plays the window manager: a check window naming itself, a
    // stacking list (bottom to top) and beta marked minimised.
    const uint32_t check = client->MakeWindow(QByteArray(), false);
    const uint32_t root = client->screen->root;
    const uint32_t checkAtom = client->Atom("_NET_SUPPORTING_WM_CHECK");
    // The check window names itself too; both properties must agree before a window manager is
    // recognised.
    client->SetProperty(root, checkAtom, XCB_ATOM_WINDOW, 32, 1, &check);
    client->SetProperty(check, checkAtom, XCB_ATOM_WINDOW, 32, 1, &check);
    // The stacking list runs from bottom to top, so the rows come out beta then alpha. "Not
    // managed" is absent from the list and is therefore left out.
    const uint32_t stacking[] = {alpha, beta};
    client->SetProperty(root, client->Atom("_NET_CLIENT_LIST_STACKING"), XCB_ATOM_WINDOW, 32, 2, stacking);
    // State 3 is IconicState in ICCCM.
    const uint32_t iconic[] = {3, 0};
    client->SetProperty(beta, client->Atom("WM_STATE"), client->Atom("WM_STATE"), 32, 2, iconic);
    const uint32_t redirect = XCB_EVENT_MASK_SUBSTRUCTURE_REDIRECT | XCB_EVENT_MASK_SUBSTRUCTURE_NOTIFY;
    // Only one client may select substructure redirect on the root. Holding it here makes client
    // messages sent to the root with that mask reach the test, as they would reach a window
    // manager.
    xcb_change_window_attributes(client->connection, root, XCB_CW_EVENT_MASK, &redirect);
    client->Sync();
    ASSERT_TRUE(windows->HasWindowManager());

    CollectTopWindows(list.taskTable, *windows, WindowStyleVisible, 0);
    ASSERT_EQ(list.taskTable.Rows(), 2);
    EXPECT_EQ(Row(0), Expect("Beta Viewer", beta)); // minimised windows stay visible
    EXPECT_EQ(Row(1), Expect("Alpha Editor", alpha));
    EXPECT_EQ(windows->Style(beta), StyleVisible | StyleMinimize);

    client->DropEvents();
    SwitchToTask(list.taskTable, 0, *windows);
    const uint32_t activeAtom = client->Atom("_NET_ACTIVE_WINDOW");
    EXPECT_TRUE(client->WaitForEvent([&](xcb_generic_event_t* event) {
        const auto* message = reinterpret_cast<xcb_client_message_event_t*>(event);
        return EventType(event) == XCB_CLIENT_MESSAGE && message->type == activeAtom && message->window == beta;
    }));

    const uint32_t none = 0;
    // The root window and its properties outlive the client's connection, so without this cleanup
    // the next test would still see a window manager.
    xcb_change_window_attributes(client->connection, root, XCB_CW_EVENT_MASK, &none);
    xcb_delete_property(client->connection, root, checkAtom);
    xcb_delete_property(client->connection, root, client->Atom("_NET_CLIENT_LIST_STACKING"));
    client->Sync();
}

TEST_F(X11WindowListTest, LeftoversOfAGoneWindowManagerAreIgnored)
{
    const uint32_t alpha = client->MakeWindow("Alpha Editor", true);
    // A window manager that died leaves its check property and client list behind,
    // naming a check window that no longer exists.
    const uint32_t gone = client->MakeWindow(QByteArray(), false);
    const uint32_t root = client->screen->root;
    const uint32_t checkAtom = client->Atom("_NET_SUPPORTING_WM_CHECK");
    const uint32_t stackingAtom = client->Atom("_NET_CLIENT_LIST_STACKING");
    client->SetProperty(root, checkAtom, XCB_ATOM_WINDOW, 32, 1, &gone);
    client->SetProperty(root, stackingAtom, XCB_ATOM_WINDOW, 32, 1, &gone);
    // The check property now names a window that no longer exists, so the stacking list must be
    // ignored and the root's children listed instead.
    xcb_destroy_window(client->connection, gone);
    client->Sync();
    EXPECT_FALSE(windows->HasWindowManager());

    CollectTopWindows(list.taskTable, *windows, WindowStyleVisible, 0);
    ASSERT_EQ(list.taskTable.Rows(), 1);
    EXPECT_EQ(Row(0), Expect("Alpha Editor", alpha));

    // Root properties survive the client, so they are removed here as well.
    xcb_delete_property(client->connection, root, checkAtom);
    xcb_delete_property(client->connection, root, stackingAtom);
    client->Sync();
}

} // namespace
