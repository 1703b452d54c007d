// How the window waits for a transfer it cannot go on without (a page of page 4,
// the site file, a directory list, the host's link checks, an update): for the
// first second user input is held back, as for any short wait; after that the
// window is locked but for the web progress panel, which says what is waited
// for and has a Cancel that ends the transfer at once.
#pragma once

#include "platform/inet/transfer.h"

#include <QPointer>
#include <vector>

namespace mainwindow {

class Manager;

inline constexpr int WebWaitCancelButton = 60;
inline constexpr int WebWaitCancelText = 420;
inline constexpr int WebWaitingForText = 421;

class WebWait final : public platform::inet::TransferWait {
public:
    explicit WebWait(Manager& window);

    void Wait(platform::inet::TransferJob& job) override;
    // The panel's Cancel: ends the transfer waited for last.
    void Cancel();
    bool Waiting() const { return !jobs.empty(); }
    // How long a wait runs before the panel and its Cancel show; tests take 0.
    void SetPanelDelayMs(int ms) { panelDelayMs = ms; }

private:
    void ShowCancel(bool shown);

    Manager& window;
    std::vector<QPointer<platform::inet::TransferJob>> jobs;
    int panelDelayMs = 1000;
};

} // namespace mainwindow
