/*
 * Works out which numbered commands are reachable from a CommandStateInputs snapshot.
 * UpdateCommandTable grows the table to CommandCount entries, sets the window-state entries,
 * copies entry 1 into 24 and applies SetOnlineEntries. It then overwrites single entries that
 * SetOnlineEntries also set, so the order of these steps decides their final values.
 * ComputeCommandStates runs the same update on a copy.
 */
#include "mainwindow/command_states.h"

#include <initializer_list>
#include <utility>

namespace mainwindow {

namespace {

void Set(std::vector<bool>& enabled, int command, bool value)
{
    enabled[size_t(command)] = value;
}

void SetRange(std::vector<bool>& enabled, int first, int last, bool value)
{
    for (int command = first; command <= last; ++command)
        Set(enabled, command, value);
}

void EnsureSize(std::vector<bool>& enabled)
{
    // A shorter table gains true entries up to CommandCount; a longer one is kept as it is.
    if (enabled.size() < size_t(CommandCount))
        enabled.resize(size_t(CommandCount), true);
}

} // namespace

bool HasResult(const core::TextTable3D& scoreTable, int test)
{
    // A test counts only inside the table's groups and only when its cell (test, 0, 0) is filled;
    // an unsized table has no results.
    return scoreTable.IsSized() && test >= 0 && test < scoreTable.Groups() && !scoreTable.Cell(test, 0, 0).isEmpty();
}

bool HasResults(const core::TextTable3D& scoreTable)
{
    for (int test = 0; test < scoreTable.Groups(); ++test)
        if (HasResult(scoreTable, test))
            return true;
    return false;
}

std::vector<bool> AllCommandsAvailable()
{
    return std::vector<bool>(size_t(CommandCount), true);
}

void SetOnlineEntries(std::vector<bool>& enabled, bool flag)
{
    EnsureSize(enabled);
    const std::initializer_list<std::pair<int, int>> ranges = { { 12, 18 }, { 20, 22 }, { 27, 27 },
        { 40, 46 }, { 48, 53 }, { 62, 62 }, { 71, 74 }, { 144, 144 } };
    for (const auto& [first, last] : ranges)
        SetRange(enabled, first, last, flag);
    // Entry 76 moves opposite to the ranges: with flag true it is switched off.
    Set(enabled, 76, !flag);
}

void UpdateCommandTable(const CommandStateInputs& in, std::vector<bool>& enabled)
{
    EnsureSize(enabled);

    // Restore, maximise, hide to the task bar. An unknown state changes nothing.
    switch (in.WindowState) {
    case 0:
        Set(enabled, 3, false);
        Set(enabled, 4, true);
        Set(enabled, 5, true);
        break;
    case 1:
        Set(enabled, 3, true);
        Set(enabled, 4, false);
        Set(enabled, 5, false);
        break;
    case 2:
        Set(enabled, 3, true);
        Set(enabled, 4, false);
        Set(enabled, 5, true);
        break;
    default:
        break;
    }

    // Both theme commands open the same submenu.
    Set(enabled, 24, enabled[1]);

    // A session of any kind is open and this machine takes part in it.
    const bool sessionOpen = in.OfflineSession || in.Hosting || in.Joined;
    // Entries 13, 50, 52, 72 and 73 get their final values below. For example, an open session
    // without results still ends with 72 and 73 off.
    SetOnlineEntries(enabled, sessionOpen && !in.DedicatedServer);

    const bool connected = in.Hosting || in.Joined;
    Set(enabled, 54, !connected);
    Set(enabled, 36, connected);

    Set(enabled, 47, in.Joined);

    const bool results = in.HasResults && !in.DedicatedServer;
    Set(enabled, 72, results);
    Set(enabled, 73, results);

    bool anySelected = false;
    // On page 5 the selection is not read, so 50 and 52 stay off even with tests selected.
    if (in.CurrentPage != 5)
        for (bool selected : in.testSelection)
            anySelected = anySelected || selected;
    Set(enabled, 50, anySelected);
    Set(enabled, 52, anySelected);

    Set(enabled, 26, in.CurrentPage == 4);
    Set(enabled, 13, !in.LastOpenedFile.isEmpty());
}

std::vector<bool> ComputeCommandStates(const CommandStateInputs& in, std::vector<bool> previous)
{
    // previous was taken by value, so the caller's table stays untouched.
    UpdateCommandTable(in, previous);
    return previous;
}

} // namespace mainwindow
