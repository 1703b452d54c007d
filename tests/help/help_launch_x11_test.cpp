// Brontal's help command for real: on a private Xvfb display, Brontal's window
// reads QRVPath from the staged installation's machine defaults and starts the
// built Quorva with the English help language file; Quorva opens its window, keeps
// its question mailbox number, and shows the view the switch asked for.
#include "core/registry_access.h"
#include "help/help_settings.h"
#include "help/manager.h"
#include "mainwindow/manager.h"
#include "platform/windows/x11_window_system.h"
#include "support/control_fixture.h"
#include "support/xvfb_server.h"

#include <QApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFileInfo>
#include <QImage>
#include <QProcess>
#include <QTemporaryDir>
#include <QTest>
#include <gtest/gtest.h>

#include <csignal>
#include <poll.h>
#include <xcb/xcb.h>
#include <functional>

namespace {

const QString Stage = QStringLiteral(BRONTAL_STAGE_DIR);
const QString ScreenGrab = QStringLiteral(SCREEN_GRAB_TOOL);
// A point of the window over the question form's header band, and over the page
// in the page view (clear of the page's own text and its scroll bar).
const QPoint Probe(560, 75);

// Waits for the condition while the event queue runs; false when it never held.
bool WaitFor(const std::function<bool()>& condition)
{
    for (int i = 0; i < 300; ++i) {
        if (condition())
            return true;
        QTest::qWait(100);
    }
    return condition();
}

class HelpLaunch : public ::testing::Test {
protected:
    void SetUp() override
    {
        if (!testsupport::XvfbServer::MustRun())
            GTEST_SKIP() << "Xvfb is not installed";
        ASSERT_TRUE(testsupport::XvfbServer::Installed()) << "Xvfb is not installed";
        ASSERT_TRUE(QFileInfo(Stage + QStringLiteral("/bin/quorva")).isExecutable()) << "quorva is not built";
        server = std::make_unique<testsupport::XvfbServer>();
        ASSERT_FALSE(server->DisplayName().isEmpty()) << "Xvfb did not start";
        ASSERT_TRUE(home.isValid());
        QDir().mkpath(home.filePath(QStringLiteral("runtime")));
        QFile::setPermissions(home.filePath(QStringLiteral("runtime")),
            QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
        // What the started programs inherit: the display, a settings folder of their own.
        qputenv("DISPLAY", server->DisplayName());
        qputenv("QT_QPA_PLATFORM", "xcb");
        qputenv("XDG_CONFIG_HOME", home.filePath(QStringLiteral("config")).toLocal8Bit());
        qputenv("XDG_RUNTIME_DIR", home.filePath(QStringLiteral("runtime")).toLocal8Bit());
        registry = std::make_unique<core::Registry>(core::Registry::DefaultUserFile(),
            core::Registry::MachineFileIn(Stage + QStringLiteral("/share")));
        core::CreateSettingsKey(*registry, core::SharedSettingsKey);

        testing_support::ControlWorld world;
        state.theme = world.theme;
        state.pictures = world.pictures;
        state.core.pixelTwips = world.pixels;
        state.core.programFolder = Stage + QStringLiteral("/share/brontal/");
        state.core.systemFolder = Stage + QStringLiteral("/share/");
        state.tables.scoreTable.Reset(24, 6, 3);
        state.tables.hardwareTable.Reset(6, 1);
        state.tables.hardwareTable.Cell(0, 0) = QStringLiteral("Ada");
        state.tables.hardwareTable.Cell(2, 0) = QStringLiteral("Test CPU");
        state.settings.helpProgramPath
            = core::ReadSetting(*registry, core::SharedSettingsKey, QStringLiteral("QRVPath"));
        mainwindow::Manager::Services services;
        services.registry = registry.get();
        services.timers = [] { return std::make_unique<platform::forms::ManualTimer>(); };
        services.startProgram = [this](const QString& program, const QStringList& arguments) {
            qint64 pid = 0;
            const bool started = QProcess::startDetached(program, arguments, QString(), &pid);
            if (started)
                pids.push_back(pid);
            return started;
        };
        brontal = std::make_unique<mainwindow::Manager>(state, services);
        brontal->LoadAndApplyLanguage();
    }

    void TearDown() override
    {
        for (qint64 pid : pids)
            ::kill(pid_t(pid), SIGTERM);
        brontal.reset();
        registry.reset();
        server.reset();
        for (const char* name : { "DISPLAY", "XDG_CONFIG_HOME", "XDG_RUNTIME_DIR" })
            qunsetenv(name);
        qputenv("QT_QPA_PLATFORM", "offscreen");
    }

    bool QuorvaWindowShown()
    {
        auto windows = platform::windows::X11WindowSystem::Connect(server->DisplayName());
        if (!windows)
            return false;
        for (const auto& window : windows->TopLevelWindows())
            if (window.title == help::HelpWindowTitle)
                return true;
        return false;
    }

    QColor ScreenPixel(const QPoint& at)
    {
        const QString picture = home.filePath(QStringLiteral("screen.png"));
        QFile::remove(picture);
        if (QProcess::execute(ScreenGrab, { picture }) != 0)
            return QColor();
        return QImage(picture).pixelColor(at);
    }

    std::unique_ptr<testsupport::XvfbServer> server;
    QTemporaryDir home;
    std::unique_ptr<core::Registry> registry;
    mainwindow::BrontalState state;
    std::unique_ptr<mainwindow::Manager> brontal;
    std::vector<qint64> pids;
};

TEST_F(HelpLaunch, TheQuestionSwitchOpensTheQuestionForm)
{
    EXPECT_EQ(state.settings.helpProgramPath, Stage + QStringLiteral("/bin/quorva"));
    EXPECT_EQ(brontal->HelpCommandLine(3).value(1),
        Stage + QStringLiteral("/share/brontal/data/languages/english/brontal.rlp"));
    brontal->LaunchHelp(3);
    ASSERT_EQ(pids.size(), 1u);
    ASSERT_TRUE(WaitFor([this] { return QuorvaWindowShown(); })) << "no help window appeared";
    // Quorva found its language file and kept the mailbox number it drew.
    EXPECT_TRUE(WaitFor([this] {
        return !core::ReadSetting(*registry, core::SharedSettingsKey, help::QuorvaIndexValue).isEmpty();
    }));
    // The first theme (daylight) colours the question form's header band.
    const QColor band = appearance::ThemeColor(15854051);
    EXPECT_TRUE(WaitFor([&] { return ScreenPixel(Probe) == band; })) << "the question form is not shown";
}

TEST_F(HelpLaunch, WithoutASwitchThePagesShow)
{
    brontal->LaunchHelp(0);
    ASSERT_EQ(pids.size(), 1u);
    ASSERT_TRUE(WaitFor([this] { return QuorvaWindowShown(); })) << "no help window appeared";
    EXPECT_TRUE(WaitFor([&] { return ScreenPixel(Probe) == QColor(255, 255, 255); }))
        << "the page is not shown";
}

// Whether the process has the page engine's libraries loaded.
bool EngineLoaded(qint64 pid)
{
    QFile maps(QStringLiteral("/proc/%1/maps").arg(pid));
    return maps.open(QIODevice::ReadOnly) && maps.readAll().contains("libQt6WebEngineCore");
}

// Quorva's window is on the screen before the page engine is loaded, and its
// home page follows.
TEST_F(HelpLaunch, TheWindowMapsBeforeThePageEngineLoads)
{
    xcb_connection_t* connection = xcb_connect(server->DisplayName().constData(), nullptr);
    ASSERT_FALSE(xcb_connection_has_error(connection));
    const xcb_window_t root = xcb_setup_roots_iterator(xcb_get_setup(connection)).data->root;
    const uint32_t mask = XCB_EVENT_MASK_SUBSTRUCTURE_NOTIFY;
    xcb_change_window_attributes(connection, root, XCB_CW_EVENT_MASK, &mask);
    free(xcb_get_input_focus_reply(connection, xcb_get_input_focus(connection), nullptr));

    brontal->LaunchHelp(0);
    ASSERT_EQ(pids.size(), 1u);
    // The map itself, read from the X server as it happens.
    bool mapped = false;
    bool engineAtMap = true;
    QElapsedTimer waited;
    waited.start();
    while (!mapped && waited.elapsed() < 60000) {
        xcb_generic_event_t* event = xcb_poll_for_event(connection);
        if (!event) {
            pollfd wait { xcb_get_file_descriptor(connection), POLLIN, 0 };
            poll(&wait, 1, 50);
            continue;
        }
        if ((event->response_type & 0x7f) == XCB_MAP_NOTIFY) {
            engineAtMap = EngineLoaded(pids[0]);
            mapped = true;
        }
        free(event);
    }
    xcb_disconnect(connection);
    ASSERT_TRUE(mapped) << "no help window appeared";
    EXPECT_FALSE(engineAtMap) << "the page engine was loaded before the window was on the screen";
    EXPECT_TRUE(WaitFor([&] { return EngineLoaded(pids[0]); })) << "the page engine never loaded";
    EXPECT_TRUE(WaitFor([&] { return ScreenPixel(Probe) == QColor(255, 255, 255); })) << "the page is not shown";
}

} // namespace
