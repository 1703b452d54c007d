// How long a program's window keeps the window system waiting, seen from
// outside: a private X server (Xvfb) with a window manager for the program to
// show its window on, and a probe that sends the window _NET_WM_PING over and
// over and waits for each answer. A program answers a ping only when its event
// loop comes round to it, so the longest wait is the window's longest pause.
#pragma once

#include <QDir>
#include <QFileInfo>
#include <QProcess>
#include <QStandardPaths>
#include <QString>
#include <QThread>
#include <xcb/xcb.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstdlib>
#include <cstring>
#include <poll.h>
#include <thread>

namespace windowping {

// An X server of this process's own, with a window manager when one is installed.
class PrivateDisplay {
public:
    PrivateDisplay()
    {
        const QString server = QStandardPaths::findExecutable(QStringLiteral("Xvfb"));
        if (server.isEmpty())
            return;
        // The first display number nobody uses.
        for (int number = 90; number < 190 && name.isEmpty(); ++number)
            if (!QFileInfo::exists(QStringLiteral("/tmp/.X11-unix/X%1").arg(number))
                && !QFileInfo::exists(QStringLiteral("/tmp/.X%1-lock").arg(number)))
                name = QStringLiteral(":%1").arg(number);
        if (name.isEmpty())
            return;
        xvfb.start(server, { name, QStringLiteral("-screen"), QStringLiteral("0"), QStringLiteral("1280x1024x24"),
                               QStringLiteral("-nolisten"), QStringLiteral("tcp") });
        const QString socket = QStringLiteral("/tmp/.X11-unix/X") + name.mid(1);
        for (int waited = 0; waited < 100 && !QFileInfo::exists(socket); ++waited)
            QThread::msleep(50);
        if (!QFileInfo::exists(socket)) {
            name.clear();
            return;
        }
        if (const QString manager = QStandardPaths::findExecutable(QStringLiteral("openbox")); !manager.isEmpty()) {
            QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
            environment.insert(QStringLiteral("DISPLAY"), name);
            windowManager.setProcessEnvironment(environment);
            windowManager.start(manager, { QStringLiteral("--sm-disable") });
            managed = windowManager.waitForStarted(5000);
            QThread::msleep(500);
            managed = managed && windowManager.state() == QProcess::Running;
        }
    }
    ~PrivateDisplay()
    {
        for (QProcess* process : { &windowManager, &xvfb })
            if (process->state() != QProcess::NotRunning) {
                process->terminate();
                if (!process->waitForFinished(3000))
                    process->kill();
                process->waitForFinished(3000);
            }
    }
    PrivateDisplay(const PrivateDisplay&) = delete;
    PrivateDisplay& operator=(const PrivateDisplay&) = delete;

    // The display's name (":N"); empty when no X server could be started.
    QString Name() const { return name; }
    bool Managed() const { return managed; }

private:
    QProcess xvfb;
    QProcess windowManager;
    QString name;
    bool managed = false;
};

// Pings one window on its own thread, one ping at a time, a few milliseconds
// apart, and keeps the longest wait for an answer.
class Probe {
public:
    Probe(const QString& display, quint32 window) : window(window)
    {
        connection = xcb_connect(display.toLocal8Bit().constData(), nullptr);
        if (xcb_connection_has_error(connection))
            return;
        root = xcb_setup_roots_iterator(xcb_get_setup(connection)).data->root;
        const char* name = "_NET_WM_PING";
        xcb_intern_atom_reply_t* ping = xcb_intern_atom_reply(
            connection, xcb_intern_atom(connection, 0, uint16_t(std::strlen(name)), name), nullptr);
        name = "WM_PROTOCOLS";
        xcb_intern_atom_reply_t* protocols = xcb_intern_atom_reply(
            connection, xcb_intern_atom(connection, 0, uint16_t(std::strlen(name)), name), nullptr);
        if (!ping || !protocols) {
            std::free(ping);
            std::free(protocols);
            return;
        }
        pingAtom = ping->atom;
        protocolsAtom = protocols->atom;
        std::free(ping);
        std::free(protocols);
        // The answer goes to the root window, to those that listen to its structure.
        const uint32_t mask = XCB_EVENT_MASK_STRUCTURE_NOTIFY | XCB_EVENT_MASK_SUBSTRUCTURE_NOTIFY;
        xcb_change_window_attributes(connection, root, XCB_CW_EVENT_MASK, &mask);
        xcb_flush(connection);
        ready = true;
        thread = std::thread([this] { Run(); });
    }
    ~Probe()
    {
        stop = true;
        if (thread.joinable())
            thread.join();
        if (connection)
            xcb_disconnect(connection);
    }
    Probe(const Probe&) = delete;
    Probe& operator=(const Probe&) = delete;

    bool Ready() const { return ready; }
    // The longest wait for an answer since the last call, in milliseconds (the
    // wait still open counted as far as it went); -1 when no answer came at all.
    double TakeLongest()
    {
        const double open = OpenWaitMs();
        const double longest = std::max(longestMs.exchange(0.0), open);
        return answered.exchange(false) || open > 0 ? longest : -1.0;
    }

private:
    using Clock = std::chrono::steady_clock;

    double OpenWaitMs() const
    {
        const qint64 sent = sentNs.load();
        return sent < 0 ? 0.0 : double(Clock::now().time_since_epoch().count() - sent) / 1e6;
    }
    void Run()
    {
        uint32_t stamp = 0;
        while (!stop) {
            xcb_client_message_event_t event {};
            event.response_type = XCB_CLIENT_MESSAGE;
            event.format = 32;
            event.window = window;
            event.type = protocolsAtom;
            event.data.data32[0] = pingAtom;
            event.data.data32[1] = ++stamp;
            event.data.data32[2] = window;
            sentNs = Clock::now().time_since_epoch().count();
            xcb_send_event(connection, 0, window, XCB_EVENT_MASK_NO_EVENT, reinterpret_cast<const char*>(&event));
            xcb_flush(connection);
            if (!AwaitAnswer(stamp))
                return;
            const double waited = OpenWaitMs();
            sentNs = -1;
            double longest = longestMs.load();
            while (waited > longest && !longestMs.compare_exchange_weak(longest, waited)) { }
            answered = true;
            std::this_thread::sleep_for(std::chrono::milliseconds(5));
        }
    }
    // False when the connection to the display broke or the probe stops.
    bool AwaitAnswer(uint32_t stamp)
    {
        pollfd descriptor { xcb_get_file_descriptor(connection), POLLIN, 0 };
        while (!stop) {
            while (xcb_generic_event_t* event = xcb_poll_for_event(connection)) {
                const bool answer = (event->response_type & 0x7f) == XCB_CLIENT_MESSAGE
                    && reinterpret_cast<xcb_client_message_event_t*>(event)->data.data32[0] == pingAtom
                    && reinterpret_cast<xcb_client_message_event_t*>(event)->data.data32[1] == stamp;
                std::free(event);
                if (answer)
                    return true;
            }
            if (xcb_connection_has_error(connection))
                return false;
            ::poll(&descriptor, 1, 20);
        }
        return false;
    }

    xcb_connection_t* connection = nullptr;
    xcb_window_t root = 0;
    xcb_window_t window = 0;
    xcb_atom_t pingAtom = 0;
    xcb_atom_t protocolsAtom = 0;
    bool ready = false;
    std::atomic<bool> stop { false };
    std::atomic<bool> answered { false };
    std::atomic<qint64> sentNs { -1 };
    std::atomic<double> longestMs { 0.0 };
    std::thread thread;
};

} // namespace windowping
