// manager-shot's live session: the window joins a session of real Brontal peers
// (session-peer processes on 127.0.0.2 and 127.0.0.3) and is pictured as it
// shows it: the found-servers dialog after a LAN scan, the chat page with its
// user list, the platform list and the hosting dialog.
#pragma once

#include <QString>
#include <functional>

namespace mainwindow {
class Manager;
}

namespace managershot {

// take(name) writes one picture and says whether it was written. False when the
// session could not be set up or a picture failed.
// A port free on both hosts' loopback addresses (0: none found); the window's
// LAN scan is pointed at it.
quint16 LiveSessionPort();
bool PictureLiveSession(
    mainwindow::Manager& window, quint16 port, const std::function<bool(const QString&)>& take);

} // namespace managershot
