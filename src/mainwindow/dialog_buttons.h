// The buttons inside the dialog frames: one action per button number, whoever
// asks for it (a click, Enter in a field, a list double-click, a command or a
// chat command). The repeated runs and the run dialog's details expander live here.
#pragma once

#include <QString>

namespace mainwindow {

class Manager;

// Dialog buttons with an action of their own beyond closing their frame.
inline constexpr int RefreshDrivesButton = 6;
inline constexpr int HostButton = 8;
inline constexpr int JoinFoundButton = 11;
inline constexpr int UserDetailsOkButton = 17;
inline constexpr int JoinAddressButton = 20;
inline constexpr int RunAgainButton = 24;
inline constexpr int RunCancelButton = 25;
inline constexpr int AddLinkButton = 26;
inline constexpr int RemoveLinkButton = 27;
inline constexpr int CheckLinksButton = 28;
inline constexpr int SetPasswordButton = 29;
inline constexpr int DetailsButton = 31;
inline constexpr int AddLinkOkButton = 35;
inline constexpr int ResultsSettingsOkButton = 44;
inline constexpr int RemovePasswordButton = 49;
inline constexpr int RepeatedRunButton = 53;
inline constexpr int ServerPageButton = 61;

// Frames the buttons act on.
inline constexpr int TestOptionsFrame = 2;
inline constexpr int HostFrame = 3;
inline constexpr int FoundServersFrame = 4;
inline constexpr int UserDetailsFrame = 6;
inline constexpr int JoinAddressFrame = 7;
inline constexpr int AddLinkFrame = 11;
inline constexpr int SettingsFrame = 14;
inline constexpr int ResultsSettingsFrame = 16;
inline constexpr int PasswordFrame = 18;
inline constexpr int RepeatedRunFrame = 20;

// Heights of the run dialog with its details folded away and shown, in twips.
inline constexpr int RunFrameFoldedHeight = 2295;
inline constexpr int RunFrameFullHeight = 5880;

// The button that closes or cancels frame n, as Escape presses it; -1 for a frame
// without one (the web progress).
int FrameCancelButton(int frame);

// The run dialog's details button says what a press does: "<< Details" while the
// details show, "Details >>" while they are folded away.
void ShowRunDetailsCaption(Manager& window);

// The action of dialog button n. A number without an action does nothing; the
// button's enabled state is not looked at, so a caller acts even on a disabled one.
// The answers of messages, questions and the prompt and the two exit buttons are
// the window's own (Manager::DialogButton).
void PressDialogButton(Manager& window, int n);

// Runs the engine once in mode; false when it refused to start (a run already in
// progress, the host benchmarking) or the run was cancelled.
bool RunOnce(Manager& window, int mode);
// The Test Options list shows the shared links the web page test uses (none: an
// empty list), and Remove Link and Check Links follow.
void ShowSharedLinkList(Manager& window);

// An address that may be opened from the public server list: http or https with a host.
bool IsWebAddress(const QString& address);

} // namespace mainwindow
