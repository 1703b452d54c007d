// The maker's addresses and the update key: the four site mirrors, the three
// mailboxes and the public key that signs program updates. Each is a setting
// under the program's settings key with a built-in default; the defaults lie
// under the reserved ".invalid" domain, so nothing outside is contacted until
// the user points them somewhere. BRONTAL_SITE (one base address for all four
// mirrors) overrides the mirrors for a run, so the program can be shown a
// stand-in site.
#pragma once

#include "core/registry_access.h"

#include <QString>
#include <array>

namespace network {

inline constexpr int MirrorCount = 4;

struct OnlineSettings {
    std::array<QString, MirrorCount> siteMirrors;
    QString supportMailbox;
    QString resultsMailbox;
    QString hardwareMailbox;
    QString updatePublicKey; // 64 hexadecimal digits, an Ed25519 public key
    QString sendmailProgram; // a name on the search path or a path
};

OnlineSettings DefaultOnlineSettings();
// The stored values, each falling back to its default when missing or empty;
// siteOverride (when not empty) replaces all four mirrors.
OnlineSettings ReadOnlineSettings(core::Registry& registry, const QString& siteOverride);
// A base address ends in "/".
QString BaseAddress(const QString& address);

} // namespace network
