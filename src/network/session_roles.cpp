// The moves between session roles and the invariants they keep.
#include "network/session_roles.h"

#include <QtGlobal>

namespace network {

// Hosting is checked first, then joined, where probing turns the answer into Scanning.
SessionRole SessionRoles::Role() const
{
    if (hosting)
        return SessionRole::Hosting;
    if (joined)
        return probing ? SessionRole::Scanning : SessionRole::Joined;
    if (offline)
        return SessionRole::Offline;
    return SessionRole::NoSession;
}

void SessionRoles::Set(bool hostingNow, bool joinedNow, bool probingNow, bool offlineNow)
{
    // Q_ASSERT checks only in debug builds: at most one of hosting, joined and offline, and
    // probing only together with joined.
    Q_ASSERT(int(hostingNow) + int(joinedNow) + int(offlineNow) <= 1);
    Q_ASSERT(!probingNow || joinedNow);
    hosting = hostingNow;
    joined = joinedNow;
    probing = probingNow;
    offline = offlineNow;
}

void SessionRoles::OpenOffline() { Set(false, false, false, true); }
void SessionRoles::StartHosting() { Set(true, false, false, false); }
void SessionRoles::StartJoining() { Set(false, true, false, false); }
void SessionRoles::StartScanning() { Set(false, true, true, false); }

void SessionRoles::EndScan()
{
    // Only a scan ends here; a joined member that is not probing keeps its session.
    if (probing)
        Set(false, false, false, false);
}

void SessionRoles::Drop()
{
    // Scanning counts here because probing always comes with joined, so a scan also falls back to
    // offline.
    if (hosting || joined)
        Set(false, false, false, true);
}

void SessionRoles::Disconnect() { Set(false, false, false, false); }

} // namespace network
