// The maker's addresses and the update key: the four site mirrors, the three
// mailboxes and the public key that signs program updates and data files. Each
// is a setting under the program's settings key (the installation's machine
// defaults or the user's file). The address defaults lie under the reserved
// ".invalid" domain, so nothing outside is contacted until the user points them
// somewhere. No update key is built in: a packager sets `UpdatePublicKey` in the
// machine defaults of the installation; without a valid key no download is ever
// installed or started. For a run, BRONTAL_SITE (one base address for all four
// mirrors) and BRONTAL_UPDATE_KEY override the mirrors and the key, so the
// program can be shown a stand-in site with its own key.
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
    QString updatePublicKey; // 64 hexadecimal digits, an Ed25519 public key; empty: none
    QString sendmailProgram; // a name on the search path or a path
};

OnlineSettings DefaultOnlineSettings();
// The stored values, each falling back to its default when missing or empty;
// siteOverride (when not empty) replaces all four mirrors, keyOverride the update key.
OnlineSettings ReadOnlineSettings(
    core::Registry& registry, const QString& siteOverride, const QString& keyOverride = QString());
// A base address ends in "/".
QString BaseAddress(const QString& address);

} // namespace network
