// The About panel and the window title, the dialog panels' defaults as the
// controls show them, and the unknown-processor question.
#pragma once

#include "core/random_source.h"

#include <QString>
#include <functional>

namespace mainwindow {

class Manager;
struct BrontalState;

inline constexpr int AboutVersionLabel = 54;
inline constexpr int AboutUserLabel = 50;
inline constexpr int AboutIdLabel = 51;
inline constexpr int VersionWordText = 253; // language text before the version number
inline constexpr int UnknownCpuFrame = 17;
inline constexpr int UnknownCpuLabel = 39;
inline constexpr int JoinPortField = 9;
inline constexpr int ServerPasswordField = 3;
inline constexpr int ServerNameField = 1;

// Makes the installation's identity when row 0 of the user table holds none of the
// right length, fills the About panel's version, user and identity labels, and
// gives the window its title.
void ShowAboutInfo(Manager& window, core::RandomSource& random);

// Puts the defaults of dialog panel n (0 the explorer bar, 1 to 23 the dialogs) into
// its controls, the settings values included; check boxes are set through their
// value so their click reactions run. A panel without defaults changes nothing.
void ApplyPageDefaults(Manager& window, int panel);
// The server name a host gets by default: the user name (the login name while
// there is none) in proper case, followed by language text 236.
QString DefaultServerName(const BrontalState& state, const QString& userName);
// Every panel's defaults, 0 to the last: the window of a first run.
void ApplyFirstRunDefaults(Manager& window);
// Shows the join-by-address dialog (frame 7); an empty port field first gets the
// port setting, as the hosting dialog holds it (27960 while that is empty).
void ShowJoinAddressDialog(Manager& window);
// Fills the join-by-address port field with the port setting when it is empty;
// at Join too, so a field the user cleared joins on that port.
void OfferPortSetting(Manager& window);

// Shows the unknown-processor question (frame 17) with the processor's description.
// showFrame shows a dialog frame the window's way; unset, the frame is simply shown in front.
void ShowUnknownCpuDialog(
    Manager& window, const QString& description, const std::function<void(int frame)>& showFrame = {});

} // namespace mainwindow
