// Which commands the user can reach: one truth value per command number, worked
// out from the window state, the session, the page shown, the results and the
// test selection. The logic here is free of widgets; the main window pushes the
// table into its buttons, its disconnect button and its jump list afterwards.
#pragma once

#include "bench/test_selection_file.h"
#include "core/string_tables.h"

#include <QString>
#include <vector>

namespace mainwindow {

// Command numbers 0 to 200.
inline constexpr int CommandCount = 201;

// Every command available, as after a theme is applied.
std::vector<bool> AllCommandsAvailable();

// What the availability rules read; all of it is owned elsewhere.
struct CommandStateInputs {
    int WindowState = 0; // 0 normal, 1 minimised, 2 maximised
    bool Hosting = false;
    bool Joined = false; // this machine is a client of another machine's session
    bool OfflineSession = false;
    bool DedicatedServer = false; // the host only serves and takes no part
    int CurrentPage = 0; // 0 to 5; 4 the web page, 5 the empty page
    QString LastOpenedFile; // the results file last opened; empty until then
    bench::TestSelection testSelection {}; // true = the test is selected
    bool HasResults = false;
};

// True when the newest row of any test holds a result (its user name is set).
bool HasResults(const core::TextTable3D& scoreTable);
// True when the newest row of the given test holds a result.
bool HasResult(const core::TextTable3D& scoreTable, int test);

// Entries 12-18, 20-22, 27, 40-46, 48-53, 62, 71-74 and 144 become flag; entry 76
// its negation. The table grows to CommandCount entries when it is shorter.
void SetOnlineEntries(std::vector<bool>& enabled, bool flag);

// Overwrites the entries that depend on the program's state and leaves every
// other entry as it stands. Running it twice gives the same table.
void UpdateCommandTable(const CommandStateInputs& in, std::vector<bool>& enabled);

// The table after the update, starting from `previous` (all available by default).
std::vector<bool> ComputeCommandStates(
    const CommandStateInputs& in, std::vector<bool> previous = AllCommandsAvailable());

// Where the computed table goes: the disconnect button of the connection status
// dialog takes entry 36, then every tool, other-tool and explorer button takes the
// entry of its command, then the jump list is filled again.
class CommandStateView {
public:
    virtual ~CommandStateView() = default;
    virtual void ShowCommandStates(const std::vector<bool>& enabled) = 0;
};

} // namespace mainwindow
