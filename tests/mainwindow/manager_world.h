// A main window for tests: a fresh program state with the test theme and
// pictures of the control world, a pointer the test places, manual timers, and
// the window shown at a chosen size under the offscreen platform.
#pragma once

#include "mainwindow/manager.h"
#include "mainwindow/window_session.h"
#include "support/control_fixture.h"

#include <QApplication>
#include <memory>

namespace testing_support {

struct ManagerWorld {
    mainwindow::BrontalState state;
    QPoint cursor; // screen pixels
    // The window's peer session, on loopback, when the world was made with one.
    std::unique_ptr<mainwindow::WindowSession> session;
    std::unique_ptr<mainwindow::Manager> manager;

    struct WithSession {
        // The window's timers tick by themselves, as in the program (a window under
        // real traffic); otherwise they are manual.
        bool realTimers = false;
    };
    // A window with its own peer session: LAN address 127.0.0.1, listening there only.
    explicit ManagerWorld(WithSession with, int width = 1024, int height = 768)
        : ManagerWorld(width, height, RealTimers(with.realTimers), 15.0, true)
    {
    }

    // tpp: twips per pixel of the screen (15 at 96 dpi, 12 at 120 dpi).
    explicit ManagerWorld(int width = 1024, int height = 768, mainwindow::Manager::Services services = {},
        double tpp = 15.0, bool withSession = false)
    {
        ControlWorld world;
        state.theme = world.theme;
        state.pictures = world.pictures;
        state.core.pixelTwips = tpp == 15.0 ? world.pixels : core::ComputePixelTwips(tpp);
        state.measurer = platform::text::TextMeasurer(tpp);
        state.core.screenExtent = { 3848 * 15, 2160 * 15 };
        appearance::MeasureTheme(state.theme, state.core.pixelTwips, state.measurer, state.measures);
        state.window.WindowTitle = QStringLiteral("Brontal - a results document with a long name");
        state.tables.scoreTable.Reset(24, 6, 3);
        services.cursor = [this] { return cursor; };
        if (!services.timers)
            services.timers = [] { return std::make_unique<platform::forms::ManualTimer>(); };
        if (withSession) {
            core::ResetSharedTables(state.tables, core::FullReset);
            mainwindow::SessionPlaces places;
            places.addresses = mainwindow::FixedLanAddress(QStringLiteral("127.0.0.1"));
            places.listenAddress = QStringLiteral("127.0.0.1");
            session = std::make_unique<mainwindow::WindowSession>(state, std::move(places));
            services.session = session.get();
        }
        manager = std::make_unique<mainwindow::Manager>(state, services);
        manager->move(40, 30);
        manager->resize(width, height);
        manager->show();
        manager->Form_Resize_Now();
        QApplication::processEvents();
    }

    mainwindow::Manager& M() { return *manager; }

    static mainwindow::Manager::Services RealTimers(bool real)
    {
        mainwindow::Manager::Services services;
        if (real)
            services.timers = [] { return std::make_unique<platform::forms::Timer>(); };
        return services;
    }

    // A control's place in the window's coordinates, in twips.
    QRect InWindow(const QWidget& control)
    {
        const QPoint at = control.mapTo(manager.get(), QPoint(0, 0));
        return QRect(at.x() * 15, at.y() * 15, control.width() * 15, control.height() * 15);
    }
    // A control's place in its parent, in twips.
    static QRect Twips(const QWidget& control)
    {
        const QRect g = control.geometry();
        return QRect(g.x() * 15, g.y() * 15, g.width() * 15, g.height() * 15);
    }
    void Resize(int width, int height)
    {
        manager->resize(width, height);
        manager->Form_Resize_Now();
        QApplication::processEvents();
    }
    // Tests with a newest result; all others none.
    void GiveResults(std::initializer_list<int> tests)
    {
        for (int i = 0; i < 24; ++i)
            state.tables.scoreTable.Cell(i, 0, 0).clear();
        for (int i : tests)
            state.tables.scoreTable.Cell(i, 0, 0) = QStringLiteral("user");
    }
};

} // namespace testing_support
